// The dollar range of the balance chart of a running test: it starts at half and twice the
// initial balance and, whenever a figure of the chart leaves it, doubles the distance from the
// initial balance on the side it left, so redraws stay rare.
#pragma once

namespace vt {

struct ChartRange {
  float bottom = 0;
  float top = 0;
};

ChartRange StartingChartRange(float initialBalance);
// Widens the range for the lowest and the highest figure of a week (the chart shows the total
// balance and the S&P 500 equivalent); true when it changed (the chart is redrawn). A figure
// that is not finite leaves the range as it is.
bool WidenChartRange(ChartRange& range, float lowest, float highest, float initialBalance);

}  // namespace vt
