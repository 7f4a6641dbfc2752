/*
 * Resamples a list of trade returns many times, plays each resampled list through an account's
 * sizing and deposits, and sums the runs up as percentiles, a histogram and a loss chance. Each
 * run starts its own generator from the seed and the run's number, so its draws do not depend on
 * which thread plays it. Workers only read the shared inputs and write to the slots of their own
 * runs, which needs no lock; the figures are gathered after the last join.
 */
#include "analysis/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "analysis/account_returns.h"
#include "text/decimal_text.h"

namespace vt {

namespace {

// Each step can be undone, so two different inputs never give the same output. The arithmetic
// relies on unsigned 64-bit wrap-around.
std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// A generator of its own: the draws must be the same with every standard library.
class RunGenerator {
 public:
  // The seed is mixed before the run joins it: a plain seed ^ run would give seed 0, run 1 the
  // same draws as seed 1, run 0.
  RunGenerator(std::uint64_t seed, int run)
      : state_(SplitMix64(SplitMix64(seed) ^ static_cast<std::uint64_t>(run))) {}
  // Uniform below count: the top 32 bits of the next number scaled to the count.
  int Below(int count) {
    state_ = SplitMix64(state_);
    const std::uint64_t top = state_ >> 32;
    // top is below 2^32, so the result stays below a positive count: with count 10, a top of 2^31
    // gives 5. The product fits in 64 bits.
    return static_cast<int>((top * static_cast<std::uint64_t>(count)) >> 32);
  }

 private:
  std::uint64_t state_;
};

// Needs sorted values and at least one, since size() - 1 wraps round on an empty vector. With 5
// values, p = 5 gives rank 0.2: a fifth of the way from the first to the second.
double Percentile(std::vector<double>& sorted, int p) {
  const double rank = (p / 100.0) * static_cast<double>(sorted.size() - 1);
  const auto low = static_cast<std::size_t>(std::floor(rank));
  const std::size_t high = std::min(low + 1, sorted.size() - 1);
  const double fraction = rank - static_cast<double>(low);
  return sorted[low] + (sorted[high] - sorted[low]) * fraction;
}

Percentiles PercentilesOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  Percentiles out{};
  for (std::size_t i = 0; i < kMonteCarloPercentiles.size(); ++i) {
    out[i] = Percentile(values, kMonteCarloPercentiles[i]);
  }
  return out;
}

}  // namespace

std::string CheckMonteCarloSeed(std::string& text) {
  static const std::string kMost = "18446744073709551615";
  std::string significant = text;
  // Between two numbers of 20 digits the order as text is the order as numbers, so nothing is
  // parsed that could overflow: 18446744073709551616 is refused. On failure the caller's text
  // stays as it was.
  if (!CheckDecimalWholeNumber(significant, DecimalSign::kNoSign).empty() ||
      significant.size() > kMost.size() ||
      (significant.size() == kMost.size() && significant > kMost)) {
    return "a seed is a whole number from 0 to " + kMost;
  }
  text = significant;
  return "";
}

MonteCarloHistogram HistogramOf(const std::vector<double>& values) {
  MonteCarloHistogram h;
  if (values.empty()) return h;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  h.low = *low;
  const double span = *high - *low;
  const int bins = span > 0 ? kMonteCarloHistogramBins : 1;
  h.width = span / bins;
  h.counts.assign(static_cast<std::size_t>(bins), 0);
  for (const double v : values) {
    // From 100 to 500 in 40 bins, 255 gives 15.5 and lands in bin 15; 500 gives 40, which the
    // clamp below puts in bin 39.
    const int at = span > 0 ? static_cast<int>((v - h.low) / span * bins) : 0;
    h.counts[static_cast<std::size_t>(std::clamp(at, 0, bins - 1))] += 1;
  }
  return h;
}

int MonteCarloDraw(std::uint64_t seed, int run, int step, int count) {
  RunGenerator generator(seed, run);
  int drawn = 0;
  // Replays the run from its start, one draw per trade as RunMonteCarlo does; step 0 already takes
  // one draw.
  for (int i = 0; i <= step; ++i) drawn = generator.Below(count);
  return drawn;
}

