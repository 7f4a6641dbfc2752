// simrun: the back-test program, interactive without options (or with D, the quick tour), and a
// batch front end for scripts with them.
#include "simrun/batch_run.h"
#include "simrun/interactive_main.h"
#include "simrun/sweep_main.h"

int main(int argc, char** argv) {
  if (vt::IsInteractiveCommandLine(argc, argv)) return vt::InteractiveMain(argc, argv);
  if (vt::IsSweepCommandLine(argc, argv)) return vt::SweepMain(argc, argv);
  return vt::BatchMain(argc, argv);
}
