// Walk-forward testing: the grid of a sweep is run on a window of training weeks, the best
// variant by the rank figure is chosen, and that variant alone is tested on the weeks that
// follow; the windows move on by a step. The out-of-sample tests joined (net profits added,
// returns compounded) stand beside the same figures of the chosen variants in their training
// weeks, so that over-fitting shows.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/status.h"
#include "sweeps/sweep_run.h"

namespace vt {

struct WalkWindow {
  int trainFirst = 0;
  int trainLast = 0;
  int testFirst = 0;
  int testLast = 0;
};

// The windows over firstWeek .. lastWeek: training weeks from firstWeek on, each followed by its
// test weeks, moved on by `step` weeks while the test weeks still end within lastWeek.
std::vector<WalkWindow> LayWalkWindows(int firstWeek, int lastWeek, int trainWeeks, int testWeeks,
                                       int stepWeeks);

// The figures two sets of tests are compared by: net profits added, returns (percent)
// compounded, and the average return of a window.
struct JoinedFigures {
  int tests = 0;
  double netProfit = 0;
  double growth = 1;  // the product of (1 + return / 100)
  double returnSum = 0;
  void Add(double netProfitOfTest, double returnPercent);
  nlohmann::ordered_json Json() const;
};

// The return of one test in percent, from its result object: its time-weighted total return (0
// when it has none, a test without a trading week).
double ReturnPercentOf(const nlohmann::ordered_json& result);

struct WalkForwardOptions {
  int jobs = 1;
  std::FILE* out = nullptr;                 // one JSON line per window, then the joined figures
  std::string outName = "standard output";  // what out is, for a message when it fails
  std::FILE* progress = nullptr;
  const std::atomic<bool>* interrupted = nullptr;
  std::string workDirectory;
};

struct WalkForwardReport {
  std::vector<nlohmann::ordered_json> windows;  // the lines written (for the table)
  JoinedFigures inSample;
  JoinedFigures outOfSample;
  bool interrupted = false;
};

// Runs every window. The setup's universes hold one universe; its time frames are replaced by
// the windows' weeks.
Status RunWalkForward(const SweepSetup& setup, const ResultObjectFunction& resultObject,
                      const SweepRank& rank, const std::vector<WalkWindow>& windows,
                      const WalkForwardOptions& options, WalkForwardReport& report);

// A text table of the windows and the joined figures.
std::string WalkForwardTable(const WalkForwardReport& report, const SweepRank& rank);

}  // namespace vt
