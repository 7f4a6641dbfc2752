/*
 * Places a year's label by scaling its x onto the text columns, then draws the mark's line whether
 * or not the label fits.
 */
#include "charts/year_marks.h"

#include <cmath>
#include <cstdio>

#include "charts/labels.h"

namespace vt::charts {

std::string YearLabel(int year) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", year);
  return text;
}

int YearLabelColumn(const Plot& plot, double x, const YearMarkStyle& style) {
  double width = style.labelRight - style.labelLeft;
  if (width == 0) return 0;
  double column = (x - style.labelLeft + kYearLabelShiftWeeks) * TextColumns(plot.Gfx()) / width;
  // Casting a double that int cannot hold is undefined, so such columns become 0, which
  // DrawYearMark rejects.
  return std::isfinite(column) && std::abs(column) < 1e6 ? static_cast<int>(std::floor(column)) : 0;
}

bool DrawYearMark(const Plot& plot, double x, int year, const YearMarkStyle& style) {
  plot.VerticalLine(x, style.valueFrom, style.valueTo, style.line);
  int column = YearLabelColumn(plot, x, style);
  if (column < 1 || column > style.lastLabelColumn) return false;
  Label(plot.Gfx(), style.labelRow, column, YearLabel(year), style.labelColour);
  return true;
}

bool DrawYearMark(const Plot& plot, double x, int year, const YearMarkStyle& style, int& labelEnd) {
  const int column = YearLabelColumn(plot, x, style);
  YearMarkStyle placed = style;
  // A limit of 0 rejects every column while the line is still drawn. After a label at column 9
  // labelEnd is 13, so the next may begin at 14, leaving one blank.
  if (column <= labelEnd) placed.lastLabelColumn = 0;
  if (!DrawYearMark(plot, x, year, placed)) return false;
  labelEnd = column + static_cast<int>(YearLabel(year).size());
  return true;
}

}  // namespace vt::charts
