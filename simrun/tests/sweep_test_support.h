// What the sweep tests share: simrun run in a directory with its output caught, and files read
// whole.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "data/tests/fixture_database.h"

namespace vt {

struct SimrunResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// simrun with these arguments in the directory, without standard input.
inline SimrunResult Simrun(const TemporaryDirectory& dir, const std::string& args) {
  const std::string command =
      "cd '" + dir.Path() + "' && '" SIMRUN_PATH "' " + args + " > out.txt 2> err.txt < /dev/null";
  SimrunResult r;
  const int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Slurp(dir.File("out.txt"));
  r.err = Slurp(dir.File("err.txt"));
  return r;
}

}  // namespace vt
