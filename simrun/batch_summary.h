// The summary of a batch test on standard output: lines of text, or one JSON object.
#pragma once

#include <string>

#include "data/market_database.h"
#include "tester/run_test.h"

namespace vt {

struct BatchReport {
  const MarketDatabase* db = nullptr;
  const SystemRules* system = nullptr;
  std::string universeLabel;
  int positions = 0;  // stocks tested
  const TestOutcome* outcome = nullptr;
};

void PrintSummary(const BatchReport& report, bool json);

}  // namespace vt
