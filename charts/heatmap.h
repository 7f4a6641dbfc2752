// A heat map: a grid of cells, each in the colour of its band from the worst to the best, the
// values of the columns below the cells, those of the rows to their left, and a legend of the
// bands with the figures at both ends. Drawn pixel by pixel on a framebuffer in mode 12
// (640 × 480), the picture that is saved as PNG.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace vt::charts {

struct HeatmapChart {
  std::string title;
  std::string rowsName;  // shown as "rows: NAME" above the row labels
  std::string columnsName;
  std::vector<std::string> columnLabels;  // one a column, left to right
  std::vector<std::string> rowLabels;     // one a row, top to bottom (8 characters shown)
  // places[row × columns + column]: the cell's place from the worst (0) to the best (1);
  // nothing for a cell without a figure.
  std::vector<std::optional<double>> places;
  // The figures at the best and the worst end of the legend; nothing when no cell has one.
  struct Ends {
    std::string best, worst;
  };
  std::optional<Ends> legend;
};

// The colours of the bands from the worst to the best, and the colour of a cell without a
// figure.
inline constexpr int kHeatmapColours[] = {4, 12, 6, 14, 10, 2};
inline constexpr int kHeatmapMissing = 8;

void DrawHeatmap(const HeatmapChart& chart, Framebuffer& picture);

}  // namespace vt::charts
