// The trades of a test as round trips: each position from its opening transaction to its closing
// one, or to the last week of the test when it is still open (valued as the report values it).
#pragma once

#include <optional>
#include <vector>

#include "data/result_records.h"
#include "results/summaries.h"

namespace vt {

struct RoundTrip {
  int stock = 0;     // database stock number
  int position = 0;  // tested position
  TradeSide side = TradeSide::kLong;
  bool open = false;    // still open at the last week of the test
  int openRecord = 0;   // 1-based records of reptin2.vtd
  int closeRecord = 0;  // 0 while open
  int openWeek = 0;
  int closeWeek = 0;      // the last week of the test while open
  int openShares = 0;     // shares of the opening trade
  int closeShares = 0;    // of the closing trade (split-adjusted current shares while open)
  double openPrice = 0;   // prices as traded
  double closePrice = 0;  // the last week's close while open
  Money commission;       // both trades' (the opening one's while open)
  Money netProfit;        // realised, or unrealised while open
  Money invested;         // the amount invested
  std::optional<double> percentProfit;  // 100 × net profit / invested; none when nothing invested
  int weeksHeld = 0;
};

// In the order of the opening transactions.
std::vector<RoundTrip> BuildRoundTrips(const std::vector<TransactionRecord>& transactions,
                                       const ReportSummaries& summaries, int lastWeek);

}  // namespace vt
