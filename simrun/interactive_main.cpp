/*
 * Tells interactive command lines from batch ones and answers them with a printed notice.
 */
#include "simrun/interactive_main.h"

#include <cstdio>
#include <string>

namespace vt {

bool IsInteractiveCommandLine(int argc, char** argv) {
  // argc counts the program name: "simrun" gives 1, "simrun D" gives 2; "simrun d" is false.
  return argc == 1 || (argc == 2 && std::string(argv[1]) == "D");
}

int InteractiveMain(int /*argc*/, char** /*argv*/) {
  std::printf(
      "simrun: the interactive test screens are not part of this build yet.\n"
      "Run a test without screens with: simrun --system N [options] (simrun --help).\n");
  return 0;
}

}  // namespace vt
