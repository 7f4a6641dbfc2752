// The options of one test as the batch command line gives them (simrun/batch) and the sweeps set
// them for each universe and time frame: system, universe, time frame, account and outputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

}  // namespace vt
