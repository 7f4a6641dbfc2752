/*
 * Builds CSV text in one growing string; a flag tells whether the current row already has a field
 * and so needs a comma first.
 */
#include "exports/csv_text.h"

#include "analysis/numbers.h"

namespace vt {

CsvText::CsvText(std::initializer_list<const char*> header, const char* lastColumn) {
  for (const char* name : header) Field(name);
  if (lastColumn != nullptr) Field(lastColumn);
  EndRow();
}

CsvText& CsvText::Field(const std::string& text) {
  if (rowStarted_) text_ += ',';
  rowStarted_ = true;
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    text_ += text;
    return *this;
  }
  text_ += '"';
  for (char c : text) {
    // Quotes inside a quoted field are doubled: a"b becomes "a""b".
    if (c == '"') text_ += '"';
    text_ += c;
  }
  text_ += '"';
  return *this;
}

CsvText& CsvText::Number(double x) {
  return Field(PlainNumber(x));
}

void CsvText::EndRow() {
  text_ += '\n';
  rowStarted_ = false;
}

}  // namespace vt
