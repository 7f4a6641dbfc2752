// The choices of a batch test worked out from its options against the database: the stock
// universe and the time frame. A choice the database cannot meet is a BadArgument.
#pragma once

#include <string>

#include "data/market_database.h"
#include "simrun/batch_options.h"
#include "tester/run_test.h"

namespace vt {

// A refusal of the options, with the one line that says why.
struct BadArgument {
  std::string message;
};

// Fills the universe of the plan (mode and stock list) and returns its label.
std::string ChooseUniverse(const MarketDatabase& db, const BatchOptions& o, TestPlan& plan);
// Fills the first and last week of the plan.
void ChooseTimeFrame(const MarketDatabase& db, const BatchOptions& o, TestPlan& plan);

}  // namespace vt
