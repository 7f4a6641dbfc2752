/*
 * Turns the figures of a two-grid sweep into a table of cells, and that table into labels and
 * relative places for drawing. HeatmapGridOf comes first, since it sizes the cells that
 * SetHeatmapCell then fills one test at a time, in whatever order the tests arrive. FiguresOf
 * reads the filled grid without changing it.
 */
#include "sweeps/sweep_heatmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "sweeps/sweep_variants.h"

namespace vt {

namespace {

std::string Label(double value) {
  return GridNumber(value).dump();
}

std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

Status HeatmapGridOf(const SweepFile& file, HeatmapGrid& grid) {
  // Checked before the first assignment, so a refused sweep leaves the caller's grid as it was.
  if (file.systems.size() != 1 || file.grids.size() != 2 || file.universes.size() != 1 ||
      file.timeframes.size() != 1) {
    return Status::Error(
        "--heatmap: the sweep must vary two fields of one system over one "
        "universe and one time frame");
  }
  grid.figure = file.rank.key;
  grid.largerIsBetter = file.rank.largerIsBetter;
  grid.across = file.grids[0].name;
  grid.acrossValues = file.grids[0].values;
  grid.down = file.grids[1].name;
  grid.downValues = file.grids[1].values;
  grid.cells.assign(grid.acrossValues.size() * grid.downValues.size(), std::nullopt);
  return Status::Ok();
}

// The variant counts from 0. With 4 columns and 3 rows, variant 7 falls in column 7 / 3 = 2 and
// row 7 % 3 = 1, which is cells[1 × 4 + 2].
void SetHeatmapCell(HeatmapGrid& grid, uint64_t variant, std::optional<double> figure) {
  const std::size_t columns = grid.acrossValues.size();
  const std::size_t rows = grid.downValues.size();
  // Guards the division and remainder below against an empty second grid.
  if (rows == 0) return;
  const uint64_t column = variant / rows;
  const uint64_t row = variant % rows;
  if (column < columns) grid.cells[row * columns + column] = figure;
}

HeatmapFigures FiguresOf(const HeatmapGrid& grid) {
  HeatmapFigures out;
  out.title = grid.figure + (grid.largerIsBetter ? " (larger is better)" : " (smaller is better)");
  for (double v : grid.acrossValues) out.acrossLabels.push_back(Label(v));
  for (double v : grid.downValues) out.downLabels.push_back(Label(v));

  // Worst and best figure of the cells that have one.
  std::optional<double> low, high;
  for (const std::optional<double>& c : grid.cells) {
    if (!c) continue;
    low = low ? std::min(*low, *c) : *c;
    high = high ? std::max(*high, *c) : *c;
  }
  out.places.reserve(grid.cells.size());
  for (const std::optional<double>& c : grid.cells) {
    if (!c) {
      out.places.emplace_back();
    } else if (*high == *low) {
      // Equal extremes would make the scaling below divide zero by zero.
      out.places.emplace_back(1.0);
    } else {
      const double t = (*c - *low) / (*high - *low);  // 0 lowest .. 1 highest
      // With figures 10, 20 and 40, the 20 has t = 1/3; when smaller is better its place becomes
      // 2/3.
      out.places.emplace_back(grid.largerIsBetter ? t : 1 - t);
    }
  }
  if (low) {
    out.best = Figure(grid.largerIsBetter ? *high : *low);
    out.worst = Figure(grid.largerIsBetter ? *low : *high);
  }
  return out;
}

}  // namespace vt
