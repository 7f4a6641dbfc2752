// The chart of a tested stock with its trades: the one place where the report program calls the
// shared stock chart.
#include "reports/report_session.h"
#include "screen/views/stock_chart.h"

namespace vt {

void ShowTestedStockChart(ScreenContext& ctx, const ReportData& data, int stock) {
  const std::vector<int>& stocks = data.summaries.universe.stocks;
  PositionMap positions;
  positions.recordOf.assign(stocks.size() + 1, 0);
  for (std::size_t k = 1; k <= stocks.size(); ++k) positions.recordOf[k] = stocks[k - 1];
  const ReportInputs& inputs = data.inputs;
  const ChartedTest test{inputs.summary.firstWeek, inputs.summary.lastWeek, inputs.transactions,
                         positions};
  ShowStockChart(ctx, data.db, stock, &test);
}

}  // namespace vt
