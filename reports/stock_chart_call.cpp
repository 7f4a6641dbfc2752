// The chart of a tested stock with its trades: the one place where the report program calls the
// shared stock chart.
#include "reports/report_session.h"
#include "screen/views/stock_chart.h"

namespace vt {

void ShowTestedStockChart(ReportSession& s, int stock) {
  const ReportData& data = PrepareSummaries(s);
  const std::vector<int>& stocks = data.summaries.universe.stocks;
  PositionMap positions;
  positions.recordOf.assign(stocks.size() + 1, 0);
  for (std::size_t k = 1; k <= stocks.size(); ++k) positions.recordOf[k] = stocks[k - 1];
  const ChartedTest test{s.inputs.summary.firstWeek, s.inputs.summary.lastWeek,
                         s.inputs.transactions, positions};
  ShowStockChart(s.ctx, s.db, stock, &test);
}

}  // namespace vt
