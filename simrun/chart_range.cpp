/*
 * Holds the chart's two dollar bounds and moves only the one a balance has crossed.
 */
#include "simrun/chart_range.h"

namespace vt {

ChartRange StartingChartRange(float initialBalance) {
  return ChartRange{0.5f * initialBalance, 2.0f * initialBalance};
}

bool WidenChartRange(ChartRange& range, float balance, float initialBalance) {
  bool changed = false;
  if (balance > range.top) {
    // From 10000, a balance of 21000 moves the top to 32000.
    range.top = (balance - initialBalance) * 2 + initialBalance;
    changed = true;
  }
  if (balance < range.bottom) {
    range.bottom = initialBalance - (initialBalance - balance) * 2;
    changed = true;
  }
  return changed;
}

}  // namespace vt
