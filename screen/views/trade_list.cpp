/*
 * Walks the transactions once in their given order, keeps those whose position maps to the wanted
 * stock, and builds chart marks and text lines from them. An opening starts a new line and the
 * next closing is appended to it, so the pairing rests on record order alone. The pager keeps a
 * reference to its lines, so that vector must outlive it.
 */
#include "screen/views/trade_list.h"

#include "data/conversions.h"
#include "data/dates.h"
#include "text/number_text.h"

namespace vt {
namespace {

// The report program's five-character action words.
const char* ActionWord(int action) {
  switch (action) {
    case 1:
      return "Buy  ";
    case 2:
      return "Sell ";
    case 3:
      return "Short";
    case 4:
      return "Cover";
    default:
      return "     ";
  }
}

charts::TradeKind KindOf(int action) {
  switch (action) {
    case 2:
      return charts::TradeKind::kSell;
    case 3:
      return charts::TradeKind::kSellShort;
    case 4:
      return charts::TradeKind::kCoverShort;
    default:
      return charts::TradeKind::kBuy;
  }
}

bool Opens(int action) {
  return action == 1 || action == 3;
}

}  // namespace

StockTrades GatherStockTrades(const MarketDatabase& db, int stock,
                              const std::vector<TransactionRecord>& transactions,
                              const PositionMap& positions) {
  StockTrades out;
  const float divisor = db.Stock(stock).priceDivisor;
  // True while the last line still waits for its closing.
  bool lineOpen = false;
  int number = 0;
  for (const TransactionRecord& t : transactions) {
    if (positions.RecordAt(t.stockPosition) != stock) continue;
    const WeeklyRecord week = db.Weekly(t.week, stock);
    // A price of 50 with a week divisor of 2 and a stock divisor of 4 is marked at 25; a zero
    // stock divisor gives 0 instead of a division by zero.
    const double onChart = divisor != 0 ? t.price * week.splitDivisor / divisor : 0;
    out.marks.push_back({t.week, onChart, KindOf(t.action)});
    const std::string date = FormatWeekDate(db, t.week);
    if (Opens(t.action)) {
      out.lines.push_back(FitPicture(++number, "##)") + date + " " + ActionWord(t.action) +
                          FitPicture(t.shares, " ####") + FitPicture(t.price, " $$###.##  "));
      out.twoRowLines.push_back(out.lines.back());
      lineOpen = true;
    } else {
      // The empty entry keeps this closing off the previous, finished trade; it takes no number.
      if (!lineOpen) {  // a closing without its opening in the list
        out.lines.emplace_back();
        out.twoRowLines.emplace_back();
      }
      const double percent = t.amountInvested != 0 ? 100.0 * t.netProfit / t.amountInvested : 0;
      const std::string closing = date + " " + FitPicture(t.price, " $$###.##") +
                                  FitPicture(t.netProfit, " $$######,.##") +
                                  FitPicture(percent, " ###.#%");
      out.lines.back() += closing;
      out.twoRowLines.back() += "\n" + closing;
      lineOpen = false;
    }
  }
  return out;
}

std::vector<std::string> TradeListPages::Next() {
  std::vector<std::string> page;
  while (next_ < lines_.size() && static_cast<int>(page.size()) < pageSize_)
    page.push_back(lines_[next_++]);
  // Wrapping here, not on the next call, avoids an empty page when the last one is exactly full: 4
  // lines at 2 a page give 2, 2, then the first 2 again.
  if (next_ >= lines_.size()) next_ = 0;
  return page;
}

}  // namespace vt
