// The options of a batch run of simrun, as typed on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/monte_carlo.h"

namespace vt {

struct BatchOptions {
  std::string system;  // as typed; checked against the systems stored (ChooseSystemNumber)
  bool all = false;
  std::optional<int> random;
  bool newSet = false;
  std::optional<uint32_t> seed;  // with newSet: the New list of this seed instead of the clock's
  std::vector<std::string> tickers;
  std::vector<int> includeGroups;
  std::vector<int> excludeGroups;
  bool span = false;
  bool exceptFinalYear = false;
  std::string from;
  std::string to;
  std::string weeks;
  std::string account;
  std::string settings;  // the test settings file instead of vttest.json
  bool json = false;
  bool quiet = false;
  int monteCarloRuns = 0;  // with json: resample the closed trades this many times (0: not)
  std::uint64_t monteCarloSeed = kMonteCarloDefaultSeed;
};

// Parses argv. On help, or on options that do not parse, the exit status to end with instead
// (help and the error line have been printed).
std::variant<BatchOptions, int> ParseBatchOptions(int argc, char** argv);

}  // namespace vt
