// rulebild: builds, copies, modifies and deletes trading systems through menus.
//   rulebild      CREATE: a new system from scratch, or a copy of a saved one
//   rulebild M    MODIFY: the saved systems
//   rulebild D    the quick tour's stage: a system built by itself, nothing kept
#include <cstdio>
#include <cstring>
#include <string>

#include "builder/builder_program.h"
#include "platform/run_program.h"
#include "text/activity.h"

namespace {

const char kUsage[] =
    "usage: rulebild [M | D]\n"
    "  (no argument)  create a trading system, from scratch or as a copy of a saved one\n"
    "  M              modify the saved systems\n"
    "  D              quick tour: watch a system being built (nothing is saved)\n"
    "The system files sys1db.vtd and sys2db.vtd and vtcnfg.ini are used in the current\n"
    "directory; rulebild.hlp is looked for there first, then next to the program.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string argument;
  if (argc > 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (argc == 2) {
    argument = argv[1];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument != "M" && argument != "D") {
      std::fprintf(stderr, "rulebild: unknown argument \"%s\"\n%s", argv[1], kUsage);
      return 2;
    }
  }
  vt::BuilderOptions options;
  options.argument = argument;
  options.helpFile = vt::FindHelpFile(argv[0]);
  return vt::RunProgram([&](vt::Console& console) {
    vt::Activity doing("the system builder");
    const vt::Status status = vt::RunBuilder(console, options);
    if (!status.ok()) throw std::runtime_error(status.message());
    return 0;
  });
}
