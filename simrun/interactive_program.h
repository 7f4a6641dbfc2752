// The interactive back-tester: the system list, the set-up screens, the account screen and one
// test with its live display, on a console.
#pragma once

#include <string>

#include "data/status.h"
#include "platform/console.h"

namespace vt {

struct SimrunOptions {
  bool tour = false;      // "simrun D": the quick-tour stage
  std::string directory;  // of every file; "" = the current directory
  std::string helpFile;   // simrun.hlp
};

// Runs the program until it ends; an error that ends it early (a missing or damaged file) is
// returned with its message.
Status RunInteractiveSimrun(Console& console, const SimrunOptions& options);

// simrun.hlp in the current directory, else next to the program; "" when neither has it.
std::string FindSimrunHelpFile(const std::string& programPath);

}  // namespace vt
