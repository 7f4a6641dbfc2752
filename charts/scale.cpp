/*
 * Turns data values into axis positions and back. The factories settle the range once, ordered and
 * never empty, so later code can divide by the span.
 */
#include "charts/scale.h"

#include <algorithm>
#include <cmath>

namespace vt::charts {

Scale Scale::Linear(double low, double high) {
  if (!std::isfinite(low) || !std::isfinite(high)) return Scale(ScaleKind::kLinear, 0, 1);
  if (low > high) std::swap(low, high);
  if (low == high) {
    // 50 to 50 becomes 45 to 55; zero has no tenth to widen by and becomes -1 to 1.
    double widen = low == 0 ? 1 : std::abs(low) * 0.1;
    low -= widen, high += widen;
  }
  return Scale(ScaleKind::kLinear, low, high);
}

Scale Scale::Log(double low, double high) {
  if (low > high) std::swap(low, high);
  if (!std::isfinite(high) || high <= 0) return Scale(ScaleKind::kLog, 0, 1);
  double top = std::log10(high);
  // A low of 0 with a high of 1000 gives positions 2 to 3, that is 100 to 1000.
  double bottom = std::isfinite(low) && low > 0 ? std::log10(low) : top - 1;
  if (bottom == top) bottom -= 0.1, top += 0.1;
  return Scale(ScaleKind::kLog, bottom, top);
}

double Scale::Position(double value) const {
  if (kind_ == ScaleKind::kLinear) return value;
  return value > 0 ? std::log10(value) : low_;
}

double Scale::Value(double position) const {
  return kind_ == ScaleKind::kLinear ? position : std::pow(10.0, position);
}

std::vector<double> Scale::Steps(int count) const {
  std::vector<double> values;
  count = std::max(count, 1);
  // Both ends are included: a log range of 10 to 1000 with count 2 gives 10, 100 and 1000.
  for (int i = 0; i <= count; ++i) values.push_back(Value(low_ + i * Span() / count));
  return values;
}

}  // namespace vt::charts
