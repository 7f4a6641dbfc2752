// libFuzzer target for the CSV reader of dataload: any bytes are split into rows or refused
// with a message, never read past; the number and date parsers take any field, and the rows
// are read as a price file is (columns, typed fields, split ratios, the order of the dates).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dataload/csv_fields.h"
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
      (void)vt::dataload::Quoted(field);
    }
    (void)table.Field(row, date);
    if (row.line < 1) __builtin_trap();
  }

  vt::dataload::ImportReport report;
  std::vector<int> columns;
  int split = -1;
  const bool found = vt::dataload::FindColumns(table, {"date", "close"}, columns, report);
  vt::dataload::FindOptionalColumn(table, "split", split, report);
  if (!found) return 0;
  std::vector<int> days, lines;
  for (const vt::dataload::CsvRow& row : table.rows) {
    if (!vt::dataload::FitsHeader(table, row, report) ||
        vt::dataload::HoldsNoValue(row, columns[0])) {
      continue;
    }
    int day = 0;
    double close = 0, ratio = 0;
    if (!vt::dataload::GetDate(table, row, columns[0], report, day)) continue;
    vt::dataload::GetNumber(table, row, columns[1], report, close);
    vt::dataload::GetSplit(table, row, split, report, ratio);
    days.push_back(day);
    lines.push_back(row.line);
  }
  std::vector<bool> leaveOut;
  if (!days.empty()) vt::dataload::CheckDateOrder("fuzz.csv", days, lines, leaveOut, report);
  return 0;
}
