// Monte Carlo resampling of a test from its results: the inputs taken from the summary and the
// transactions, and the JSON object `monteCarlo` of `reportgn --json` and `simrun --json`.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "analysis/monte_carlo.h"
#include "data/result_records.h"
#include "data/test_settings.h"

namespace vt {

// The percent return of each closed trade (100 × net profit / amount invested of its closing
// record), in file order; a trade with nothing invested has none and is left out.
std::vector<double> ClosedTradeReturns(const std::vector<TransactionRecord>& transactions);

// The tested account's sizing and the test's weeks; with test settings, their target amount,
// percent of the balance and most percent in one position in place of the account's target.
MonteCarloAccount MonteCarloAccountOf(const TestSummaryRecord& summary,
                                      const TestSettings* settings = nullptr);

MonteCarloResult MonteCarloOfTest(const TestSummaryRecord& summary,
                                  const std::vector<TransactionRecord>& transactions, int runs,
                                  std::uint64_t seed, const TestSettings* settings = nullptr,
                                  int threads = 0);

// Money to the cent, percentages to four decimals; the figures are null without a closed trade.
nlohmann::ordered_json MonteCarloJson(const MonteCarloResult& result);

// The histogram of the final balances: {"low", "width" (to the cent), "counts"}.
nlohmann::ordered_json MonteCarloHistogramJson(const MonteCarloHistogram& histogram);

}  // namespace vt
