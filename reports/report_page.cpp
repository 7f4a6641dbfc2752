#include "reports/report_page.h"

#include <algorithm>
#include <cmath>

namespace vt {

PageWriter& PageWriter::Line(ReportColour colour) {
  page_.lines.push_back(ReportLine{row_++, colour, {}});
  return *this;
}

namespace {

// The column after the last character other than a blank already on the line (1 when none).
int FirstFreeColumn(const ReportLine& line) {
  int free = 1;
  for (const ReportPiece& piece : line.pieces) {
    const std::size_t last = piece.text.find_last_not_of(' ');
    if (last != std::string::npos) free = std::max(free, piece.column + static_cast<int>(last) + 1);
  }
  return free;
}

}  // namespace

PageWriter& PageWriter::At(int column, std::string_view text) {
  if (page_.lines.empty()) Line();
  ReportLine& line = page_.lines.back();
  // A figure too wide for its picture would lose its last digits at the right edge of the page:
  // it moves left, without its leading blanks, until it ends in the last column of the report
  // area, but keeps a blank after the text before it (then it may take the frame column).
  if (column + static_cast<int>(text.size()) - 1 > kLastReportColumn) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::string_view figure = text.substr(first == std::string_view::npos ? 0 : first);
    const int fits = kLastReportColumn + 1 - static_cast<int>(figure.size());
    const int start = std::max(fits, FirstFreeColumn(line) + 1);
    if (start < column + static_cast<int>(text.size() - figure.size())) {
      column = start;
      text = figure;
    }
  }
  line.pieces.push_back(ReportPiece{column, std::string(text)});
  return *this;
}

PageWriter& PageWriter::Skip(int rows) {
  row_ += rows;
  return *this;
}

std::string PaperLine(const ReportLine& line) {
  std::string out;
  for (const ReportPiece& piece : line.pieces) {
    // A piece that would start left of what is already written follows it directly.
    const auto column = static_cast<std::size_t>(piece.column > 1 ? piece.column - 1 : 0);
    if (out.size() < column) out.append(column - out.size(), ' ');
    for (char c : piece.text) out += c == kListSeparator ? '|' : c;
  }
  return out;
}

std::string CentredInWidth(std::string_view text, int width) {
  const int before = static_cast<int>(std::nearbyint(width / 2.0 - text.size() / 2.0));
  std::string out(before > 0 ? static_cast<std::size_t>(before) : 0, ' ');
  out += text;
  if (static_cast<int>(out.size()) < width) out.append(width - out.size(), ' ');
  return out;
}

}  // namespace vt
