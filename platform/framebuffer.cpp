/*
 * Draws pictures as palette indexes, one byte a pixel, with a second array of the same size that
 * holds the layer each pixel was drawn in and a grid of the characters written as text. BASIC's
 * calls turn window or viewport coordinates into screen pixels, record a stroke while strokes are
 * kept, and then draw through Plot, which clips to the viewport, or SetPixel, which clips to the
 * picture alone. A second framebuffer built at another size can replay those strokes with
 * DrawStrokes. A graphics mode has to be set first: while the width is 0, drawing shows nothing.
 * Changes to the picture move the generation count on.
 */
#include "platform/framebuffer.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"

namespace vt {
namespace {
// More strokes than a picture needs: a program that draws without ever clearing the screen
// stops them being kept rather than holding ever more memory.
constexpr size_t kMostStrokes = 1 << 20;
}  // namespace

const std::array<Rgb, 16>& VgaPalette() {
  static constexpr std::array<Rgb, 16> kPalette = {{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  return kPalette;
}

// An unknown mode or a size of 0 or less leaves the text mode defaults with width 0, so later
// drawing does nothing.
Framebuffer::Framebuffer(int mode, int width, int height) {
  const GraphicsModeInfo* info = FindGraphicsMode(mode);
  if (!info || width <= 0 || height <= 0) return;
  mode_ = mode;
  width_ = width, height_ = height;
  colourCount_ = info->colourCount;
  textColumns_ = info->textColumns, textRows_ = info->textRows;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  layers_.assign(pixels_.size(), 0);
  textLayer_.assign(static_cast<size_t>(textColumns_ * textRows_), Cell{0, 0x00});
  ResetViewport();
  redrawn_ = width_ != info->maxX + 1 || height_ != info->maxY + 1;
  // Whole factors only: 1920 pixels for a mode 640 wide give a pen of 3, while 1000 pixels give 1.
  penWidth_ = std::max(1, width_ / (info->maxX + 1));
  penHeight_ = std::max(1, height_ / (info->maxY + 1));
  Changed();
}

// The text layer is copied whole even when rows are cut off. Strokes, window, pen size and
// listeners stay behind, and a height out of range is clamped.
Framebuffer Framebuffer::TopRows(int height) const {
  Framebuffer out;
  out.mode_ = mode_;
  out.width_ = width_;
  out.height_ = std::clamp(height, 0, height_);
  out.colourCount_ = colourCount_;
  out.textColumns_ = textColumns_, out.textRows_ = textRows_;
  const auto size = static_cast<size_t>(out.width_) * static_cast<size_t>(out.height_);
  // Rows lie one after another from the top, so the first width times height entries are exactly
  // the top rows.
  out.pixels_.assign(pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(size));
  out.layers_.assign(layers_.begin(), layers_.begin() + static_cast<std::ptrdiff_t>(size));
  out.textLayer_ = textLayer_;
  out.ResetViewport();
  return out;
}

void Framebuffer::KeepStrokes(bool keep) {
  keepStrokes_ = keep;
  strokes_.clear();
  // In a graphics mode the list counts as incomplete until the next mode switch or a fill of the
  // whole screen starts it afresh.
  strokesLost_ = keep && mode_ != 0;  // what is drawn already was not kept
  ++strokesEpoch_;
}

// Once the limit is reached the list is emptied and stays empty, since part of a picture is of no
// use for a replay. The epoch does not change here; StrokesComplete tells of it.
void Framebuffer::Record(Stroke stroke) {
  if (!keepStrokes_ || strokesLost_) return;
  if (strokes_.size() >= kMostStrokes) {
    strokesLost_ = true;
    strokes_.clear();
    // clear() alone would keep the memory allocated.
    strokes_.shrink_to_fit();
    return;
  }
  strokes_.push_back(std::move(stroke));
}

// Mode 0 and unknown modes both end as text mode: width and height 0, a grid of 80 x 25 and no
// pixels. Size and grid come first because the arrays and the viewport are computed from them.
void Framebuffer::SetMode(int mode) {
  const GraphicsModeInfo* info = FindGraphicsMode(mode);
  mode_ = info ? mode : 0;
  width_ = info ? info->maxX + 1 : 0;
  height_ = info ? info->maxY + 1 : 0;
  colourCount_ = info ? info->colourCount : 16;
  textColumns_ = info ? info->textColumns : 80;
  textRows_ = info ? info->textRows : 25;
  pixels_.assign(static_cast<size_t>(width_ * height_), 0);
  layers_.assign(pixels_.size(), 0);
  layer_ = PixelLayer::kData;
  textLayer_.assign(static_cast<size_t>(textColumns_ * textRows_), Cell{0, 0x00});
  windowSet_ = false;
  ResetViewport();
  lastX_ = width_ / 2;
  lastY_ = height_ / 2;
  // This also drops the clip that ResetViewport has just recorded. It isn't needed, because a
  // newly built picture starts with the whole viewport and the data layer too.
  strokes_.clear();
  strokesLost_ = false;
  ++strokesEpoch_;
  Changed();
  // The listener runs last, so it finds the new mode completely set up.
  if (onModeChange_) onModeChange_(mode_);
}

bool Framebuffer::ModeAvailable(int mode) const {
  if (mode == 0) return true;
  const GraphicsModeInfo* info = FindGraphicsMode(mode);
  return info && (!fits_ || fits_(*info));
}

// Only the low four bits count: 17 becomes 1. With two colours 2 becomes 15, but 16 becomes 0
// because the mask comes first.
int Framebuffer::MapColour(int colour) const {
  colour &= 0x0F;
  if (colourCount_ == 2 && colour != 0) return 15;  // two-colour modes: off or on
  return colour;
}

// The corners may come in either order and are clamped to the picture. A negative fill or border
// colour means none.
void Framebuffer::SetViewport(int x1, int y1, int x2, int y2, int fillColour, int borderColour) {
  if (width_ == 0) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  viewX1_ = std::clamp(x1, 0, width_ - 1);
  viewX2_ = std::clamp(x2, 0, width_ - 1);
  viewY1_ = std::clamp(y1, 0, height_ - 1);
  viewY2_ = std::clamp(y2, 0, height_ - 1);
  const bool wholeScreen =
      viewX1_ == 0 && viewY1_ == 0 && viewX2_ == width_ - 1 && viewY2_ == height_ - 1;
  if (fillColour >= 0 && wholeScreen && keepStrokes_) {  // nothing before it shows any more
    strokes_.clear();
    strokesLost_ = false;
    ++strokesEpoch_;
    // SetLayer records changes only, so a list that starts again must first name the layer already
    // in force.
    Record({Stroke::Kind::kLayer, 0, 0, 0, 0, 0, static_cast<int>(layer_)});
  }
  Record({Stroke::Kind::kClip, double(viewX1_), double(viewY1_), double(viewX2_), double(viewY2_)});
  if (fillColour >= 0) {
    Record({Stroke::Kind::kFill, 0, 0, 0, 0, fillColour});
    const PixelLayer drawing = layer_;
    layer_ = PixelLayer::kEmpty;  // a fill is background
    for (int y = viewY1_; y <= viewY2_; ++y)
      for (int x = viewX1_; x <= viewX2_; ++x) SetPixel(x, y, fillColour);
    layer_ = drawing;
    // The fill has painted over the characters, so the text layer must forget them as well.
    ClearTextLayer(viewX1_, viewY1_, viewX2_, viewY2_);
  }
  if (borderColour >= 0) {  // the border lies just outside the viewport
    // Drawn with SetPixel because Plot would clip away pixels outside the viewport. SetPixel drops
    // those beyond the picture, so a viewport of the whole screen shows no border.
    Record({Stroke::Kind::kBorder, 0, 0, 0, 0, borderColour});
    for (int x = viewX1_ - 1; x <= viewX2_ + 1; ++x)
      SetPixel(x, viewY1_ - 1, borderColour), SetPixel(x, viewY2_ + 1, borderColour);
    for (int y = viewY1_ - 1; y <= viewY2_ + 1; ++y)
      SetPixel(viewX1_ - 1, y, borderColour), SetPixel(viewX2_ + 1, y, borderColour);
  }
  // The last point moves to the middle of the viewport, even when nothing is drawn.
  lastX_ = (viewX1_ + viewX2_) / 2;
  lastY_ = (viewY1_ + viewY2_) / 2;
  if (fillColour >= 0 || borderColour >= 0) Changed();
}

// Text drawn into cells whose middle lies in the area is gone with the pixels it was made of.
void Framebuffer::ClearTextLayer(int x1, int y1, int x2, int y2) {
  int cellWidth = width_ / textColumns_, cellHeight = height_ / textRows_;
  for (int r = 0; r < textRows_; ++r)
    for (int c = 0; c < textColumns_; ++c) {
      // In a cell 8 pixels wide the middle of column 0 is x = 4: an area that starts at 4 clears
      // the cell, one that starts at 5 leaves it.
      int x = c * cellWidth + cellWidth / 2, y = r * cellHeight + cellHeight / 2;
      if (x >= x1 && x <= x2 && y >= y1 && y <= y2)
        textLayer_[static_cast<size_t>(r * textColumns_ + c)] = Cell{0, 0x00};
    }
}

// In text mode the right and bottom edges become -1, an empty viewport in which Plot accepts no
// pixel.
void Framebuffer::ResetViewport() {
  viewX1_ = 0, viewY1_ = 0, viewX2_ = width_ - 1, viewY2_ = height_ - 1;
  Record({Stroke::Kind::kClip, 0, 0, double(viewX2_), double(viewY2_)});
}

void Framebuffer::SetLayer(PixelLayer layer) {
  if (layer != layer_) Record({Stroke::Kind::kLayer, 0, 0, 0, 0, 0, static_cast<int>(layer)});
  layer_ = layer;
}

// Values that are not finite, or a window without width or height, leave the window in force
// untouched, which keeps the divisions in ToScreenX and ToScreenY away from zero. The mapping is
// worked out at each call, so a window follows later changes of the viewport.
void Framebuffer::SetWindow(double xMin, double yMin, double xMax, double yMax) {
  if (!(std::isfinite(xMin) && std::isfinite(yMin) && std::isfinite(xMax) && std::isfinite(yMax)))
    return;
  if (xMin == xMax || yMin == yMax) return;  // an empty window cannot be mapped
  winX1_ = std::min(xMin, xMax), winX2_ = std::max(xMin, xMax);
  winY1_ = std::min(yMin, yMax), winY2_ = std::max(yMin, yMax);
  windowSet_ = true;
}

void Framebuffer::ResetWindow() {
  windowSet_ = false;
}

// Without a window, x counts pixels from the viewport's left edge. With a window of 0 to 10 on a
// viewport of 100 to 300, x = 5 gives 100 + 5 * 200 / 10 = 200.
double Framebuffer::ToScreenX(double x) const {
  if (!windowSet_) return viewX1_ + x;
  return viewX1_ + (x - winX1_) * (viewX2_ - viewX1_) / (winX2_ - winX1_);
}

// A window's y axis points up: with 0 to 10 on rows 0 to 100, y = 10 gives row 0 and y = 2 gives
// row 80. Without a window y counts down from the viewport's top.
double Framebuffer::ToScreenY(double y) const {
  if (!windowSet_) return viewY1_ + y;
  return viewY1_ + (winY2_ - y) * (viewY2_ - viewY1_) / (winY2_ - winY1_);
}

namespace {
int RoundToPixel(double v) {
  return static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8)));
}
}  // namespace

