// The export command lines of the report program: `reportgn --json`, `reportgn --csv DIR` and
// `reportgn --html DIR` (any of them together), run on the results in the current directory
// without any screen.
#pragma once

#include <optional>

namespace vt {

// Runs the command line when it asks for an export (its first argument starts with "-") and
// returns the exit status: 0 done, 1 the results could not be read or written, 2 bad
// arguments. Any other command line (none, or "D") is the interactive program's: nullopt.
std::optional<int> RunExportCommand(int argc, char** argv);

}  // namespace vt
