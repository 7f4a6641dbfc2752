#include "text/activity.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <system_error>

namespace vt {

namespace {

thread_local const char* gCurrent = nullptr;

// Memory set aside at start and given back at the first allocation that fails, before it
// fails: the destructors that run while the exception unwinds the stack may allocate (a JSON
// document destroys its arrays through a list of its own), and must not meet an empty heap.
constexpr std::size_t kReserveBytes = std::size_t{1} << 20;
std::atomic<void*> gReserve{nullptr};

void GiveBackTheReserveAndFail() {
  if (void* reserve = gReserve.exchange(nullptr)) std::free(reserve);
  throw std::bad_alloc();
}

}  // namespace

Activity::Activity(const char* what) : previous_(gCurrent), unwinding_(std::uncaught_exceptions()) {
  gCurrent = what;
}

Activity::~Activity() {
  if (std::uncaught_exceptions() > unwinding_) return;  // keep the name for the handler
  gCurrent = previous_;
}

const char* Activity::Current() {
  return gCurrent != nullptr ? gCurrent : "its work";
}

std::string OutOfMemoryMessage() {
  return std::string("not enough memory for ") + Activity::Current();
}

std::string EndingMessage(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return OutOfMemoryMessage();
  if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
    if (system->code() == std::errc::resource_unavailable_try_again ||
        system->code() == std::errc::not_enough_memory) {
      return OutOfMemoryMessage() + " (" + system->what() + ")";
    }
  }
  return e.what();
}

void KeepMemoryInReserve() {
  if (gReserve.load() == nullptr) gReserve.store(std::malloc(kReserveBytes));
  std::set_new_handler(GiveBackTheReserveAndFail);
}

int ExitOnOutOfMemory(const char* program, const std::function<int()>& body) {
  KeepMemoryInReserve();
  try {
    return body();
  } catch (const std::bad_alloc& e) {
    std::fprintf(stderr, "%s: %s\n", program, EndingMessage(e).c_str());
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "%s: %s\n", program, EndingMessage(e).c_str());
  }
  return 1;
}

}  // namespace vt
