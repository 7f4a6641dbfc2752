// The heatmap of a grid over two fields: one cell per pair of values with the rank figure of its
// test, and those figures as the picture shows them (the cell's place from the worst to the
// best, the values and the figures as texts). The picture itself is drawn by the charts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/status.h"
#include "sweeps/sweep_file.h"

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

// The grid of a sweep that varies two fields of one system over one universe and one time
// frame, so that every test is one cell; its cells empty. Any other sweep is refused, naming
// --heatmap.
Status HeatmapGridOf(const SweepFile& file, HeatmapGrid& grid);
// Puts the figure of a test in the cell of its variant: the second grid's values change
// fastest (columns of the first grid, rows of the second). A variant beyond the grid is left
// out.
void SetHeatmapCell(HeatmapGrid& grid, uint64_t variant, std::optional<double> figure);

// What the heatmap shows of a grid.
struct HeatmapFigures {
  std::string title;                      // "netProfit (larger is better)"
  std::vector<std::string> acrossLabels;  // the values as the sweep file writes them
  std::vector<std::string> downLabels;
  // places[row × columns + column]: from the worst (0) to the best (1) of the cells with a
  // figure, all of them 1 when they have one figure alike; nothing for a cell without one.
  std::vector<std::optional<double>> places;
  // The best and the worst figure as texts; nothing when no cell has one.
  std::optional<std::string> best, worst;
};

HeatmapFigures FiguresOf(const HeatmapGrid& grid);

}  // namespace vt