MonteCarloRun PlayMonteCarloRun(const std::vector<double>& returnsInOrder,
                                const MonteCarloAccount& account) {
  // The money of the test's weeks is paid in evenly between the trades: after each trade its
  // share of the weeks' deposits.
  const auto trades = static_cast<double>(returnsInOrder.size());
  const double paidIn = account.weeklyInvestment * account.weeks;
  const double depositPerTrade = trades > 0 ? paidIn / trades : 0;
  double balance = account.initialBalance;
  double index = 1;
  double peak = 1;
  double deepest = 0;
  bool ruined = balance <= 0;
  for (const double r : returnsInOrder) {
    const double before = balance;
    double amount = account.percentOfBalance > 0 ? balance * account.percentOfBalance / 100
                                                 : account.targetInvestment;
    if (account.mostPercentOfBalance > 0) {
      amount = std::min(amount, balance * account.mostPercentOfBalance / 100);
    }
    // Never more than the balance, and nothing once it is at 0 or below; from then on only the
    // deposits move it.
    const double invested = std::max(0.0, std::min(amount, balance));
    balance += invested * r / 100;
    // After ruin the index and the drawdown stand still while the balance plays on. An account
    // that starts at 0 or below keeps index 1.
    if (!ruined && before > 0) {
      index *= std::max(0.0, balance / before);
      peak = std::max(peak, index);
      deepest = std::max(deepest, 100 * (1 - index / peak));
      if (index <= peak * kRuinFraction) ruined = true;
    }
    // Paid in after the index is updated, so that a deposit never counts as growth.
    balance += depositPerTrade;
  }
  MonteCarloRun run;
  run.finalBalance = balance;
  run.maxDrawdownPercent = deepest;
  run.annualReturnPercent = AnnualisedPercent(index, account.weeks);
  // With 10000 at the start and 1000 paid in, a run ending at 10900 is a loss.
  run.loss = balance < account.initialBalance + paidIn;
  return run;
}

MonteCarloResult RunMonteCarlo(const std::vector<double>& returnsPercent,
                               const MonteCarloAccount& account, int runs, std::uint64_t seed,
                               int threads) {
  MonteCarloResult result;
  result.runs = runs;
  result.seed = seed;
  result.trades = static_cast<int>(returnsPercent.size());
  // Keeps an empty list from the draws and the percentiles, neither of which can work on one.
  if (returnsPercent.empty() || runs < 1) return result;

  std::vector<MonteCarloRun> outcomes(static_cast<std::size_t>(runs));
  const int count = result.trades;
  auto playRuns = [&](int first, int last) {
    std::vector<double> drawn(returnsPercent.size());
    for (int run = first; run < last; ++run) {
      RunGenerator generator(seed, run);
      for (double& r : drawn) r = returnsPercent[static_cast<std::size_t>(generator.Below(count))];
      outcomes[static_cast<std::size_t>(run)] = PlayMonteCarloRun(drawn, account);
    }
  };
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threads = std::min(threads, runs);
  if (threads == 1) {
    playRuns(0, runs);
  } else {
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      // Widened because runs * t can overflow an int. 10 runs on 3 threads split into 0-3, 3-6 and
      // 6-10, each end excluded, with no gap or overlap.
      const int first = static_cast<int>(static_cast<long long>(runs) * t / threads);
      const int last = static_cast<int>(static_cast<long long>(runs) * (t + 1) / threads);
      workers.emplace_back(playRuns, first, last);
    }
    for (std::thread& w : workers) w.join();
  }

  std::vector<double> finals, drawdowns, annuals;
  finals.reserve(outcomes.size());
  drawdowns.reserve(outcomes.size());
  int losses = 0;
  for (const MonteCarloRun& o : outcomes) {
    finals.push_back(o.finalBalance);
    drawdowns.push_back(o.maxDrawdownPercent);
    if (o.annualReturnPercent) annuals.push_back(*o.annualReturnPercent);
    if (o.loss) ++losses;
  }
  // Must come before the next line, which moves finals away.
  result.finalBalanceHistogram = HistogramOf(finals);
  result.finalBalance = PercentilesOf(std::move(finals));
  result.maxDrawdownPercent = PercentilesOf(std::move(drawdowns));
  result.hasAnnualReturn = !annuals.empty();
  if (result.hasAnnualReturn) result.annualReturnPercent = PercentilesOf(std::move(annuals));
  result.lossChancePercent = 100.0 * losses / runs;
  return result;
}

}  // namespace vt
