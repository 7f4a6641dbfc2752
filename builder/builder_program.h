// The system builder program rulebild: start-up, the CREATE menu, the catalogue, the rule
// dialogue and saving, in the order the user walks through them.
#pragma once

#include <string>

#include "data/status.h"
#include "platform/console.h"

namespace vt {

struct BuilderOptions {
  std::string argument;   // "" (CREATE), "M" (modify) or "D" (quick tour)
  std::string directory;  // of vtcnfg.ini and the system files; "" = current directory
  std::string helpFile;   // rulebild.hlp
};

// Runs the builder on a console until it ends. Returns an error with a message for the user
// when the program cannot go on: damaged system files, a file that cannot be written, a
// missing help file, a bad argument. EndProgram (F10 in the quick tour) passes through.
Status RunBuilder(Console& console, const BuilderOptions& options);

// Where rulebild.hlp is: the current directory first, then the directory of the program
// (programPath is argv[0] or /proc/self/exe). "" when neither has it.
std::string FindHelpFile(const std::string& programPath);

}  // namespace vt
