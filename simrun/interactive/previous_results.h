// The results of the previous test as the set-up screens treat them: cleared when the first
// set-up screen is left, when that test made a trade.
#pragma once

#include <string>

#include "data/status.h"

namespace vt {

// When the transaction file of the directory is not empty, the results files are removed (a
// missing one is no error); an empty one keeps them.
Status ClearPreviousResults(const std::string& directory);

}  // namespace vt