// The result counts from the viewport's left edge, as LastPixelX does, not from the screen's.
int Framebuffer::PixelX(double x) const {
  return RoundToPixel(ToScreenX(x)) - viewX1_;
}
int Framebuffer::PixelY(double y) const {
  return RoundToPixel(ToScreenY(y)) - viewY1_;
}

void Framebuffer::PutPixel(int x, int y, int colour) {
  Record({Stroke::Kind::kPixel, double(x), double(y), 0, 0, colour});
  SetPixel(x, y, colour);
  Changed();
}

// Pixel and layer are written together so that the two arrays stay in step. Coordinates outside
// the picture are ignored, which lets callers run over its edges.
void Framebuffer::SetPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const auto at = static_cast<size_t>(y * width_ + x);
  pixels_[at] = static_cast<uint8_t>(MapColour(colour));
  // Colour 0 is background whatever layer is in force, so drawing in it also wipes the layer mark
  // of what was there.
  layers_[at] = static_cast<uint8_t>(pixels_[at] == 0 ? PixelLayer::kEmpty : layer_);
}

PixelLayer Framebuffer::LayerAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return PixelLayer::kEmpty;
  return static_cast<PixelLayer>(layers_[static_cast<size_t>(y * width_ + x)]);
}

// The pen is centred on the point as far as whole pixels allow: width 3 covers x - 1 to x + 1,
// width 2 covers x and x + 1. Each pixel of the pen is clipped by itself, so a thick line is cut
// cleanly at the viewport's edge.
void Framebuffer::Plot(int x, int y, int colour) {
  if (penWidth_ == 1 && penHeight_ == 1) {
    if (x < viewX1_ || x > viewX2_ || y < viewY1_ || y > viewY2_) return;
    SetPixel(x, y, colour);
    return;
  }
  // A picture drawn larger: the pen is as wide as a pixel of the mode's picture.
  for (int py = y - (penHeight_ - 1) / 2; py < y - (penHeight_ - 1) / 2 + penHeight_; ++py)
    for (int px = x - (penWidth_ - 1) / 2; px < x - (penWidth_ - 1) / 2 + penWidth_; ++px)
      if (px >= viewX1_ && px <= viewX2_ && py >= viewY1_ && py <= viewY2_)
        SetPixel(px, py, colour);
}

