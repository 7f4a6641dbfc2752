// Scales: how data values (dollars, volumes) are laid along an axis. A linear scale uses the
// values themselves, a log scale their common logarithm; the drawing works in these axis
// positions. Every scale has a usable range, whatever the data: an empty range is widened and
// a log scale never takes the logarithm of zero.
#pragma once

#include <vector>

namespace vt::charts {

enum class ScaleKind { kLinear, kLog };

class Scale {
 public:
  // low .. high in data values (given either way round). An empty range is widened by a tenth
  // of the value each way (by 1 about zero); values that are not finite give 0 .. 1.
  static Scale Linear(double low, double high);
  // low .. high in data values. An empty range is widened by a tenth of a decade each way; a
  // low at or below zero becomes a decade under the high; no positive high at all gives 1 .. 10.
  static Scale Log(double low, double high);

  ScaleKind Kind() const { return kind_; }
  // The axis position of a value; on a log scale a value at or below zero sits on the floor
  // (Low()), so that missing data draws at the bottom of the range instead of nowhere.
  double Position(double value) const;
  double Value(double position) const;
  // Positions of the range's ends, and the distance between them (never 0).
  double Low() const { return low_; }
  double High() const { return high_; }
  double Span() const { return high_ - low_; }
  // The position a fraction of the span away from the low end: Beyond(-0.5) lies half a span
  // below the range, Beyond(1.2) a fifth above it.
  double Beyond(double fraction) const { return low_ + fraction * Span(); }
  // count + 1 values evenly spaced in position from the low end to the high end (grid lines).
  std::vector<double> Steps(int count) const;

 private:
  Scale(ScaleKind kind, double low, double high) : kind_(kind), low_(low), high_(high) {}
  ScaleKind kind_;
  double low_, high_;
};

}  // namespace vt::charts
