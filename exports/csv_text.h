// CSV text as the exports write it: a header row, fields quoted only when they hold a comma, a
// quote or a line break, numbers in their plain shortest form.
#pragma once

#include <initializer_list>
#include <string>

namespace vt {

class CsvText {
 public:
  // The header row: the names, then lastColumn when given.
  explicit CsvText(std::initializer_list<const char*> header, const char* lastColumn = nullptr);
  CsvText& Field(const std::string& text);
  CsvText& Number(double x);  // the shortest text that reads back as the same number
  CsvText& Empty() { return Field(""); }
  void EndRow();
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  bool rowStarted_ = false;
};

}  // namespace vt
