// The main menu program vtmenu: the hub of the suite. Its bar leads to the account set-up, the
// database viewers and chart, the printer, display and order-form screens, and starts the
// system builder, the back-tester, the report program and dataload as child programs; the quick
// tour runs the three in their scripted mode one after the other.
#pragma once

#include <string>
#include <vector>

#include "data/status.h"
#include "platform/console.h"

namespace vt {

struct MainMenuOptions {
  // Of the settings, the system files, the results, the database and vant.bat; "" = current.
  std::string directory;
  // Where readme.txt, order.frm and demo.txt are looked for, in order (the working directory
  // is always asked first).
  std::vector<std::string> textDirectories;
};

// Runs the main menu until the user leaves it (EXIT, or a printer change that needs a new
// start). Returns an error for what the user must mend (a settings file that cannot be written).
Status RunMainMenu(Console& console, const MainMenuOptions& options);

// The directory of the running program (programPath is argv[0]; /proc/self/exe when that has
// no directory), where the delivered texts are found when the working directory lacks them.
std::string ProgramDirectory(const std::string& programPath);

}  // namespace vt
