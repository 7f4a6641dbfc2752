#include "simrun/interactive/chart_range.h"

#include <cmath>
#include <limits>

namespace vt {

namespace {

// A widened edge so far out that it overflows a single stays at the largest single.
float Edge(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  return static_cast<float>(value > kLargest ? kLargest : value < -kLargest ? -kLargest : value);
}

}  // namespace

ChartRange StartingChartRange(float initialBalance) {
  return ChartRange{0.5f * initialBalance, 2.0f * initialBalance};
}

bool WidenChartRange(ChartRange& range, float lowest, float highest, float initialBalance) {
  bool changed = false;
  if (std::isfinite(highest) && highest > range.top) {
    range.top = Edge((static_cast<double>(highest) - initialBalance) * 2 + initialBalance);
    changed = true;
  }
  if (std::isfinite(lowest) && lowest < range.bottom) {
    range.bottom = Edge(initialBalance - (initialBalance - static_cast<double>(lowest)) * 2);
    changed = true;
  }
  return changed;
}

}  // namespace vt
