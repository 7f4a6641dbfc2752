// make_start_picture: draws the start-up picture of vtstart with the suite's own framebuffer (the
// name in large letters over a weekly price chart with trade markers and volume bars) and
// writes its two halves, vtgv101.grh and vtgv102.grh, into a directory.
//   make_start_picture DIRECTORY [PREVIEW.png]
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/framebuffer.h"
#include "startup/start_picture.h"

namespace {

using vt::Framebuffer;

enum Colour {
  kBlack = 0,
  kBlue = 1,
  kCyan = 3,
  kBrown = 6,
  kWhite = 7,
  kGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kYellow = 14,
  kBrightWhite = 15
};

// A text in the 8 × 8 font, each font pixel drawn as a block of sx × sy pixels.
void BigText(Framebuffer& fb, int x, int y, const std::string& text, int sx, int sy, int gap,
             int colour) {
  for (char ch : text) {
    const vt::Glyph g = vt::Glyph8x8(static_cast<uint8_t>(ch));
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (g[static_cast<size_t>(row)] & (0x80 >> col))
          for (int dy = 0; dy < sy; ++dy)
            for (int dx = 0; dx < sx; ++dx)
              fb.PutPixel(x + col * sx + dx, y + row * sy + dy, colour);
    x += 8 * sx + gap;
  }
}

void Box(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour) {
  fb.Line(x1, y1, x2, y1, colour);
  fb.Line(x2, y1, x2, y2, colour);
  fb.Line(x2, y2, x1, y2, colour);
  fb.Line(x1, y2, x1, y1, colour);
}

// A weekly price series that rises with a few swings, made the same way every time.
struct Week {
  double high, low, close, volume;
};
std::vector<Week> PriceSeries(int weeks) {
  std::vector<Week> series;
  double price = 20;
  for (int w = 0; w < weeks; ++w) {
    const double swing = 0.03 * std::sin(w / 9.0) + 0.02 * std::sin(w / 3.1) * std::cos(w / 5.3);
    const double noise = 0.03 * std::sin(w * 12.9898) * std::cos(w * 4.1414);
    price *= 1.0 + 0.004 + swing + noise;
    const double range = price * (0.04 + 0.05 * std::fabs(std::sin(w * 0.7)));
    series.push_back({price + range * 0.6, price - range * 0.4, price,
                      0.4 + 0.6 * std::fabs(std::sin(w * 0.37) * std::cos(w * 0.11))});
  }
  return series;
}

void DrawChart(Framebuffer& fb) {
  const int left = 40, right = 600, top = 128, priceBottom = 272, volumeTop = 286,
            volumeBottom = 320;
  const std::vector<Week> series = PriceSeries(139);
  double lo = 1e9, hi = 0;
  for (const Week& w : series) lo = std::min(lo, w.low), hi = std::max(hi, w.high);
  const double logLo = std::log10(lo), logHi = std::log10(hi);
  auto yOf = [&](double price) {
    return priceBottom - (std::log10(price) - logLo) / (logHi - logLo) * (priceBottom - top);
  };
  auto xOf = [&](int w) { return left + 8 + 4.0 * w; };

  // Frame, grid lines and the volume panel's base line.
  fb.Line(left, top - 6, left, volumeBottom, kWhite);
  fb.Line(left, priceBottom + 4, right, priceBottom + 4, kWhite);
  fb.Line(left, volumeBottom, right, volumeBottom, kWhite);
  for (int i = 0; i <= 6; ++i) {
    const int y = top + i * (priceBottom - top) / 6;
    fb.Line(left + 1, y, right, y, kGrey, 0x8888);
  }
  for (int w = 26; w < static_cast<int>(series.size()); w += 52) {
    fb.Line(xOf(w), top - 6, xOf(w), volumeBottom, kGrey, 0xCCCC);
  }

  // Weekly bars (high to low with the close to the right) and the volume bars below.
  for (int w = 0; w < static_cast<int>(series.size()); ++w) {
    const Week& week = series[static_cast<size_t>(w)];
    const double x = xOf(w);
    fb.Line(x, yOf(week.high), x, yOf(week.low), kLightCyan);
    fb.Line(x, yOf(week.close), x + 2, yOf(week.close), kBrightWhite);
    const double v = volumeBottom - 1 - week.volume * (volumeBottom - volumeTop);
    fb.Line(x, volumeBottom - 1, x, v, kLightBlue);
  }

  // A ten-week average over the bars.
  double sum = 0, lastX = 0, lastY = 0;
  for (int w = 0; w < static_cast<int>(series.size()); ++w) {
    sum += series[static_cast<size_t>(w)].close;
    if (w >= 10) sum -= series[static_cast<size_t>(w - 10)].close;
    if (w < 9) continue;
    const double x = xOf(w), y = yOf(sum / 10);
    if (w > 9) fb.Line(lastX, lastY, x, y, kYellow);
    lastX = x, lastY = y;
  }

  // Trades: a buy below each swing low, a sale above the following swing high.
  bool holding = false;
  for (int w = 3; w + 3 < static_cast<int>(series.size()); ++w) {
    const auto& s = series;
    const auto at = [&](int k) { return s[static_cast<size_t>(k)].close; };
    const bool low =
        at(w) < at(w - 3) && at(w) < at(w + 3) && at(w) <= at(w - 1) && at(w) <= at(w + 1);
    const bool high =
        at(w) > at(w - 3) && at(w) > at(w + 3) && at(w) >= at(w - 1) && at(w) >= at(w + 1);
    const double x = xOf(w);
    const int xi = static_cast<int>(x);
    if (low && !holding) {
      const int y = static_cast<int>(yOf(s[static_cast<size_t>(w)].low)) + 9;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
          if (dx * dx * 9 + dy * dy * 16 <= 144) fb.PutPixel(xi + dx, y + dy, kLightGreen);
      fb.PutPixel(xi, y - 5, kLightGreen);
      holding = true;
    } else if (high && holding) {
      const int y = static_cast<int>(yOf(s[static_cast<size_t>(w)].high)) - 9;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
          if (dx * dx * 9 + dy * dy * 16 <= 144) fb.PutPixel(xi + dx, y + dy, kLightRed);
      fb.PutPixel(xi, y + 5, kLightRed);
      holding = false;
    }
  }
}

std::vector<uint8_t> DrawPicture() {
  Framebuffer fb;
  fb.SetMode(9);
  // A double frame round the whole picture.
  Box(fb, 3, 3, 636, 346, kCyan);
  Box(fb, 7, 7, 632, 342, kBlue);
  // The name in large letters with a shadow; vtstart prints what the suite is for below it.
  const std::string name = "VANTREL";
  const int sx = 8, sy = 6, gap = 6;
  const int width = static_cast<int>(name.size()) * (8 * sx + gap) - gap;
  const int x = (vt::kPictureWidth - width) / 2;
  BigText(fb, x + 4, 22, name, sx, sy, gap, kBrown);
  BigText(fb, x, 18, name, sx, sy, gap, kYellow);
  DrawChart(fb);
  return fb.Pixels();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: make_start_picture DIRECTORY [PREVIEW.png]\n", stderr);
    return 2;
  }
  const std::vector<uint8_t> picture = DrawPicture();
  const vt::Status status = vt::SaveStartPicture(argv[1], picture);
  if (!status) {
    std::fprintf(stderr, "make_start_picture: %s\n", status.message().c_str());
    return 1;
  }
  std::string error;
  if (argc == 3 && !vt::WritePng(argv[2], vt::kPictureWidth, vt::kPictureHeight, picture, &error)) {
    std::fprintf(stderr, "make_start_picture: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
