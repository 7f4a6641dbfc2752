// The interactive back-tester: the system list, the set-up screens, the account screen and one
// test with its live display, on a console.
#pragma once

#include <functional>
#include <string>

#include "data/status.h"
#include "platform/console.h"

namespace vt {

// The states of the program: the system list, set-up screens 1 .. 3, the account screen, the
// test (with the data retrieval of a listed universe before it), the end.
enum class SetupStep {
  kSystemList,
  kGroups,     // screen 1: industry-group restrictions (or one stock)
  kStocks,     // screen 2: all available stocks or a random list
  kTimeFrame,  // screen 3
  kAccount,
  kTest,
  kEnd,
};

struct SimrunOptions {
  bool tour = false;      // "simrun D": the quick-tour stage
  std::string directory;  // of every file; "" = the current directory
  std::string helpFile;   // simrun.hlp
  // Told of every state the program enters (tests follow the set-up with it).
  std::function<void(SetupStep)> onStep;
};

// Runs the program until it ends; an error that ends it early (a missing or damaged file) is
// returned with its message.
Status RunInteractiveSimrun(Console& console, const SimrunOptions& options);

// simrun.hlp in the current directory, else next to the program; "" when neither has it.
std::string FindSimrunHelpFile(const std::string& programPath);

}  // namespace vt
