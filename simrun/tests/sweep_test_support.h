// What the sweep tests share: simrun run in a directory with its output caught, and files read
// whole.
#pragma once

#include <string>

#include "data/tests/fixture_database.h"
#include "simrun/tests/simrun_process.h"

namespace vt {

// simrun with these arguments in the directory, without standard input.
inline SimrunResult Simrun(const TemporaryDirectory& dir, const std::string& args) {
  return RunSimrun(dir.Path(), args);
}

}  // namespace vt
