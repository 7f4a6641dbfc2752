// The industry-group summary: the group's figures, then its tested stocks four to a row with
// their net profit. A group with more stocks than the first page holds goes on to further pages,
// which carry the list only.
#include <string>
#include <vector>

#include "reports/paged_report.h"
#include "reports/summary_lines.h"
#include "text/number_text.h"

namespace vt {

namespace {

constexpr int kStocksPerRow = 4;
constexpr int kFirstPageStocks = 7 * kStocksPerRow;     // rows 16 .. 22
constexpr int kFurtherPageStocks = 19 * kStocksPerRow;  // rows 4 .. 22

std::string StockListHeader() {
  // Each column heading is 18 characters, as a stock cell is when its raw ticker takes five: the
  // money picture in StockList adds 13. Change the two together or the separators no longer line
  // up.
  const std::string column = "Stock  Net Profit ";
  const std::string sep(1, kListSeparator);
  return column + sep + " " + column + sep + " " + column + sep + " " + column;
}

// Keeps the order of the universe. A group without a tested stock gives an empty list, and its
// single page then shows the list header with no rows.
std::vector<int> StocksOfGroup(const ReportData& data, int group) {
  std::vector<int> stocks;
  for (int s : data.summaries.universe.stocks) {
    if (data.db.Stock(s).industryIndex == group) stocks.push_back(s);
  }
  return stocks;
}

// count is the room on the page: the loop also stops at the end of stocks, so a last page may be
// short. Rows are counted from first, so each page begins with a full row.
void StockList(PageWriter& w, const ReportData& data, const std::vector<int>& stocks,
               std::size_t first, std::size_t count) {
  w.Line(ReportColour::kStockListHeader).At(2, StockListHeader());
  std::string row;
  for (std::size_t i = first; i < first + count && i < stocks.size(); ++i) {
    const int s = stocks[i];
    row += data.db.Stock(s).ticker.Raw();
    row += FormatPicture(data.summaries.stockNetProfit[s].Dollars(), " $$######,.  ");
    if ((i - first + 1) % kStocksPerRow == 0) {
      w.Line().At(2, row);
      row.clear();
    } else {
      row += kListSeparator;
      row += ' ';
    }
  }
  // A last row of fewer than four stocks has not been written yet; it ends in a separator.
  if (!row.empty()) w.Line().At(2, row);
}

constexpr TradeSide B = TradeSide::kBoth, L = TradeSide::kLong, S = TradeSide::kShort;
constexpr TradeStatus All = TradeStatus::kAll, Open = TradeStatus::kOpen,
                      Closed = TradeStatus::kClosed;

ReportPage GroupPage(const ReportData& data, int group, const std::vector<int>& stocks, int page) {
  if (page > 1) {
    PageWriter w;
    // Page 2 starts at index 28, page 3 at 28 + 76 = 104.
    StockList(w, data, stocks, kFirstPageStocks + kFurtherPageStocks * (page - 2),
              kFurtherPageStocks);
    return w.Take();
  }
  // Stands in for a group number outside byIndustry, so the page still gets its figure lines;
  // static, so that g can refer to it.
  static const SideStatusTable<PeriodTally> kNoTrades;
  const auto& tables = data.summaries.byIndustry;
  const auto& g = group >= 0 && group < static_cast<int>(tables.size()) ? tables[group] : kNoTrades;
  PageWriter w;
  CountMoneyLine(w, "Net Profit: All Transactions", g(B, All));
  InvestedLine(w, g(B, All).invested);
  CountMoneyLine(w, "Net Profit: Closed Transactions", g(B, Closed));
  CountMoneyLine(w, "Net Profit: Open Positions", g(B, Open));
  CountMoneyLine(w, "Net Profit: Long Transactions", g(L, All));
  CountMoneyLine(w, "Net Profit: Short Transactions", g(S, All));
  PercentAverageLine(w, "Average Profit per Transaction", g(B, All));
  PercentAverageLine(w, "Average Profit per Closed Transaction", g(B, Closed));
  PercentAverageLine(w, "Average Profit per Open Position", g(B, Open));
  PercentAverageLine(w, "Average Profit per Long Transaction", g(L, All));
  PercentAverageLine(w, "Average Profit per Short Transaction", g(S, All));
  // This blank row is part of the layout behind kFirstPageStocks: another line above the list
  // would push its last stocks below row 22.
  w.Skip();
  StockList(w, data, stocks, 0, kFirstPageStocks);
  return w.Take();
}

}  // namespace

PagedReport IndustryGroupSummary(const ReportData& data, int group) {
  PagedReport report;
  report.title = "INDUSTRY GROUP SUMMARY";
  report.keyBar = kGroupReportKeyBar;
  std::vector<int> stocks = StocksOfGroup(data, group);
  const int n = static_cast<int>(stocks.size());
  // 28 stocks give 1 page, 29 to 104 give 2, and 105 give 2 + 76 / 76 = 3.
  report.pageCount =
      n <= kFirstPageStocks ? 1 : 2 + (n - kFirstPageStocks - 1) / kFurtherPageStocks;
  report.subtitle = [name = data.db.Industry(group).name.Raw()](int) { return name; };
  // The list moves into the closure, but data is held by reference and must outlive the report.
  report.page = [&data, group, stocks = std::move(stocks)](int page) {
    return GroupPage(data, group, stocks, page);
  };
  return report;
}

}  // namespace vt
