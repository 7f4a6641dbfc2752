#include "reports/report_page.h"

#include <cmath>

namespace vt {

PageWriter& PageWriter::Line(ReportColour colour) {
  page_.lines.push_back(ReportLine{row_++, colour, {}});
  return *this;
}

PageWriter& PageWriter::At(int column, std::string_view text) {
  if (page_.lines.empty()) Line();
  page_.lines.back().pieces.push_back(ReportPiece{column, std::string(text)});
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
