// vtmenu: the main menu of the suite, started by vtstart. It takes no argument; it works on the
// files of the current directory and starts rulebild, simrun, reportgn and dataload, found next
// to it or on the PATH.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "mainmenu/main_menu.h"
#include "platform/run_program.h"
#include "text/activity.h"

namespace {

const char kUsage[] =
    "usage: vtmenu\n"
    "The main menu of Vantrel (normally started by vtstart). It works on the database,\n"
    "settings, systems and results of the current directory; readme.txt, order.frm and\n"
    "demo.txt are looked for here, then next to the program.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string word = argv[1];
    const bool help = word == "--help" || word == "-h";
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  vt::MainMenuOptions options;
  options.textDirectories = {vt::ProgramDirectory(argv[0])};
  return vt::RunProgram([&](vt::Console& console) {
    vt::Activity doing("the main menu");
    const vt::Status status = vt::RunMainMenu(console, options);
    if (!status.ok()) throw std::runtime_error(status.message());
    return 0;
  });
}