int Framebuffer::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y * width_ + x)];
}

void Framebuffer::PSet(double x, double y, int colour) {
  if (width_ == 0 || !std::isfinite(x) || !std::isfinite(y)) return;
  // The last point moves even when the point lies outside the viewport and nothing is plotted.
  lastX_ = RoundToPixel(ToScreenX(x));
  lastY_ = RoundToPixel(ToScreenY(y));
  Record({Stroke::Kind::kPoint, double(lastX_), double(lastY_), 0, 0, colour});
  Plot(lastX_, lastY_, colour);
  Changed();
}

void Framebuffer::Line(double x1, double y1, double x2, double y2, int colour, uint16_t pattern) {
  if (width_ == 0) return;
  double sx1 = ToScreenX(x1), sy1 = ToScreenY(y1), sx2 = ToScreenX(x2), sy2 = ToScreenY(y2);
  if (!std::isfinite(sx1) || !std::isfinite(sy1) || !std::isfinite(sx2) || !std::isfinite(sy2))
    return;
  lastX_ = RoundToPixel(sx2);
  lastY_ = RoundToPixel(sy2);
  // The end points are kept unrounded and unclipped, so a larger picture can place them more
  // finely than this one.
  Record({Stroke::Kind::kLine, sx1, sy1, sx2, sy2, colour, 0, pattern});
  DrawLine(sx1, sy1, sx2, sy2, colour, pattern, 1.0);
  Changed();
}

