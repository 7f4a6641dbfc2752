/*
 * Draws a table of places as a 640 by 480 picture: a grid of coloured cells with names,
 * thinned-out labels and a legend. Each place runs from 0 for the worst to 1 for the best and is
 * turned into one of a few colour bands; a cell without a place gets a colour of its own. The
 * margins are fixed, so the cells shrink as rows and columns are added, and the spacing of the
 * labels follows from the cell size.
 */
#include "charts/heatmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vt::charts {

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
// Eight characters take 64 pixels, which with the gap of 4 before the cells still fits into the 72
// of kLeft.
constexpr std::size_t kRowLabelWidth = 8;

void Text(Framebuffer& f, int x, int y, const std::string& text, int colour = kText) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps character codes above 127 from turning negative where char is signed.
    f.DrawCharacter(x + static_cast<int>(i) * kCharWidth, y, static_cast<uint8_t>(text[i]), colour,
                    0);
  }
}

// x2 and y2 lie just outside the rectangle, so neighbours can share an edge value without
// overlapping.
void Fill(Framebuffer& f, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) f.PutPixel(x, y, colour);
  }
}

// Shows every k-th label so that labels of `width` characters do not run into each other in
// cells of `cell` pixels.
int LabelStep(int width, double cell, int charSize) {
  // One character more than the label, as a gap: 3 characters of 8 pixels need 32, so cells of 10
  // pixels show every 4th label.
  const double needed = static_cast<double>(width * charSize + charSize);
  return std::max(1, static_cast<int>(std::ceil(needed / std::max(cell, 1.0))));
}

int BandOf(double place) {
  // A place of exactly 1 would give kBands, one past the last colour; the clamp puts it into the
  // top band.
  return std::clamp(static_cast<int>(place * kBands), 0, kBands - 1);
}

}  // namespace

void DrawHeatmap(const HeatmapChart& chart, Framebuffer& f) {
  f.SetMode(12);
  const int columns = static_cast<int>(chart.columnLabels.size());
  const int rows = static_cast<int>(chart.rowLabels.size());
  Text(f, kLeft, 4, chart.title);
  Text(f, 8, kTop - kCharHeight - 4, "rows: " + chart.rowsName);
  Text(f, kLeft, kHeight - kCharHeight - 4, "columns: " + chart.columnsName);
  // An empty chart keeps its title and names; going on would divide by zero below.
  if (columns == 0 || rows == 0) return;

  const int plotWidth = kWidth - kLeft - kRight;
  const int plotHeight = kHeight - kTop - kBottom;
  const double cellWidth = static_cast<double>(plotWidth) / columns;
  const double cellHeight = static_cast<double>(plotHeight) / rows;
  const bool lines = cellWidth >= 4 && cellHeight >= 4;  // black lines between cells
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r * columns + c);
      // Places are stored row by row. A list that is too short leaves the remaining cells missing.
      const std::optional<double> place =
          cell < chart.places.size() ? chart.places[cell] : std::nullopt;
      const int colour = place ? kHeatmapColours[BandOf(*place)] : kHeatmapMissing;
      // Both edges are computed from the index, so rounding leaves no gaps: with 5 columns of 86.4
      // pixels the first ends at 158, where the second starts.
      const int x1 = kLeft + static_cast<int>(c * cellWidth);
      const int x2 = kLeft + static_cast<int>((c + 1) * cellWidth) - (lines ? 1 : 0);
      const int y1 = kTop + static_cast<int>(r * cellHeight);
      const int y2 = kTop + static_cast<int>((r + 1) * cellHeight) - (lines ? 1 : 0);
      // With more than 432 columns a cell can round to no width, so each gets at least one pixel.
      Fill(f, x1, y1, std::max(x2, x1 + 1), std::max(y2, y1 + 1), colour);
    }
  }

  // The values of the columns below the cells and of the rows to their left.
  int widest = 1;
  for (const std::string& label : chart.columnLabels)
    widest = std::max(widest, static_cast<int>(label.size()));
  const int acrossStep = LabelStep(widest, cellWidth, kCharWidth);
  for (int c = 0; c < columns; c += acrossStep) {
    const std::string& label = chart.columnLabels[static_cast<std::size_t>(c)];
    const int centre = kLeft + static_cast<int>((c + 0.5) * cellWidth);
    Text(f, centre - static_cast<int>(label.size()) * kCharWidth / 2, kTop + plotHeight + 4, label);
  }
  // Row labels are stacked, so their height of one character counts, not their length.
  const int downStep = LabelStep(1, cellHeight, kCharHeight);
  for (int r = 0; r < rows; r += downStep) {
    const std::string label =
        chart.rowLabels[static_cast<std::size_t>(r)].substr(0, kRowLabelWidth);
    const int centre = kTop + static_cast<int>((r + 0.5) * cellHeight);
    Text(f, kLeft - 4 - static_cast<int>(label.size()) * kCharWidth, centre - kCharHeight / 2,
         label);
  }

  // The legend: the bands from best (top) to worst, with the figures at both ends.
  const int legendX = kWidth - kRight + 16;
  // Two bands more than there are colours leave room for "best" above and "worst" below.
  const int bandHeight = plotHeight / (kBands + 2);
  for (int b = 0; b < kBands; ++b) {
    const int y = kTop + (b + 1) * bandHeight;
    Fill(f, legendX, y, legendX + 24, y + bandHeight - 1, kHeatmapColours[kBands - 1 - b]);
  }
  if (chart.legend) {
    Text(f, legendX, kTop, "best");
    Text(f, legendX + 32, kTop + bandHeight, chart.legend->best);
    Text(f, legendX + 32, kTop + kBands * bandHeight, chart.legend->worst);
    Text(f, legendX, kTop + (kBands + 1) * bandHeight + 4, "worst");
  }
  const int missingY = kTop + plotHeight - kCharHeight;
  Fill(f, legendX, missingY, legendX + 24, missingY + kCharHeight - 2, kHeatmapMissing);
  Text(f, legendX + 32, missingY, "none");
}

}  // namespace vt::charts
