#include "sweeps/sweep_heatmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sweeps/sweep_variants.h"

namespace vt {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCharWidth = 8;
constexpr int kCharHeight = 16;
constexpr int kLeft = 72;    // room for the row values
constexpr int kTop = 40;     // the title and the rows' name
constexpr int kRight = 136;  // the legend
constexpr int kBottom = 56;  // the column values and the columns' name
constexpr int kText = 15;    // white on black
constexpr int kBands = static_cast<int>(std::size(kHeatmapColours));

void Text(Framebuffer& f, int x, int y, const std::string& text, int colour = kText) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    f.DrawCharacter(x + static_cast<int>(i) * kCharWidth, y, static_cast<uint8_t>(text[i]), colour,
                    0);
  }
}

void Fill(Framebuffer& f, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) f.PutPixel(x, y, colour);
  }
}

std::string Label(double value) {
  return GridNumber(value).dump();
}

std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// Shows every k-th label so that labels of `width` characters do not run into each other in
// cells of `cell` pixels.
int LabelStep(int width, double cell, int charSize) {
  const double needed = static_cast<double>(width * charSize + charSize);
  return std::max(1, static_cast<int>(std::ceil(needed / std::max(cell, 1.0))));
}

}  // namespace

void DrawHeatmap(const HeatmapGrid& grid, Framebuffer& f) {
  f.SetMode(12);
  const int columns = static_cast<int>(grid.acrossValues.size());
  const int rows = static_cast<int>(grid.downValues.size());
  Text(f, kLeft, 4,
       grid.figure + (grid.largerIsBetter ? " (larger is better)" : " (smaller is better)"));
  Text(f, 8, kTop - kCharHeight - 4, "rows: " + grid.down);
  Text(f, kLeft, kHeight - kCharHeight - 4, "columns: " + grid.across);
  if (columns == 0 || rows == 0) return;

  // Worst and best figure of the cells that have one.
  std::optional<double> low, high;
  for (const std::optional<double>& c : grid.cells) {
    if (!c) continue;
    low = low ? std::min(*low, *c) : *c;
    high = high ? std::max(*high, *c) : *c;
  }
  const auto band = [&](double v) {
    if (!low || *high == *low) return kBands - 1;
    double t = (v - *low) / (*high - *low);  // 0 lowest .. 1 highest
    if (!grid.largerIsBetter) t = 1 - t;
    return std::clamp(static_cast<int>(t * kBands), 0, kBands - 1);
  };

  const int plotWidth = kWidth - kLeft - kRight;
  const int plotHeight = kHeight - kTop - kBottom;
  const double cellWidth = static_cast<double>(plotWidth) / columns;
  const double cellHeight = static_cast<double>(plotHeight) / rows;
  const bool lines = cellWidth >= 4 && cellHeight >= 4;  // black lines between cells
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::optional<double>& v = grid.cells[static_cast<std::size_t>(r * columns + c)];
      const int colour = v ? kHeatmapColours[band(*v)] : kHeatmapMissing;
      const int x1 = kLeft + static_cast<int>(c * cellWidth);
      const int x2 = kLeft + static_cast<int>((c + 1) * cellWidth) - (lines ? 1 : 0);
      const int y1 = kTop + static_cast<int>(r * cellHeight);
      const int y2 = kTop + static_cast<int>((r + 1) * cellHeight) - (lines ? 1 : 0);
      Fill(f, x1, y1, std::max(x2, x1 + 1), std::max(y2, y1 + 1), colour);
    }
  }

  // The values of the columns below the cells and of the rows to their left.
  int widest = 1;
  for (double v : grid.acrossValues) widest = std::max(widest, static_cast<int>(Label(v).size()));
  const int acrossStep = LabelStep(widest, cellWidth, kCharWidth);
  for (int c = 0; c < columns; c += acrossStep) {
    const std::string label = Label(grid.acrossValues[static_cast<std::size_t>(c)]);
    const int centre = kLeft + static_cast<int>((c + 0.5) * cellWidth);
    Text(f, centre - static_cast<int>(label.size()) * kCharWidth / 2, kTop + plotHeight + 4, label);
  }
  const int downStep = LabelStep(1, cellHeight, kCharHeight);
  for (int r = 0; r < rows; r += downStep) {
    const std::string label = Label(grid.downValues[static_cast<std::size_t>(r)]).substr(0, 8);
    const int centre = kTop + static_cast<int>((r + 0.5) * cellHeight);
    Text(f, kLeft - 4 - static_cast<int>(label.size()) * kCharWidth, centre - kCharHeight / 2,
         label);
  }

  // The legend: the bands from best (top) to worst, with the figures at both ends.
  const int legendX = kWidth - kRight + 16;
  const int bandHeight = plotHeight / (kBands + 2);
  for (int b = 0; b < kBands; ++b) {
    const int y = kTop + (b + 1) * bandHeight;
    Fill(f, legendX, y, legendX + 24, y + bandHeight - 1, kHeatmapColours[kBands - 1 - b]);
  }
  if (low) {
    const double best = grid.largerIsBetter ? *high : *low;
    const double worst = grid.largerIsBetter ? *low : *high;
    Text(f, legendX, kTop, "best");
    Text(f, legendX + 32, kTop + bandHeight, Figure(best));
    Text(f, legendX + 32, kTop + kBands * bandHeight, Figure(worst));
    Text(f, legendX, kTop + (kBands + 1) * bandHeight + 4, "worst");
  }
  const int missingY = kTop + plotHeight - kCharHeight;
  Fill(f, legendX, missingY, legendX + 24, missingY + kCharHeight - 2, kHeatmapMissing);
  Text(f, legendX + 32, missingY, "none");
}

Status WriteHeatmap(const std::string& path, const HeatmapGrid& grid) {
  Framebuffer f;
  DrawHeatmap(grid, f);
  std::string error;
  if (!WritePng(path, f.Width(), f.Height(), f.Pixels(), &error)) {
    return Status::Error(path + ": " + error);
  }
  return Status::Ok();
}

}  // namespace vt
