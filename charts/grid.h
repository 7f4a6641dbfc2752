// Axes and grid lines with their labels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "charts/plot.h"

namespace vt::charts {

// A vertical axis at x from one value to another and a horizontal axis at a value from one x
// to another.
struct Axes {
  double x, valueFrom, valueTo;
  double value, xFrom, xTo;
};
void DrawAxes(const Plot& plot, const Axes& axes, Stroke stroke);

// How grid lines are labelled: the text (code page 437) for a line's value, at a text column,
// on the text row on which the line lies.
struct GridLabels {
  int column = 2;
  int colour = 7;
  std::function<std::string(double value)> text;
};

// Horizontal grid lines at the values (evenly spaced ones: Scale::Steps), from x1 to x2, each
// labelled when labels has a text. Returns the text row of each line, in the order of the
// values.
std::vector<int> DrawHorizontalGrid(const Plot& plot, const std::vector<double>& values, double x1,
                                    double x2, Stroke stroke, const GridLabels& labels = {});

}  // namespace vt::charts
