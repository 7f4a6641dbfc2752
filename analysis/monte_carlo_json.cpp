/*
 * Turns a test's stored records into the inputs of the resampling and its result into JSON.
 * Closing transactions become percent returns, and the summary, overridden by any test settings,
 * becomes the account. The histogram has a function of its own and is not part of the object
 * MonteCarloJson builds.
 */
#include "analysis/monte_carlo_json.h"

#include <string>

#include "analysis/numbers.h"
#include "analysis/trade_statistics.h"

namespace vt {

namespace {

nlohmann::ordered_json PercentilesJson(const Percentiles& values, bool present, int decimals) {
  if (!present) return nullptr;
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < values.size(); ++i) {
    j["p" + std::to_string(kMonteCarloPercentiles[i])] = RoundTo(values[i], decimals);
  }
  return j;
}

}  // namespace

std::vector<double> ClosedTradeReturns(const std::vector<TransactionRecord>& transactions) {
  std::vector<double> returns;
  for (const TransactionRecord& t : transactions) {
    if (!IsClosingAction(t.action)) continue;
    const double invested = Cents(Single(t.amountInvested));
    // Tested after rounding to the cent, so an amount that rounds to 0.00 cannot become a divisor.
    // A profit of -52.50 on 1000.00 gives -5.25.
    if (invested == 0) continue;
    returns.push_back(100.0 * Cents(Single(t.netProfit)) / invested);
  }
  return returns;
}

MonteCarloAccount MonteCarloAccountOf(const TestSummaryRecord& summary,
                                      const TestSettings* settings) {
  MonteCarloAccount account;
  account.initialBalance = Single(summary.testedAccount.initialBalance);
  account.targetInvestment = Single(summary.testedAccount.targetInvestment);
  account.weeklyInvestment = Single(summary.testedAccount.weeklyInvestment);
  // Both end weeks count: 10 to 61 is 52 weeks. A last week before the first gives 0, and with it
  // no annual return.
  account.weeks =
      summary.lastWeek >= summary.firstWeek ? summary.lastWeek - summary.firstWeek + 1 : 0;
  if (settings != nullptr) {
    const SizingSettings& z = settings->sizing;
    // The target is replaced only when the settings hold one; the two percentages are taken over
    // whatever they are.
    if (z.targetAmount) account.targetInvestment = *z.targetAmount;
    account.percentOfBalance = z.percentOfBalance;
    account.mostPercentOfBalance = settings->limits.maxPercentInPosition;
  }
  return account;
}

MonteCarloResult MonteCarloOfTest(const TestSummaryRecord& summary,
                                  const std::vector<TransactionRecord>& transactions, int runs,
                                  std::uint64_t seed, const TestSettings* settings, int threads) {
  return RunMonteCarlo(ClosedTradeReturns(transactions), MonteCarloAccountOf(summary, settings),
                       runs, seed, threads);
}

nlohmann::ordered_json MonteCarloJson(const MonteCarloResult& r) {
  // Without trades the result still holds its default zeros, which must come out as null and not
  // as figures.
  const bool any = r.trades > 0;
  nlohmann::ordered_json j;
  j["runs"] = r.runs;
  j["seed"] = r.seed;
  j["trades"] = r.trades;
  j["finalBalance"] = PercentilesJson(r.finalBalance, any, 2);
  j["maxDrawdownPercent"] = PercentilesJson(r.maxDrawdownPercent, any, 4);
  j["annualReturnPercent"] = PercentilesJson(r.annualReturnPercent, any && r.hasAnnualReturn, 4);
  j["lossChancePercent"] = any ? nlohmann::ordered_json(RoundTo(r.lossChancePercent, 4)) : nullptr;
  return j;
}

nlohmann::ordered_json MonteCarloHistogramJson(const MonteCarloHistogram& h) {
  nlohmann::ordered_json j;
  // The counts were made with the unrounded low and width, so an edge worked out as low + k ×
  // width can be some cents off.
  j["low"] = RoundTo(h.low, 2);
  j["width"] = RoundTo(h.width, 2);
  j["counts"] = h.counts;
  return j;
}

}  // namespace vt