// A segment in screen pixels, clipped to the viewport; the pattern's bits each cover
// `patternStretch` pixels (1 for the mode's own picture).
void Framebuffer::DrawLine(double sx1, double sy1, double sx2, double sy2, int colour,
                           uint16_t pattern, double patternStretch) {
  // Clip the segment to the viewport (Liang-Barsky) so far-away end points cost nothing.
  double t0 = 0, t1 = 1, dx = sx2 - sx1, dy = sy2 - sy1;
  // t0 and t1 bound the part of the segment still inside, as fractions of its length. A negative p
  // means it enters across this edge and raises t0, a positive p means it leaves and lowers t1;
  // with p = 0 it runs parallel and q tells which side it is on. From x = -100 to 100 against a
  // left edge of -0.5, t is -99.5 / -200 = 0.4975, which is x = -0.5.
  auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  // Half a pixel more on each side keeps points that still round to an edge pixel. One that rounds
  // just outside is dropped by Plot.
  double left = viewX1_ - 0.5, right = viewX2_ + 0.5, top = viewY1_ - 0.5, bottom = viewY2_ + 0.5;
  if (!clip(-dx, sx1 - left) || !clip(dx, right - sx1) || !clip(-dy, sy1 - top) ||
      !clip(dy, bottom - sy1))
    return;
  int ax = RoundToPixel(sx1 + t0 * dx), ay = RoundToPixel(sy1 + t0 * dy);
  int bx = RoundToPixel(sx1 + t1 * dx), by = RoundToPixel(sy1 + t1 * dy);
  int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
  int ddx = std::abs(bx - ax), ddy = -std::abs(by - ay), err = ddx + ddy;
  for (int i = 0;; ++i) {
    // With a stretch of 3, pixels 0 to 2 use the first bit of the pattern and 3 to 5 the second;
    // after 16 bits it repeats.
    const int bit = patternStretch == 1.0 ? i : static_cast<int>(i / patternStretch);
    if (pattern & (0x8000 >> (bit % 16))) Plot(ax, ay, colour);
    // Tested after plotting, so a line of no length still draws its one pixel.
    if (ax == bx && ay == by) break;
    // Both tests use the error from before either step, so one turn can move in x and y at once
    // and make a diagonal step.
    int e2 = 2 * err;
    if (e2 >= ddy) err += ddy, ax += stepX;
    if (e2 <= ddx) err += ddx, ay += stepY;
  }
}

