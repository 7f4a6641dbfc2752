// simrun as the interactive program: the system list, the set-up screens and the live display.
#pragma once

namespace vt {

// True when the command line asks for the interactive program: no argument, or "D" (the
// quick-tour stage).
bool IsInteractiveCommandLine(int argc, char** argv);

// The interactive program. Returns the exit status.
int InteractiveMain(int argc, char** argv);

}  // namespace vt
