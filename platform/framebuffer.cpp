#include "platform/framebuffer.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"

namespace vt {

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
  Changed();
  if (onModeChange_) onModeChange_(mode_);
}

bool Framebuffer::ModeAvailable(int mode) const {
  if (mode == 0) return true;
  const GraphicsModeInfo* info = FindGraphicsMode(mode);
  return info && (!fits_ || fits_(*info));
}

int Framebuffer::MapColour(int colour) const {
  colour &= 0x0F;
  if (colourCount_ == 2 && colour != 0) return 15;  // two-colour modes: off or on
  return colour;
}

void Framebuffer::SetViewport(int x1, int y1, int x2, int y2, int fillColour, int borderColour) {
  if (width_ == 0) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  viewX1_ = std::clamp(x1, 0, width_ - 1);
  viewX2_ = std::clamp(x2, 0, width_ - 1);
  viewY1_ = std::clamp(y1, 0, height_ - 1);
  viewY2_ = std::clamp(y2, 0, height_ - 1);
  if (fillColour >= 0) {
    const PixelLayer drawing = layer_;
    layer_ = PixelLayer::kEmpty;  // a fill is background
    for (int y = viewY1_; y <= viewY2_; ++y)
      for (int x = viewX1_; x <= viewX2_; ++x) PutPixel(x, y, fillColour);
    layer_ = drawing;
    ClearTextLayer(viewX1_, viewY1_, viewX2_, viewY2_);
  }
  if (borderColour >= 0) {  // the border lies just outside the viewport
    for (int x = viewX1_ - 1; x <= viewX2_ + 1; ++x)
      PutPixel(x, viewY1_ - 1, borderColour), PutPixel(x, viewY2_ + 1, borderColour);
    for (int y = viewY1_ - 1; y <= viewY2_ + 1; ++y)
      PutPixel(viewX1_ - 1, y, borderColour), PutPixel(viewX2_ + 1, y, borderColour);
  }
  lastX_ = (viewX1_ + viewX2_) / 2;
  lastY_ = (viewY1_ + viewY2_) / 2;
  if (fillColour >= 0 || borderColour >= 0) Changed();
}

// Text drawn into cells whose middle lies in the area is gone with the pixels it was made of.
void Framebuffer::ClearTextLayer(int x1, int y1, int x2, int y2) {
  int cellWidth = width_ / textColumns_, cellHeight = height_ / textRows_;
  for (int r = 0; r < textRows_; ++r)
    for (int c = 0; c < textColumns_; ++c) {
      int x = c * cellWidth + cellWidth / 2, y = r * cellHeight + cellHeight / 2;
      if (x >= x1 && x <= x2 && y >= y1 && y <= y2)
        textLayer_[static_cast<size_t>(r * textColumns_ + c)] = Cell{0, 0x00};
    }
}

void Framebuffer::ResetViewport() {
  viewX1_ = 0, viewY1_ = 0, viewX2_ = width_ - 1, viewY2_ = height_ - 1;
}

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

double Framebuffer::ToScreenX(double x) const {
  if (!windowSet_) return viewX1_ + x;
  return viewX1_ + (x - winX1_) * (viewX2_ - viewX1_) / (winX2_ - winX1_);
}

double Framebuffer::ToScreenY(double y) const {
  if (!windowSet_) return viewY1_ + y;
  return viewY1_ + (winY2_ - y) * (viewY2_ - viewY1_) / (winY2_ - winY1_);
}

namespace {
int RoundToPixel(double v) {
  return static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8)));
}
}  // namespace

int Framebuffer::PixelX(double x) const {
  return RoundToPixel(ToScreenX(x)) - viewX1_;
}
int Framebuffer::PixelY(double y) const {
  return RoundToPixel(ToScreenY(y)) - viewY1_;
}

void Framebuffer::PutPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const auto at = static_cast<size_t>(y * width_ + x);
  pixels_[at] = static_cast<uint8_t>(MapColour(colour));
  layers_[at] = static_cast<uint8_t>(pixels_[at] == 0 ? PixelLayer::kEmpty : layer_);
}

PixelLayer Framebuffer::LayerAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return PixelLayer::kEmpty;
  return static_cast<PixelLayer>(layers_[static_cast<size_t>(y * width_ + x)]);
}

void Framebuffer::Plot(int x, int y, int colour) {
  if (x < viewX1_ || x > viewX2_ || y < viewY1_ || y > viewY2_) return;
  PutPixel(x, y, colour);
}

int Framebuffer::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y * width_ + x)];
}