// The radius is measured across, in window units if a window is set, and the height follows from
// the pixel shape. On 640 x 200 the aspect is 4/3 * 200 / 640 = 0.417, so a radius of 100 is drawn
// 42 pixels high.
void Framebuffer::Circle(double x, double y, double radius, int colour) {
  if (width_ == 0) return;
  double cxd = ToScreenX(x), cyd = ToScreenY(y);
  double rxd = std::abs(windowSet_ ? radius * (viewX2_ - viewX1_) / (winX2_ - winX1_) : radius);
  if (!std::isfinite(cxd) || !std::isfinite(cyd) || !std::isfinite(rxd)) return;
  int cx = RoundToPixel(cxd), cy = RoundToPixel(cyd);
  lastX_ = cx, lastY_ = cy;
  Changed();
  // Pixels are not square: a circle is as wide as high on a 4:3 screen.
  double aspect = 4.0 / 3.0 * height_ / width_;
  // This also bounds the work of DrawEllipse, whose loops grow with the radii. The last point has
  // already moved to the centre.
  if (rxd > 4.0 * (width_ + height_)) return;  // nothing of it can be on the screen
  Record({Stroke::Kind::kEllipse, cxd, cyd, rxd, rxd * aspect, colour});
  DrawEllipse(cx, cy, std::lround(rxd), std::lround(rxd * aspect), colour);
}

// Works out one quarter of the outline and mirrors each point into the other three.
void Framebuffer::DrawEllipse(int cx, int cy, long rx, long ry, int colour) {
  auto plot4 = [&](long dx, long dy) {
    Plot(static_cast<int>(cx + dx), static_cast<int>(cy + dy), colour);
    Plot(static_cast<int>(cx - dx), static_cast<int>(cy + dy), colour);
    Plot(static_cast<int>(cx + dx), static_cast<int>(cy - dy), colour);
    Plot(static_cast<int>(cx - dx), static_cast<int>(cy - dy), colour);
  };
  // A flat ellipse is a straight line through the centre: radii 5 and 0 plot from cx - 5 to cx +
  // 5. Two zero radii give a single point.
  if (rx == 0 || ry == 0) {
    for (long d = 0; d <= std::max(rx, ry); ++d) plot4(rx == 0 ? 0 : d, ry == 0 ? 0 : d);
    return;
  }
  // Midpoint ellipse, two regions.
  double a2 = static_cast<double>(rx) * rx, b2 = static_cast<double>(ry) * ry;
  long px = 0, py = ry;
  // d1 is the ellipse equation at the midpoint between the two candidates for the next point.
  // Below zero it lies inside and the row stays; otherwise the row moves one towards the centre. x
  // advances each turn while the curve is flatter than 45 degrees.
  double d1 = b2 - a2 * ry + 0.25 * a2;
  while (b2 * px < a2 * py) {
    plot4(px, py);
    if (d1 < 0) {
      d1 += b2 * (2 * px + 3);
    } else {
      d1 += b2 * (2 * px + 3) + a2 * (-2 * py + 2);
      --py;
    }
    ++px;
  }
  // On the steep part y advances each turn instead, and d2 decides whether x does too. With both
  // radii 2 the two loops plot (0,2), (1,2), then (2,1), (2,0).
  double d2 = b2 * (px + 0.5) * (px + 0.5) + a2 * (py - 1.0) * (py - 1.0) - a2 * b2;
  while (py >= 0) {
    plot4(px, py);
    if (d2 > 0) {
      d2 += a2 * (-2 * py + 3);
    } else {
      d2 += b2 * (2 * px + 2) + a2 * (-2 * py + 3);
      ++px;
    }
    --py;
  }
}

