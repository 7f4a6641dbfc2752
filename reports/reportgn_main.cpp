// reportgn: the results of the last test as reports on the screen and the printer.
//   reportgn      the report menus
//   reportgn D    the quick tour's stage: three reports shown by themselves
//   reportgn --json | --csv DIR | --html DIR   exports, without screens (exports)
#include <cstdio>
#include <optional>
#include <string>

#include "platform/run_program.h"
#include "reports/export_command.h"
#include "reports/report_program.h"
#include "text/activity.h"

namespace {

const char kUsage[] =
    "usage: reportgn [D]\n"
    "  (no argument)  the reports of the last test: summaries, statement, stocks, groups,\n"
    "                 trades, years, the rules and the account; F4 and F5 print\n"
    "  D              quick tour: three reports shown by themselves\n"
    "The results (reptin*.vtd), the market database, the system files and vtcnfg.ini are\n"
    "read in the current directory; reportgn.hlp is looked for there first, then next to\n"
    "the program. Printing goes to lpt1.prn, or where vtprint.ini says (SET UP / Change\n"
    "Printer: UTF-8 text, lpt1.pdf, a system printer through lp).\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && argv[1][0] == '-') {
    return vt::ExitOnOutOfMemory("reportgn", [&] { return *vt::RunExportCommand(argc, argv); });
  }
  if (argc > 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  vt::ReportOptions options;
  // Options (--help among them) are the export command's; any other argument but D is an
  // ordinary run, as the main menu expects.
  if (argc == 2) options.argument = argv[1];
  options.helpFile = vt::FindReportHelpFile(argv[0]);
  return vt::RunProgram([&](vt::Console& console) {
    vt::Activity doing("the reports");
    return vt::RunReportProgram(console, options);
  });
}