void Framebuffer::PSet(double x, double y, int colour) {
  if (width_ == 0 || !std::isfinite(x) || !std::isfinite(y)) return;
  lastX_ = RoundToPixel(ToScreenX(x));
  lastY_ = RoundToPixel(ToScreenY(y));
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
  // Clip the segment to the viewport (Liang-Barsky) so far-away end points cost nothing.
  double t0 = 0, t1 = 1, dx = sx2 - sx1, dy = sy2 - sy1;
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
  double left = viewX1_ - 0.5, right = viewX2_ + 0.5, top = viewY1_ - 0.5, bottom = viewY2_ + 0.5;
  if (!clip(-dx, sx1 - left) || !clip(dx, right - sx1) || !clip(-dy, sy1 - top) ||
      !clip(dy, bottom - sy1)) {
    Changed();
    return;
  }
  int ax = RoundToPixel(sx1 + t0 * dx), ay = RoundToPixel(sy1 + t0 * dy);
  int bx = RoundToPixel(sx1 + t1 * dx), by = RoundToPixel(sy1 + t1 * dy);
  int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
  int ddx = std::abs(bx - ax), ddy = -std::abs(by - ay), err = ddx + ddy;
  for (int i = 0;; ++i) {
    if (pattern & (0x8000 >> (i % 16))) Plot(ax, ay, colour);
    if (ax == bx && ay == by) break;
    int e2 = 2 * err;
    if (e2 >= ddy) err += ddy, ax += stepX;
    if (e2 <= ddx) err += ddx, ay += stepY;
  }
  Changed();
}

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
  if (rxd > 4.0 * (width_ + height_)) return;  // nothing of it can be on the screen
  long rx = std::lround(rxd), ry = std::lround(rxd * aspect);
  auto plot4 = [&](long dx, long dy) {
    Plot(static_cast<int>(cx + dx), static_cast<int>(cy + dy), colour);
    Plot(static_cast<int>(cx - dx), static_cast<int>(cy + dy), colour);
    Plot(static_cast<int>(cx + dx), static_cast<int>(cy - dy), colour);
    Plot(static_cast<int>(cx - dx), static_cast<int>(cy - dy), colour);
  };
  if (rx == 0 || ry == 0) {
    for (long d = 0; d <= std::max(rx, ry); ++d) plot4(rx == 0 ? 0 : d, ry == 0 ? 0 : d);
    return;
  }
  // Midpoint ellipse, two regions.
  double a2 = static_cast<double>(rx) * rx, b2 = static_cast<double>(ry) * ry;
  long px = 0, py = ry;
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
  int border = MapColour(borderColour);
  auto inside = [&](int px, int py) {
    return px >= viewX1_ && px <= viewX2_ && py >= viewY1_ && py <= viewY2_;
  };
  if (!inside(sx, sy) || Pixel(sx, sy) == border) return;
  std::vector<bool> done(pixels_.size(), false);
  std::vector<std::pair<int, int>> stack = {{sx, sy}};
  auto open = [&](int px, int py) {
    return inside(px, py) && !done[static_cast<size_t>(py * width_ + px)] &&
           Pixel(px, py) != border;
  };
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    if (!open(px, py)) continue;
    int left = px, right = px;
    while (open(left - 1, py)) --left;
    while (open(right + 1, py)) ++right;
    for (int i = left; i <= right; ++i) {
      done[static_cast<size_t>(py * width_ + i)] = true;
      PutPixel(i, py, fillColour);
    }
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

void Framebuffer::DrawCharacter(int x, int y, uint8_t ch, int colour, int background) {
  int cellWidth = width_ / textColumns_, cellHeight = height_ / textRows_;
  Glyph g = Glyph8x8(ch);
  const PixelLayer drawing = layer_;
  layer_ = PixelLayer::kText;
  for (int row = 0; row < cellHeight; ++row) {
    uint8_t bits = g[static_cast<size_t>(row * 8 / cellHeight)];
    for (int col = 0; col < cellWidth; ++col) {
      bool on = col < 8 && (bits & (0x80 >> col));
      if (col >= 8 && ch >= 192 && ch <= 223) on = bits & 0x01;  // line characters join up
      PutPixel(x + col, y + row, on ? colour : background);
    }
  }
  layer_ = drawing;
}

void Framebuffer::Text(int row, int column, std::string_view cp437, int colour) {
  if (width_ == 0 || row < 1 || row > textRows_) return;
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

bool Framebuffer::SavePng(const std::string& path) const {
  if (width_ == 0) return false;
  return WritePng(path, width_, height_, pixels_);
}

}  // namespace vt