void Framebuffer::Paint(double x, double y, int fillColour, int borderColour) {
  if (width_ == 0 || !std::isfinite(ToScreenX(x)) || !std::isfinite(ToScreenY(y))) return;
  int sx = RoundToPixel(ToScreenX(x)), sy = RoundToPixel(ToScreenY(y));
  lastX_ = sx, lastY_ = sy;
  Changed();
  // The start is kept unrounded for a replay, like a line's ends.
  Record({Stroke::Kind::kPaint, ToScreenX(x), ToScreenY(y), 0, 0, fillColour, borderColour});
  FloodFill(sx, sy, fillColour, borderColour);
}

// Fills run by run with its own stack rather than recursion, so a large area cannot exhaust the
// call stack. Only the border colour and the viewport stop it; other colours are painted over.
void Framebuffer::FloodFill(int sx, int sy, int fillColour, int borderColour) {
  int border = MapColour(borderColour);
  auto inside = [&](int px, int py) {
    return px >= viewX1_ && px <= viewX2_ && py >= viewY1_ && py <= viewY2_;
  };
  if (!inside(sx, sy) || Pixel(sx, sy) == border) return;
  // Filled pixels do not have the border colour as a rule, so without these marks they would look
  // open again and the loop would not end.
  std::vector<bool> done(pixels_.size(), false);
  std::vector<std::pair<int, int>> stack = {{sx, sy}};
  auto open = [&](int px, int py) {
    return inside(px, py) && !done[static_cast<size_t>(py * width_ + px)] &&
           Pixel(px, py) != border;
  };
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    // Another run may have filled this seed since it was pushed.
    if (!open(px, py)) continue;
    int left = px, right = px;
    while (open(left - 1, py)) --left;
    while (open(right + 1, py)) ++right;
    for (int i = left; i <= right; ++i) {
      done[static_cast<size_t>(py * width_ + i)] = true;
      SetPixel(i, py, fillColour);
    }
    // One seed is enough for each open stretch of a neighbouring row: stretches 3 to 5 and 8 to 9
    // push only 3 and 8.
    for (int ny : {py - 1, py + 1}) {
      bool run = false;
      for (int i = left; i <= right; ++i) {
        bool o = open(i, ny);
        if (o && !run) stack.push_back({i, ny});
        run = o;
      }
    }
  }
}

// x and y are the cell's top left pixel. The viewport does not clip characters, because the pixels
// go straight to SetPixel.
void Framebuffer::DrawCharacter(int x, int y, uint8_t ch, int colour, int background) {
  if (redrawn_) {
    DrawScaledCharacter(x, y, ch, colour, background);
    return;
  }
  int cellWidth = width_ / textColumns_, cellHeight = height_ / textRows_;
  Glyph g = Glyph8x8(ch);
  const PixelLayer drawing = layer_;
  layer_ = PixelLayer::kText;
  for (int row = 0; row < cellHeight; ++row) {
    // Stretches the 8 glyph rows over the cell: with a height of 14, row 6 takes glyph row 3 and
    // row 7 glyph row 4.
    uint8_t bits = g[static_cast<size_t>(row * 8 / cellHeight)];
    for (int col = 0; col < cellWidth; ++col) {
      bool on = col < 8 && (bits & (0x80 >> col));
      // Cells wider than 8 pixels leave the extra columns as background, except for these codes,
      // which repeat the glyph's rightmost column.
      if (col >= 8 && ch >= 192 && ch <= 223) on = bits & 0x01;  // line characters join up
      SetPixel(x + col, y + row, on ? colour : background);
    }
  }
  layer_ = drawing;
}

