// simrun as a batch program: one test from command-line options, in the current directory,
// without any screen; the results files are those of an interactive test.
#pragma once

namespace vt {

// The whole batch program: parses argv, runs the test, prints the summary (or JSON) to standard
// output. Returns the exit status: 0 done, 1 the test could not run or write its results,
// 2 bad arguments (the previous results files are then left untouched), 3 stopped by Ctrl-C,
// SIGTERM or SIGHUP (the results of the completed weeks are written).
int BatchMain(int argc, char** argv);

}  // namespace vt
