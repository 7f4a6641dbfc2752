// A plot: an area of the graphics screen with logical x coordinates (weeks, usually) across it
// and a scale up it. Everything is drawn through the platform's Graphics: the plot makes its
// area the viewport (so drawing is clipped to it) and its coordinates the window before each
// drawing, so several plots may share one screen or one area.
#pragma once

#include <cstdint>

#include "charts/scale.h"
#include "platform/console.h"

namespace vt::charts {

// Line patterns: 16 bits, the first pixel from bit 15.
inline constexpr uint16_t kSolid = 0xFFFF;
inline constexpr uint16_t kOneDotInSixteen = 0x0002;  // a faint grid
inline constexpr uint16_t kOneDotInFour = 0x2222;     // a dotted line

// A line's colour, pattern and what it is (a grid gives way to data where the picture is shown
// on fewer dots than it has; a patterned data line stays dotted there).
struct Stroke {
  int colour = 15;
  uint16_t pattern = kSolid;
  PixelLayer layer = PixelLayer::kData;
};

// Screen pixels, both corners included.
struct PixelArea {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// The whole screen of the current mode.
PixelArea WholeScreen(const Graphics& g);

class Plot {
 public:
  // x runs from xMin at the left edge of the area to xMax at the right; the y window runs from
  // position yMin at the bottom to yMax at the top (positions of the scale, see Scale::Beyond).
  Plot(Graphics& g, PixelArea area, double xMin, double xMax, Scale y, double yMin, double yMax);

  Graphics& Gfx() const { return g_; }
  const PixelArea& Area() const { return area_; }
  const Scale& Y() const { return y_; }
  double XMin() const { return xMin_; }
  double XMax() const { return xMax_; }
  double YMin() const { return yMin_; }
  double YMax() const { return yMax_; }
  // The same area and x coordinates with another scale and y window (a second panel drawn
  // over the same area, such as the volume under the prices).
  Plot WithY(Scale y, double yMin, double yMax) const;
  // The same coordinates on a part of the area (kept inside it): what is drawn through it lands
  // on the same pixels and is clipped to that part, e.g. lines that must keep off text shown
  // over the rest of the area.
  Plot Within(PixelArea part) const;

  // Makes the area the viewport and the coordinates the window of the graphics.
  void Select() const;
  // Fills the area; draws the border (an axis layer) just outside it when borderColour >= 0.
  void Clear(int fillColour = 0, int borderColour = -1) const;

  // Drawing in data values: x as given, y through the scale.
  void Line(double x1, double value1, double x2, double value2, Stroke stroke) const;
  void VerticalLine(double x, double value1, double value2, Stroke stroke) const;
  void HorizontalLine(double value, double x1, double x2, Stroke stroke) const;
  // A circle whose radius is in x units (round on the screen); filled in its own colour.
  void Circle(double x, double value, double radius, int colour, bool filled = false,
              PixelLayer layer = PixelLayer::kData) const;
  // The same in axis positions, for offsets measured along the scale.
  void LineAt(double x1, double position1, double x2, double position2, Stroke stroke) const;
  void CircleAt(double x, double position, double radius, int colour, bool filled,
                PixelLayer layer = PixelLayer::kData) const;

  // Where things land on the screen: pixel column and row, and the text row and column of the
  // mode's text grid on which that pixel lies (labels are placed by these).
  int ScreenX(double x) const;
  int ScreenY(double value) const;
  int ScreenYAt(double position) const;
  int TextRow(double value) const;
  int TextColumn(double x) const;

 private:
  Graphics& g_;
  PixelArea area_;
  double xMin_, xMax_;
  Scale y_;
  double yMin_, yMax_;
};

}  // namespace vt::charts
