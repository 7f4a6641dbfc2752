// simrun --sweep FILE and simrun --walk-forward FILE: many tests of the stored systems and their
// variants in one process on all cores.
#pragma once

namespace vt {

// True when the command line asks for a sweep or a walk-forward test.
bool IsSweepCommandLine(int argc, char** argv);

// The whole program for those command lines. Exit status: 0 every test ran, 1 a test failed
// or the run was interrupted or its output could not be written, 2 a bad command line or sweep
// file (nothing ran).
int SweepMain(int argc, char** argv);

}  // namespace vt
