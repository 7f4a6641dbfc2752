// The start-up program vtstart: makes vtcnfg.ini valid, finds the display mode, shows the
// start-up picture (or the text title), waits for a key and hands over to the main menu.
#pragma once

#include <string>
#include <vector>

#include "data/status.h"
#include "platform/console.h"

namespace vt {

struct StartupOptions {
  std::string commandLine;  // a display mode "00" .. "13", or anything else to detect it
  std::string directory;    // of vtcnfg.ini; "" = current directory
  // Where the picture files are looked for, in order; the first that holds either file is used.
  std::vector<std::string> pictureDirectories;
};

// Runs the start-up on a console. On success it does not return from the hand-over on the
// terminal (vtmenu replaces the process); headless, the hand-over is recorded and Ok returned.
// An error says what the user must mend (vtcnfg.ini cannot be written, vtmenu not found).
Status RunStartup(Console& console, const StartupOptions& options);

// The directories where vtstart looks for its picture files: the current directory, then the
// program's own (programPath is argv[0]; /proc/self/exe when that has no directory).
std::vector<std::string> PictureDirectories(const std::string& programPath);

}  // namespace vt
