/*
 * Chooses a console, runs a program's body on it and turns each way the body can end into an exit
 * status. Environment variables make the choice: a key script gives a headless console, which
 * further variables then set up, and otherwise the real terminal is used. Errors in those
 * variables are thrown as exceptions and reported by RunProgram before the body starts. Once the
 * body has started, a failure's text is held back until the console is destroyed.
 */
#include "platform/run_program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/headless_console.h"
#include "platform/system_services.h"
#include "platform/terminal_console.h"
#include "text/activity.h"

namespace vt {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Turns the script and the other variables into a console. A value that cannot be used throws with
// the variable's name in front, so the user sees which one to correct.
std::unique_ptr<Console> MakeHeadless(const std::string& keys) {
  std::string script = keys;
  if (!keys.empty() && keys[0] == '@') {
    std::ifstream in(keys.substr(1), std::ios::binary);
    if (!in) throw std::runtime_error("VANTREL_KEYS: cannot read the key script " + keys.substr(1));
    std::stringstream content;
    content << in.rdbuf();
    script = content.str();
  }
  std::unique_ptr<HeadlessConsole> console;
  try {
    console = std::make_unique<HeadlessConsole>(script);
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error(std::string("VANTREL_KEYS: ") + e.what());
  }
  console->AlsoPrintToFile(kPrinterFile);
  console->SavePicturesIn(".");
  if (std::string screen = Env("VANTREL_SCREEN"); !screen.empty())
    console->WriteFinalScreenTo(screen);
  if (std::string dir = Env("VANTREL_SCREENS_DIR"); !dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error("VANTREL_SCREENS_DIR: cannot create " + dir);
    console->DumpScreensAtWaitKeyTo(dir);
  }
  if (std::string display = Env("VANTREL_DISPLAY"); !display.empty()) {
    std::string error;
    std::optional<DisplayCapabilities> d = ParseDisplayDescription(display, &error);
    if (!d) throw std::runtime_error("VANTREL_DISPLAY: " + error);
    console->SetCapabilities(*d);
  }
  if (std::string date = Env("VANTREL_DATE"); !date.empty()) {
    Clock::Date d{};
    if (std::sscanf(date.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) != 3 || d.month < 1 ||
        d.month > 12 || d.day < 1 || d.day > 31)
      throw std::runtime_error("VANTREL_DATE: expected YYYY-MM-DD, got " + date);
    console->SetDate(d);
  }
  if (std::string time = Env("VANTREL_TIME"); !time.empty()) {
    int h = 0, m = 0, s = 0;
    if (std::sscanf(time.c_str(), "%d:%d:%d", &h, &m, &s) != 3 || h < 0 || h > 23 || m < 0 ||
        m > 59 || s < 0 || s > 59)
      throw std::runtime_error("VANTREL_TIME: expected HH:MM:SS, got " + time);
    // The clock is set in seconds since midnight: 01:02:03 gives 3600 + 120 + 3 = 3723.
    console->SetTime(h * 3600.0 + m * 60.0 + s);
  }
  return console;
}

}  // namespace

std::unique_ptr<Console> MakeConsole() {
  // The test is for presence, so a variable that is set but empty still gives a headless console,
  // with an empty script.
  if (const char* keys = std::getenv("VANTREL_KEYS")) return MakeHeadless(keys);
  return std::make_unique<TerminalConsole>();
}

int RunProgram(const std::function<int(Console&)>& body) {
  KeepMemoryInReserve();
  std::unique_ptr<Console> console;
  try {
    console = MakeConsole();
  } catch (const std::exception& e) {
    // No console exists yet, so the message can be printed at once.
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, e.what());
    return 1;
  }
  int status = 0;
  std::string failure;
  try {
    status = body(*console);
  } catch (const EndProgram& end) {
    status = end.status;
  } catch (const std::exception& e) {
    failure = EndingMessage(e);  // "not enough memory for ..." when memory ran out
    status = 1;
  } catch (...) {
    failure = "unexpected error";
    status = 1;
  }
  // This must come before the message: standard error is usually the same terminal, and the text
  // would otherwise land on the program's screen.
  console.reset();  // gives the terminal back (a headless console writes its final screen)
  if (!failure.empty())
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, failure.c_str());
  return status;
}

}  // namespace vt
