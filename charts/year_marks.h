// Year marks: a dotted vertical line where a calendar year begins, and the year's label in four
// digits on a text row under the chart, set half a year to the right of the line so that it
// stands in the middle of its year.
#pragma once

#include <string>

#include "charts/plot.h"

namespace vt::charts {

// How far right of its mark a year's label is placed, in weeks.
inline constexpr double kYearLabelShiftWeeks = 26;

struct YearMarkStyle {
  Stroke line{15, kOneDotInSixteen};
  double valueFrom = 0, valueTo = 0;  // the line spans these values of the plot's scale
  int labelRow = 25;
  int labelColour = 15;
  // The stretch of x laid across the text columns for placing labels: a label begins at the
  // column that its x (the mark's, plus the shift) reaches across that stretch, rounded down.
  double labelLeft = 0, labelRight = 1;
  // The last column at which a label may begin; labels further right are left out.
  int lastLabelColumn = 77;
};

// The label of a four-digit year ("1999", "2000").
std::string YearLabel(int year);
// The text column of a year mark's label (before it is checked against lastLabelColumn).
int YearLabelColumn(const Plot& plot, double x, const YearMarkStyle& style);
// Draws the line and, when it fits, the label. Returns whether the label was drawn.
bool DrawYearMark(const Plot& plot, double x, int year, const YearMarkStyle& style);
// The same for marks drawn left to right along one row: labelEnd is the column just after the
// last label drawn (0 before the first). A year can take fewer columns than its four digits and
// a blank, so a label that would begin at or before labelEnd is left out (its line is drawn all
// the same); a label drawn moves labelEnd past itself.
bool DrawYearMark(const Plot& plot, double x, int year, const YearMarkStyle& style, int& labelEnd);

}  // namespace vt::charts
