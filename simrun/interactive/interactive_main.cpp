/*
 * Accepts a command line with no argument or just D, and runs the program, turning a failed status
 * into an exception thrown inside RunProgram.
 */
#include "simrun/interactive/interactive_main.h"

#include <stdexcept>
#include <string>

#include "platform/run_program.h"
#include "simrun/interactive/interactive_program.h"
#include "text/activity.h"

namespace vt {

bool IsInteractiveCommandLine(int argc, char** argv) {
  return argc == 1 || (argc == 2 && std::string(argv[1]) == "D");
}

int InteractiveMain(int argc, char** argv) {
  SimrunOptions options;
  // Only the count is tested, so the caller must have checked the argument with
  // IsInteractiveCommandLine.
  options.tour = argc == 2;
  options.helpFile = FindSimrunHelpFile(argv[0]);
  return RunProgram([&](Console& console) {
    Activity doing("the test");
    const Status status = RunInteractiveSimrun(console, options);
    if (!status.ok()) throw std::runtime_error(status.message());
    return 0;
  });
}

}  // namespace vt
