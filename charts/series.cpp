/*
 * Turns points, bars and trades into calls on a Plot, which does the scaling and clipping. A
 * LineSeries keeps its points in data values, so the same series can be drawn again through a plot
 * with another scale.
 */
#include "charts/series.h"

namespace vt::charts {

void LineSeries::DrawNewest(const Plot& plot) const {
  if (points_.size() < 2) return;
  const Point& a = points_[points_.size() - 2];
  const Point& b = points_.back();
  plot.Line(a.x, a.value, b.x, b.value, stroke_);
}

void LineSeries::DrawAll(const Plot& plot) const {
  for (size_t i = 1; i < points_.size(); ++i)
    plot.Line(points_[i - 1].x, points_[i - 1].value, points_[i].x, points_[i].value, stroke_);
}

void DrawRangeBar(const Plot& plot, double x, double low, double high, double close,
                  double markRadius, int colour) {
  plot.VerticalLine(x, low, high, Stroke{colour});
  plot.Circle(x, close, markRadius, colour);
}

void DrawBar(const Plot& plot, double x, double base, double value, Stroke stroke) {
  plot.VerticalLine(x, base, value, stroke);
}

void DrawTradeMarker(const Plot& plot, double x, double value, const MarkerStyle& style) {
  double at = plot.Y().Position(value);
  // The offset is added to the position, not the price, so on a log scale markers stand equally
  // far from cheap and dear trades.
  double cx = x + style.dx, cy = at + style.positionOffset;
  plot.CircleAt(cx, cy, style.radius, style.colour, style.filled, PixelLayer::kMarker);
  plot.LineAt(cx, cy, x, at, Stroke{style.colour, kSolid, PixelLayer::kMarker});
}

}  // namespace vt::charts