// A character in a larger cell: the glyph scaled by whole factors and centred, so that its
// strokes stay even; line and block characters fill the cell so that they join up.
void Framebuffer::DrawScaledCharacter(int x, int y, uint8_t ch, int colour, int background) {
  const int cellWidth = width_ / textColumns_, cellHeight = height_ / textRows_;
  const Glyph g = Glyph8x8(ch);
  const bool joins = ch >= 176 && ch <= 223;
  const int gx = std::max(1, cellWidth / 8), gy = std::max(1, cellHeight / 8);
  // A cell 20 pixels wide takes a factor of 2 and an offset of 2, so the glyph covers columns 2 to
  // 17.
  const int offsetX = (cellWidth - 8 * gx) / 2, offsetY = (cellHeight - 8 * gy) / 2;
  const PixelLayer drawing = layer_;
  layer_ = PixelLayer::kText;
  for (int row = 0; row < cellHeight; ++row)
    for (int col = 0; col < cellWidth; ++col) {
      int gr = 0, gc = 0;
      if (joins) {
        gr = row * 8 / cellHeight, gc = col * 8 / cellWidth;
      } else {
        gr = (row - offsetY) / gy, gc = (col - offsetX) / gx;
        // The offsets need their own test because integer division rounds towards zero: column 1
        // with offset 2 and factor 2 would give glyph column 0. A row of -1 stands for background.
        if (row < offsetY || col < offsetX || gr > 7 || gc > 7) gr = -1;
      }
      const bool on = gr >= 0 && (g[static_cast<size_t>(gr)] & (0x80 >> gc));
      SetPixel(x + col, y + row, on ? colour : background);
    }
  layer_ = drawing;
}

