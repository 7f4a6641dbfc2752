// The choices of a batch test worked out from its options against the database: the stock
// universe and the time frame. A choice the database cannot meet is a BadArgument.
#pragma once

#include <string>

#include "data/market_database.h"
#include "sweeps/batch_options.h"
#include "tester/backtest_run.h"

namespace vt {

// A refusal of the options, with the one line that says why.
struct BadArgument {
  std::string message;
};

// The system number of --system: a whole number from 1 to the count of systems stored.
int ChooseSystemNumber(const std::string& text, int systemsStored);
// Fills the universe of the plan (mode and stock list) and returns its label.
std::string ChooseUniverse(const MarketDatabase& db, const BatchOptions& o, TestPlan& plan);
// Fills the first and last week of the plan.
void ChooseTimeFrame(const MarketDatabase& db, const BatchOptions& o, TestPlan& plan);
// Refuses a time frame of the plan in which the system would test no week (CheckTestedWeeks),
// naming the options that chose it.
void CheckTimeFrame(const MarketDatabase& db, const BatchOptions& o, const TestPlan& plan);

}  // namespace vt
