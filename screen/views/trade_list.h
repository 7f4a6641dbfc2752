// The trade list under the chart of a tested stock: one line per trade of that stock in the
// last test (the opening, and the closing when there was one), shown a page at a time; after
// the last line the next page starts again from the first.
#pragma once

#include <string>
#include <vector>

#include "charts/stock_chart.h"
#include "data/market_database.h"
#include "data/result_records.h"
#include "screen/views/selection_lists.h"

namespace vt {

inline constexpr const char* kTradeListHeading =
    "  OPEN DATE  ACTION SHARES PRICE CLOSE DATE     PRICE     NET PROF  %PROF";

struct StockTrades {
  std::vector<std::string> lines;  // code page 437, one per trade
  // The same lines for a screen narrower than a line: the opening part, a line break ("\n")
  // and the closing part.
  std::vector<std::string> twoRowLines;
  std::vector<charts::StockChartTrade> marks;  // one per transaction, for the chart
};

// The transactions whose position maps to the stock, in file order: the list's lines
// ("##)", the date, the action word, shares " ####" and price " $$###.##  " for an opening;
// the date, price " $$###.##", net profit " $$######,.##" and percent " ###.#%" for a
// closing) and the chart's marks at the traded price brought to the split-adjusted basis.
// A closing trade with nothing invested shows 0 percent; a position still open at the end has
// a line without its closing part.
StockTrades GatherStockTrades(const MarketDatabase& db, int stock,
                              const std::vector<TransactionRecord>& transactions,
                              const PositionMap& positions);

// Pages of a list of lines: each page the next lines, at most pageSize; a page ends at the
// last line and the page after it starts from the first again. No lines: empty pages.
class TradeListPages {
 public:
  TradeListPages(const std::vector<std::string>& lines, int pageSize)
      : lines_(lines), pageSize_(pageSize < 1 ? 1 : pageSize) {}
  std::vector<std::string> Next();

 private:
  const std::vector<std::string>& lines_;
  int pageSize_;
  std::size_t next_ = 0;
};

}  // namespace vt
