// libFuzzer target for the CSV reader of dataload: any bytes are split into rows or refused
// with a message, never read past; the number and date parsers take any field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/dataload/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vt::dataload::CsvTable table;
  if (!vt::dataload::ParseCsv(text, "fuzz.csv", table)) return 0;
  const int date = table.Column("date");
  for (const vt::dataload::CsvRow& row : table.rows) {
    for (std::string_view field : row.fields) {
      double value = 0;
      int day = 0;
      vt::dataload::ParseNumber(field, value);
      vt::dataload::ParseIsoDate(field, day);
    }
    (void)table.Field(row, date);
    if (row.line < 1) __builtin_trap();
  }
  return 0;
}
