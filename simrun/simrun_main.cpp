// simrun: the back-test program, interactive without options (or with D, the quick tour), and a
// batch front end for scripts with them.
#include "simrun/batch/batch_run.h"
#include "simrun/batch/sweep_main.h"
#include "simrun/interactive/interactive_main.h"
#include "text/activity.h"

int main(int argc, char** argv) {
  if (vt::IsInteractiveCommandLine(argc, argv)) return vt::InteractiveMain(argc, argv);
  return vt::ExitOnOutOfMemory("simrun", [&] {
    if (vt::IsSweepCommandLine(argc, argv)) {
      vt::Activity doing("the sweep");
      return vt::SweepMain(argc, argv);
    }
    vt::Activity doing("the test");
    return vt::BatchMain(argc, argv);
  });
}
