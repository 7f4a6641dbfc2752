// What a program is doing, named for the one message it gives when memory runs out: "not enough
// memory for writing the HTML page". Each program names its work as it goes (an Activity lives
// as long as the work); the innermost name counts. A name given up while an exception unwinds
// the stack stays, so that the handler at the top still knows what was being done.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace vt {

class Activity {
 public:
  // what: a text that lasts as long as the program (a literal).
  explicit Activity(const char* what);
  ~Activity();
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;

  // The innermost activity of this thread ("its work" when none was named).
  static const char* Current();

 private:
  const char* previous_;
  int unwinding_;  // exceptions in flight when it began
};

// "not enough memory for " + the current activity.
std::string OutOfMemoryMessage();

// The message for an exception that ends a program: OutOfMemoryMessage for std::bad_alloc and
// for a thread or other resource that could not be had (std::system_error "resource
// unavailable"), with the system's words after it; what() for any other.
std::string EndingMessage(const std::exception& e);

// Sets memory aside that the first allocation to fail gives back, so that the destructors run
// while its std::bad_alloc unwinds the stack do not fail in turn. ExitOnOutOfMemory and every
// interactive program's start call it.
void KeepMemoryInReserve();

// Runs a program's body (after KeepMemoryInReserve); when memory runs out in it, says "PROGRAM: not
// enough memory for ..." on standard error and gives status 1 instead of ending by an uncaught
// exception.
int ExitOnOutOfMemory(const char* program, const std::function<int()>& body);

}  // namespace vt
