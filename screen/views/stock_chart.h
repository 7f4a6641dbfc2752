// The stock chart as the programs show it: a database stock over every week (the main menu),
// or a tested stock over the weeks of the last test with its trades marked and the trade list
// under the chart, paged with any key until Esc (the report program). Esc ends the drawing at
// any stage. In the quick tour the list waits for two keys (F10 or D at the second ends the
// program). Returns in text mode, 80 × 25, the screen cleared.
#pragma once

#include <vector>

#include "data/market_database.h"
#include "data/result_records.h"
#include "screen/screen_context.h"
#include "screen/views/selection_lists.h"

namespace vt {

// The last test, for the chart of one of its stocks.
struct ChartedTest {
  int firstWeek = 1, lastWeek = 1;
  const std::vector<TransactionRecord>& transactions;  // every transaction, in file order
  const PositionMap& positions;                        // a transaction's position → stock
};

// stock is a record number of the database.
void ShowStockChart(ScreenContext& ctx, const MarketDatabase& db, int stock,
                    const ChartedTest* test = nullptr);

}  // namespace vt
