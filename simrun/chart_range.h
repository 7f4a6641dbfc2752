// The dollar range of the balance chart of a running test: it starts at half and twice the
// initial balance and, whenever the balance leaves it, doubles the distance from the initial
// balance on the side it left, so redraws stay rare.
#pragma once

namespace vt {

struct ChartRange {
  float bottom = 0;
  float top = 0;
};

ChartRange StartingChartRange(float initialBalance);
// Widens the range for a balance outside it; true when it changed (the chart is redrawn).
bool WidenChartRange(ChartRange& range, float balance, float initialBalance);

}  // namespace vt
