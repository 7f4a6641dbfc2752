// The summary of a batch test on standard output: lines of text, or one JSON object.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/market_database.h"
#include "data/result_records.h"
#include "data/test_settings.h"
#include "tester/backtest_run.h"

namespace vt {

struct BatchReport {
  const MarketDatabase* db = nullptr;
  const SystemRules* system = nullptr;
  std::string universeLabel;
  int positions = 0;  // stocks tested
  const TestOutcome* outcome = nullptr;
  // What the test recorded, for its risk statistics.
  const std::vector<TransactionRecord>* transactions = nullptr;
  const std::vector<WeeklyAccountRecord>* weeks = nullptr;
  int monteCarloRuns = 0;  // above 0: the member monteCarlo, resampled with monteCarloSeed
  std::uint64_t monteCarloSeed = 0;
  const TestSettings* settings = nullptr;  // the test settings the test ran with
};

// The JSON object of one test: the summary figures, then its risk statistics under "risk".
nlohmann::ordered_json BatchResultJson(const BatchReport& report);

void PrintSummary(const BatchReport& report, bool json);

}  // namespace vt
