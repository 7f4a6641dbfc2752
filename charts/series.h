// Series: lines that grow point by point, bars (a range from low to high with a mark at the
// close, or from a base to a value), and the markers of trades.
#pragma once

#include <vector>

#include "charts/plot.h"

namespace vt::charts {

struct Point {
  double x, value;
};

// A line through points added one at a time: the newest segment can be drawn on its own (a
// live chart extends by one segment a week) and the whole line drawn again after a rescale.
class LineSeries {
 public:
  explicit LineSeries(Stroke stroke) : stroke_(stroke) {}
  void Add(double x, double value) { points_.push_back({x, value}); }
  void Clear() { points_.clear(); }
  const std::vector<Point>& Points() const { return points_; }
  Stroke GetStroke() const { return stroke_; }
  // The segment from the second-newest point to the newest (nothing with fewer than two).
  void DrawNewest(const Plot& plot) const;
  void DrawAll(const Plot& plot) const;

 private:
  Stroke stroke_;
  std::vector<Point> points_;
};

// A bar from low to high with a small circle at the close (radius in x units).
void DrawRangeBar(const Plot& plot, double x, double low, double high, double close,
                  double markRadius, int colour);
// A bar from a base value up (or down) to a value.
void DrawBar(const Plot& plot, double x, double base, double value, Stroke stroke);

// A trade marker: a circle set off from the traded point by dx along x and by a distance along
// the scale (positive: above), joined to the point by a line. Filled or hollow.
struct MarkerStyle {
  double dx = -5;
  double positionOffset = 0;
  double radius = 1;
  int colour = 15;
  bool filled = false;
};
void DrawTradeMarker(const Plot& plot, double x, double value, const MarkerStyle& style);

}  // namespace vt::charts
