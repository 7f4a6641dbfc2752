// What the results files of one test say about one another. Each file is whole by itself when it
// is read; these checks find files of two tests side by side, a file appended to itself, cut or
// emptied: the trades against the summary's closed profit and weeks, each stock's trades against
// the positions it can hold, the stock list against itself, and the weekly account series
// against the weeks tested. The first disagreement is reported naming the file that is wrong.
#pragma once

#include <vector>

#include "data/result_records.h"
#include "data/status.h"

namespace vt {

struct ResultsToCheck {
  const TestSummaryRecord& summary;
  const std::vector<TransactionRecord>& transactions;
  const std::vector<TestStockRecord>& stockList;  // meaningful when summary.universeMode is 1
  const std::vector<WeeklyAccountRecord>& weeks;
  bool weeklySeriesStored;  // reptin4.vtd exists (results written before it existed have none)
};

// Assumes the transactions name known actions and tested positions (the report program checks
// those against the database first).
Status CheckResultsAgree(const ResultsToCheck& results);

}  // namespace vt
