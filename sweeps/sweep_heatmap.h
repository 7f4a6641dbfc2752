// The heatmap of a grid over two fields: one cell per pair of values, coloured by the rank
// figure of its test from worst to best, drawn on the 16-colour framebuffer and saved as PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/status.h"
#include "platform/framebuffer.h"

namespace vt {

struct HeatmapGrid {
  std::string figure;  // the rank figure's name
  bool largerIsBetter = true;
  std::string across;  // the first grid's name ("BUY 1 length"): the columns
  std::string down;    // the second grid's: the rows
  std::vector<double> acrossValues;
  std::vector<double> downValues;
  // cells[row × columns + column]; nothing for a test without the figure
  std::vector<std::optional<double>> cells;
};

// The colours from worst to best, and the colour of a cell without a figure.
inline constexpr int kHeatmapColours[] = {4, 12, 6, 14, 10, 2};
inline constexpr int kHeatmapMissing = 8;

// Draws the heatmap on a framebuffer in mode 12 (640 × 480).
void DrawHeatmap(const HeatmapGrid& grid, Framebuffer& picture);
// Draws and writes it as a PNG file (through a temporary file and a rename).
Status WriteHeatmap(const std::string& path, const HeatmapGrid& grid);

}  // namespace vt
