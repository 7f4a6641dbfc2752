// vtstart: the first program of the suite. Makes vtcnfg.ini valid, finds the display mode,
// shows the start-up picture and hands over to the main menu vtmenu.
//   vtstart        detect the display mode
//   vtstart NN     use display mode NN ("00" .. "13") without detecting
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/run_program.h"
#include "startup/startup_program.h"
#include "text/activity.h"

namespace {

const char kUsage[] =
    "usage: vtstart [MODE]\n"
    "  (no argument)  find the graphics mode the display shows\n"
    "  MODE           use this display mode (00 .. 13) without looking\n"
    "Keeps vtcnfg.ini of the current directory valid, shows the start-up picture\n"
    "(vtgv101.grh and vtgv102.grh, looked for here and next to the program), then starts\n"
    "the main menu vtmenu in its place.\n";

}  // namespace

int main(int argc, char** argv) {
  vt::StartupOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    options.commandLine += (i > 1 ? " " : "") + word;
  }
  options.pictureDirectories = vt::PictureDirectories(argv[0]);
  return vt::RunProgram([&](vt::Console& console) {
    vt::Activity doing("the start-up");
    const vt::Status status = vt::RunStartup(console, options);
    if (!status.ok()) throw std::runtime_error(status.message());
    return 0;
  });
}