// Viewport and layer stay in this object between calls, so a caller can draw just the strokes
// added since the last call by passing their first index as `from`. When the source's epoch
// changes, the list has started again and old indexes no longer fit it.
void Framebuffer::DrawStrokes(const std::vector<Stroke>& strokes, size_t from, int sourceWidth,
                              int sourceHeight) {
  if (width_ == 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  const double sx = static_cast<double>(width_) / sourceWidth;
  const double sy = static_cast<double>(height_) / sourceHeight;
  // A point of the mode's picture (pixel centres map onto pixel centres), and the first pixel
  // of the block that a pixel of it covers.
  auto mapX = [&](double x) { return (x + 0.5) * sx - 0.5; };
  // At three times the size 0 maps to 1 and 1 to 4, the middles of the blocks 0 to 2 and 3 to 5.
  auto mapY = [&](double y) { return (y + 0.5) * sy - 0.5; };
  // A block ends where the next one starts, so neighbours leave no gap and never overlap even at
  // uneven scales: from 640 to 1000 pixels, pixel 0 covers 0 and pixel 1 covers 1 and 2.
  auto blockX = [&](int x) {
    return static_cast<int>(static_cast<long>(x) * width_ / sourceWidth);
  };
  auto blockY = [&](int y) {
    return static_cast<int>(static_cast<long>(y) * height_ / sourceHeight);
  };
  auto fillBlock = [&](int x, int y, int colour, bool clip) {
    for (int py = blockY(y); py < blockY(y + 1); ++py)
      for (int px = blockX(x); px < blockX(x + 1); ++px)
        if (!clip || (px >= viewX1_ && px <= viewX2_ && py >= viewY1_ && py <= viewY2_))
          SetPixel(px, py, colour);
  };
  for (size_t i = from; i < strokes.size(); ++i) {
    const Stroke& s = strokes[i];
    switch (s.kind) {
      case Stroke::Kind::kClip:
        viewX1_ = std::clamp(blockX(static_cast<int>(s.x1)), 0, width_ - 1);
        viewY1_ = std::clamp(blockY(static_cast<int>(s.y1)), 0, height_ - 1);
        // The far edge is the pixel before the next block, so the last block is included whole:
        // 639 at three times the size gives 640 * 3 - 1 = 1919.
        viewX2_ = std::clamp(blockX(static_cast<int>(s.x2) + 1) - 1, 0, width_ - 1);
        viewY2_ = std::clamp(blockY(static_cast<int>(s.y2) + 1) - 1, 0, height_ - 1);
        break;
      case Stroke::Kind::kFill: {
        const PixelLayer drawing = layer_;
        layer_ = PixelLayer::kEmpty;
        for (int y = viewY1_; y <= viewY2_; ++y)
          for (int x = viewX1_; x <= viewX2_; ++x) SetPixel(x, y, s.colour);
        layer_ = drawing;
        break;
      }
      case Stroke::Kind::kBorder:
        // Draws one ring after another, moving outwards. With a pen of 3 x 2 the third ring goes
        // on in x while y stays at 2.
        for (int t = 1; t <= std::max(penWidth_, penHeight_); ++t) {
          const int tx = std::min(t, penWidth_), ty = std::min(t, penHeight_);
          for (int x = viewX1_ - tx; x <= viewX2_ + tx; ++x)
            SetPixel(x, viewY1_ - ty, s.colour), SetPixel(x, viewY2_ + ty, s.colour);
          for (int y = viewY1_ - ty; y <= viewY2_ + ty; ++y)
            SetPixel(viewX1_ - tx, y, s.colour), SetPixel(viewX2_ + tx, y, s.colour);
        }
        break;
      case Stroke::Kind::kLine: {
        // Compares the line's length in steps before and after scaling, so that dashes grow with
        // the picture: 100 steps that become 300 give a stretch of 3. It never falls below 1, and
        // a single point uses 1.
        const double steps = std::max(std::abs(std::round(s.x2) - std::round(s.x1)),
                                      std::abs(std::round(s.y2) - std::round(s.y1)));
        const double x1 = mapX(s.x1), y1 = mapY(s.y1), x2 = mapX(s.x2), y2 = mapY(s.y2);
        const double scaled = std::max(std::abs(std::round(x2) - std::round(x1)),
                                       std::abs(std::round(y2) - std::round(y1)));
        DrawLine(x1, y1, x2, y2, s.colour, s.pattern,
                 steps > 0 ? std::max(1.0, scaled / steps) : 1.0);
        break;
      }
      case Stroke::Kind::kEllipse:
        // Radii are lengths, so they are only scaled, without the half pixel shift of a position.
        DrawEllipse(RoundToPixel(mapX(s.x1)), RoundToPixel(mapY(s.y1)), std::lround(s.x2 * sx),
                    std::lround(s.y2 * sy), s.colour);
        break;
      case Stroke::Kind::kPaint:
        FloodFill(RoundToPixel(mapX(s.x1)), RoundToPixel(mapY(s.y1)), s.colour, s.other);
        break;
      case Stroke::Kind::kPoint:
        fillBlock(static_cast<int>(s.x1), static_cast<int>(s.y1), s.colour, true);
        break;
      case Stroke::Kind::kPixel:
        fillBlock(static_cast<int>(s.x1), static_cast<int>(s.y1), s.colour, false);
        break;
      case Stroke::Kind::kText:
        // Text works in cells of the grid, so it needs no mapping; DrawCharacter fits the glyph to
        // this picture's cells.
        Text(static_cast<int>(s.y1), static_cast<int>(s.x1), s.text, s.colour);
        break;
      case Stroke::Kind::kLayer:
        layer_ = static_cast<PixelLayer>(s.other);
        break;
    }
  }
  Changed();
}

// Rows and columns count from 1, and a row off the grid is ignored. Characters left of column 1
// are skipped but still take their place: text starting at column -1 shows its third character in
// column 1.
void Framebuffer::Text(int row, int column, std::string_view cp437, int colour) {
  if (width_ == 0 || row < 1 || row > textRows_) return;
  Record({Stroke::Kind::kText, double(column), double(row), 0, 0, colour, 0, 0xFFFF,
          std::string(cp437)});
  int cellWidth = width_ / textColumns_, cellHeight = height_ / textRows_;
  for (size_t i = 0; i < cp437.size(); ++i) {
    int col = column + static_cast<int>(i);
    if (col < 1) continue;
    if (col > textColumns_) break;
    uint8_t ch = static_cast<uint8_t>(cp437[i]);
    DrawCharacter((col - 1) * cellWidth, (row - 1) * cellHeight, ch, colour, 0);
    textLayer_[static_cast<size_t>((row - 1) * textColumns_ + col - 1)] =
        Cell{ch, static_cast<uint8_t>(MapColour(colour))};
  }
  Changed();
}

// In text mode there is no picture to save, so the result is false and no file is written.
bool Framebuffer::SavePng(const std::string& path) const {
  if (width_ == 0) return false;
  return WritePng(path, width_, height_, pixels_);
}

}  // namespace vt
