/*
 * Maps logical x coordinates and scale positions onto a rectangle of the screen. Viewport and
 * window are state of the shared Graphics object, so the drawing and measuring methods select this
 * plot's own pair before they use it, and plots can be used in turn. Methods taking data values
 * pass them through the scale and hand over to the position-based ones. WithY and Within return
 * new plots holding the same Graphics reference, so it must outlive them.
 */
#include "charts/plot.h"

#include <algorithm>

#include "charts/labels.h"

namespace vt::charts {

PixelArea WholeScreen(const Graphics& g) {
  return PixelArea{0, 0, g.MaxX(), g.MaxY()};
}

Plot::Plot(Graphics& g, PixelArea area, double xMin, double xMax, Scale y, double yMin, double yMax)
    : g_(g), area_(area), xMin_(xMin), xMax_(xMax), y_(y), yMin_(yMin), yMax_(yMax) {}

Plot Plot::WithY(Scale y, double yMin, double yMax) const {
  return Plot(g_, area_, xMin_, xMax_, y, yMin, yMax);
}

Plot Plot::Within(PixelArea part) const {
  // Each far edge is clamped from the near edge already clamped, so an inverted part collapses to
  // zero size instead of turning round.
  part.left = std::clamp(part.left, area_.left, area_.right);
  part.right = std::clamp(part.right, part.left, area_.right);
  part.top = std::clamp(part.top, area_.top, area_.bottom);
  part.bottom = std::clamp(part.bottom, part.top, area_.bottom);
  const double width = area_.right - area_.left, height = area_.bottom - area_.top;
  // With no width or height there is no usable window, so the whole plot is returned unclipped.
  if (part.left == part.right || part.top == part.bottom || width == 0 || height == 0) return *this;
  // x grows to the right from the left edge, y (positions) grows upwards from the bottom edge.
  const double xPerPixel = (xMax_ - xMin_) / width, yPerPixel = (yMax_ - yMin_) / height;
  // With x from -117 to 783 over pixels 1 to 638, a part ending at pixel 600 gets a right end of
  // -117 + 599 × 900 / 637, about 729.
  return Plot(g_, part, xMin_ + (part.left - area_.left) * xPerPixel,
              xMin_ + (part.right - area_.left) * xPerPixel, y_,
              yMax_ - (part.bottom - area_.top) * yPerPixel,
              yMax_ - (part.top - area_.top) * yPerPixel);
}

void Plot::Select() const {
  g_.SetViewport(area_.left, area_.top, area_.right, area_.bottom, -1, -1);
  g_.SetWindow(xMin_, yMin_, xMax_, yMax_);
}

void Plot::Clear(int fillColour, int borderColour) const {
  g_.SetLayer(PixelLayer::kAxis);
  g_.SetViewport(area_.left, area_.top, area_.right, area_.bottom, fillColour, borderColour);
  g_.SetWindow(xMin_, yMin_, xMax_, yMax_);
}

void Plot::LineAt(double x1, double position1, double x2, double position2, Stroke stroke) const {
  Select();
  // Only patterned data lines change layer; a patterned grid line stays on the grid layer.
  const bool dotted = stroke.layer == PixelLayer::kData && stroke.pattern != kSolid;
  g_.SetLayer(dotted ? PixelLayer::kDottedData : stroke.layer);
  g_.Line(x1, position1, x2, position2, stroke.colour, stroke.pattern);
}

void Plot::Line(double x1, double value1, double x2, double value2, Stroke stroke) const {
  LineAt(x1, y_.Position(value1), x2, y_.Position(value2), stroke);
}

void Plot::VerticalLine(double x, double value1, double value2, Stroke stroke) const {
  Line(x, value1, x, value2, stroke);
}

void Plot::HorizontalLine(double value, double x1, double x2, Stroke stroke) const {
  Line(x1, value, x2, value, stroke);
}

void Plot::CircleAt(double x, double position, double radius, int colour, bool filled,
                    PixelLayer layer) const {
  Select();
  g_.SetLayer(layer);
  g_.Circle(x, position, radius, colour);
  if (filled) g_.Paint(x, position, colour, colour);
}

void Plot::Circle(double x, double value, double radius, int colour, bool filled,
                  PixelLayer layer) const {
  CircleAt(x, y_.Position(value), radius, colour, filled, layer);
}

int Plot::ScreenX(double x) const {
  // PixelX depends on the window just selected and counts from the viewport's edge, hence the
  // added left edge.
  Select();
  return area_.left + g_.PixelX(x);
}

int Plot::ScreenYAt(double position) const {
  Select();
  return area_.top + g_.PixelY(position);
}

int Plot::ScreenY(double value) const {
  return ScreenYAt(y_.Position(value));
}

int Plot::TextRow(double value) const {
  return TextRowOfPixel(g_, ScreenY(value));
}

int Plot::TextColumn(double x) const {
  return TextColumnOfPixel(g_, ScreenX(x));
}

}  // namespace vt::charts
