// Monte Carlo resampling of a test's closed trades: the trades' percent returns drawn with
// replacement, as many as the test closed, and played through the account's sizing in the order
// drawn, many times over. The spread of the outcomes says how much of one test's result was the
// luck of its trades' order and mix. Defined in docs/exports.md.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt {

// The account a resampled run plays through.
struct MonteCarloAccount {
  double initialBalance = 0;
  double targetInvestment = 0;  // invested per trade, or the whole balance when less
  double weeklyInvestment = 0;  // paid in every week of the test
  int weeks = 0;                // the test's trading weeks
  // The test settings' sizing, when in force: above 0, each trade invests this percent of the
  // balance instead of the target, and at most the second percent of the balance.
  double percentOfBalance = 0;
  double mostPercentOfBalance = 0;
};

inline constexpr std::uint64_t kMonteCarloDefaultSeed = 1;

// A seed as typed on a command line: why it is not one (a whole number from 0 to 2^64 - 1, in
// decimal), or empty when it is, with the text then rid of its leading zeros. A number beyond
// the range, or one with a leading zero that would be read as octal, is never taken as another
// seed.
std::string CheckMonteCarloSeed(std::string& text);
inline constexpr int kMonteCarloMaxRuns = 1'000'000;

// The percentiles 5, 25, 50, 75 and 95, interpolated between the nearest ranks.
inline constexpr std::array<int, 5> kMonteCarloPercentiles = {5, 25, 50, 75, 95};
using Percentiles = std::array<double, 5>;

// The final balances of the runs counted in bins of equal width from the lowest to the highest
// (the highest counted in the last bin): bin k holds the balances from low + k × width. Runs
// that all end alike make one bin of width 0.
inline constexpr int kMonteCarloHistogramBins = 40;
struct MonteCarloHistogram {
  double low = 0;
  double width = 0;
  std::vector<int> counts;  // empty without a run
};

struct MonteCarloResult {
  int runs = 0;
  std::uint64_t seed = 0;
  int trades = 0;  // returns resampled; no figures without one
  Percentiles finalBalance{};
  Percentiles maxDrawdownPercent{};
  Percentiles annualReturnPercent{};  // none for a test without a week
  bool hasAnnualReturn = false;
  double lossChancePercent = 0;  // runs ending below the money paid in
  MonteCarloHistogram finalBalanceHistogram;
};

// Counts the values (any order) in kMonteCarloHistogramBins bins, or one when all are equal.
MonteCarloHistogram HistogramOf(const std::vector<double>& values);

// The figures of one run.
struct MonteCarloRun {
  double finalBalance = 0;
  double maxDrawdownPercent = 0;
  std::optional<double> annualReturnPercent;
  bool loss = false;
};

// The return drawn for trade `step` of run `run` in a resampling with `seed`: an index below
// `count`. Depends on the three numbers only, so that runs split over threads in any way give the
// same draws.
int MonteCarloDraw(std::uint64_t seed, int run, int step, int count);

// One run over the returns (percent) in the order given.
MonteCarloRun PlayMonteCarloRun(const std::vector<double>& returnsInOrder,
                                const MonteCarloAccount& account);

// `runs` resampled runs (1 or more) over `threads` threads (0: the machine's cores). The figures
// do not depend on the number of threads.
MonteCarloResult RunMonteCarlo(const std::vector<double>& returnsPercent,
                               const MonteCarloAccount& account, int runs, std::uint64_t seed,
                               int threads = 0);

}  // namespace vt
