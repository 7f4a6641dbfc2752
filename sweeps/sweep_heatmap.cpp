#include "sweeps/sweep_heatmap.h"

#include <algorithm>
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
      out.places.emplace_back(1.0);
    } else {
      const double t = (*c - *low) / (*high - *low);  // 0 lowest .. 1 highest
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
