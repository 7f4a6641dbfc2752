// One page of a paged report as a value: lines placed by row and column, each in one of the
// report colours. The same page is drawn on the screen (each piece at its row and column) and
// sent to the printer (each line from column 1, the pieces in the same columns, blank lines
// where the screen leaves rows empty), so the two can never drift apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The colour pairs of report lines (taken from the configuration when drawn).
enum class ReportColour {
  kText,             // the report area: bannerFg on bannerBg
  kColumnHeader,     // textFg on textBg
  kYearBand,         // statusFg on highlightBg
  kStockListHeader,  // bannerBg on highlightBg
};

struct ReportPiece {
  int column = 1;
  std::string text;  // code page 437
};

struct ReportLine {
  int row = 3;
  ReportColour colour = ReportColour::kText;
  std::vector<ReportPiece> pieces;
};

struct ReportPage {
  std::vector<ReportLine> lines;
};

// The last column of the report area on the screen (column 80 is the frame's).
inline constexpr int kLastReportColumn = 79;

// Writes a page from its first row down, one line a row.
class PageWriter {
 public:
  explicit PageWriter(int firstRow = 3) : row_(firstRow) {}
  // A line on the next row; pieces are added to it with At. A piece that would run past the
  // report area (a figure too wide for its picture) is moved left as far as the line allows.
  PageWriter& Line(ReportColour colour = ReportColour::kText);
  PageWriter& At(int column, std::string_view text);
  // Leaves rows empty before the next line.
  PageWriter& Skip(int rows = 1);
  int NextRow() const { return row_; }
  ReportPage Take() { return std::move(page_); }

 private:
  ReportPage page_;
  int row_;
};

// The separator between columns of a list: │ on the screen, | on paper.
inline constexpr char kListSeparator = '\xB3';

// The bytes of one report line on paper, without its line end: the pieces in their columns
// from column 1, the separator written as "|".
std::string PaperLine(const ReportLine& line);

// Centred in a field of the given width: blanks before the text to centre it (rounded to the
// nearest column, a half to the even one), blanks after it up to the width.
std::string CentredInWidth(std::string_view text, int width);

}  // namespace vt
