// The simrun program run as a process in a directory (the binary of SIMRUN_PATH), with its exit
// status and what it printed, for the tests of the batch front end.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

// Runs `simrun ARGS` in the directory with the environment assignments given, standard input
// empty; its output is kept in out.txt and err.txt there.
inline SimrunResult RunSimrun(const std::string& directory, const std::string& args,
                              const std::string& environment = "") {
  const std::string command = "cd '" + directory + "' && " + environment + " '" SIMRUN_PATH "' " +
                              args + " > out.txt 2> err.txt < /dev/null";
  SimrunResult r;
  const int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Slurp(directory + "/out.txt");
  r.err = Slurp(directory + "/err.txt");
  return r;
}

}  // namespace vt
