// The stock-by-stock and industry-group summaries: a selection list of the tested stocks or
// groups with their results, then the chart of the stock or the page of the group, until the
// list is left.
#include "reports/report_session.h"
#include "screen/views/selection_lists.h"
#include "screen/zones.h"

namespace vt {

namespace {

// The list positions of the test's stocks: position k is the k-th tested stock.
StockList TestedStockList(const ReportData& data) {
  const ReportSummaries& r = data.summaries;
  const std::vector<int>& stocks = r.universe.stocks;
  std::vector<int> trades(stocks.size() + 1, 0);
  std::vector<double> profits(stocks.size() + 1, 0.0);
  PositionMap positions;
  positions.recordOf.assign(stocks.size() + 1, 0);
  for (std::size_t k = 1; k <= stocks.size(); ++k) {
    const int stock = stocks[k - 1];
    positions.recordOf[k] = stock;
    trades[k] = r.stockTradeCount[stock];
    profits[k] = r.stockNetProfit[stock].Dollars();
  }
  return StockList{data.db.stocks, static_cast<int>(stocks.size()),
                   ResultsStockFormat(std::move(trades), std::move(profits)), std::move(positions)};
}

IndustryList TestedIndustryList(const ReportData& data) {
  const ReportSummaries& r = data.summaries;
  const std::vector<int>& groups = r.universe.industries;
  std::vector<double> profits(groups.size() + 1, 0.0);
  PositionMap positions;
  positions.recordOf.assign(groups.size() + 1, 0);
  for (std::size_t k = 1; k <= groups.size(); ++k) {
    positions.recordOf[k] = groups[k - 1];
    profits[k] = r.industryNetProfit[groups[k - 1]].Dollars();
  }
  return IndustryList{data.db.industries, static_cast<int>(groups.size()),
                      ResultsIndustryFormat(std::move(profits)), std::move(positions)};
}

}  // namespace

void StockByStockSummary(ScreenContext& ctx, const ReportData& data) {
  const StockList list = TestedStockList(data);
  while (true) {
    const std::optional<StockChoice> chosen = SelectStock(ctx, list);
    if (!chosen) return;
    ShowTestedStockChart(ctx, data, chosen->stock);
    if (ctx.QuickTour()) return;
  }
}

void IndustryGroupReport(ScreenContext& ctx, ReportOutput& output, const ReportData& data) {
  const IndustryList list = TestedIndustryList(data);
  int group = 0;
  bool choose = true;
  while (true) {
    if (choose) {
      const std::optional<IndustryChoice> chosen = SelectIndustry(ctx, list);
      if (!chosen) return;
      group = chosen->group;
      output.SetPageNumber(1);
    }
    ClearRows(ctx, 24, 24);
    const PagedReport report = IndustryGroupSummary(data, group);
    output.BeginReportPage(report);
    output.WritePage(output.CurrentPage(report));
    output.EndReportPage(report);
    if (output.Mode() == PrintMode::kAll) {
      choose = false;
      continue;
    }
    output.ReadPageKey();
    // PgUp and PgDn page through a group of many stocks, F4 prints the page; any other key
    // goes back to the list.
    const int code = KeyCode(output.LastKey());
    choose = output.Mode() == PrintMode::kOff && code != key::kPgUp && code != key::kPgDn;
  }
}

}  // namespace vt
