// simrun: the back-test program.
#include "tester/batch_run.h"

int main(int argc, char** argv) { return vt::SimrunMain(argc, argv); }
