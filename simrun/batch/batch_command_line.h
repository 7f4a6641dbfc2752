// The command line of a batch test of simrun: argv parsed into the options of the test.
#pragma once

#include <variant>

#include "sweeps/batch_options.h"

namespace vt {

// Parses argv. On help, or on options that do not parse, the exit status to end with instead
// (help and the error line have been printed).
std::variant<BatchOptions, int> ParseBatchOptions(int argc, char** argv);

}  // namespace vt
