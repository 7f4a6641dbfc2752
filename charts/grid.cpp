/*
 * Draws axes and horizontal grid lines from data values, leaving their placing to the plot's
 * scale. The text row of a grid line is worked out even when it has no label, so the result
 * matches the values one to one.
 */
#include "charts/grid.h"

#include "charts/labels.h"

namespace vt::charts {

void DrawAxes(const Plot& plot, const Axes& axes, Stroke stroke) {
  plot.VerticalLine(axes.x, axes.valueFrom, axes.valueTo, stroke);
  plot.HorizontalLine(axes.value, axes.xFrom, axes.xTo, stroke);
}

std::vector<int> DrawHorizontalGrid(const Plot& plot, const std::vector<double>& values, double x1,
                                    double x2, Stroke stroke, const GridLabels& labels) {
  std::vector<int> rows;
  for (double value : values) {
    plot.HorizontalLine(value, x1, x2, stroke);
    int row = plot.TextRow(value);
    rows.push_back(row);
    // An empty std::function tests false, so the default GridLabels draw bare lines.
    if (labels.text) Label(plot.Gfx(), row, labels.column, labels.text(value), labels.colour);
  }
  return rows;
}

}  // namespace vt::charts
