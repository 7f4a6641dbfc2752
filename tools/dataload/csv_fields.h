// The typed fields of an import file's rows (columns, numbers, dates, split ratios) and the
// order of its dates, every fault reported with the file and line.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dataload/csv_reader.h"
#include "tools/dataload/import_report.h"

namespace vt::dataload {

// Looks up the named columns; one that is missing or that the header names twice is reported
// and gives false.
bool FindColumns(const CsvTable& table, std::initializer_list<const char*> names,
                 std::vector<int>& columns, ImportReport& report);
// An optional column: -1 when the header lacks it; false (reported) when it names it twice.
bool FindOptionalColumn(const CsvTable& table, const char* name, int& column, ImportReport& report);

// A field that stands for no value: empty, NA, N/A, #N/A, null, NaN or - (case ignored).
bool IsMissing(std::string_view field);
// True when no field of the row but the date holds a value (a day without data).
bool HoldsNoValue(const CsvRow& row, int dateColumn);
// False (reported) when the row has values in fields beyond those the header names: an
// unquoted comma inside a field would otherwise shift or cut what follows it.
bool FitsHeader(const CsvTable& table, const CsvRow& row, ImportReport& report);

bool GetNumber(const CsvTable& table, const CsvRow& row, int column, ImportReport& report,
               double& value);
// A column that may be left out or hold no value: then fallback.
bool GetOptionalNumber(const CsvTable& table, const CsvRow& row, int column, double fallback,
                       ImportReport& report, double& value);
bool GetDate(const CsvTable& table, const CsvRow& row, int column, ImportReport& report, int& day);
// A split ratio: a number ("2", "0.5") or "2:1", "3/2"; no value and 0 mean no split (1).
bool GetSplit(const CsvTable& table, const CsvRow& row, int column, ImportReport& report,
              double& ratio);

// A field as a message quotes it: cut to 40 characters.
std::string Quoted(std::string_view field);

// The rows of a file by date. Rising dates are the order wanted; a file whose dates all fall
// gives its rows newest first. Otherwise each row whose date does not come after the one kept
// before it is reported and marked to be left out.
enum class DateOrder { kRising, kFalling, kBroken };
DateOrder CheckDateOrder(const std::string& fileName, const std::vector<int>& days,
                         const std::vector<int>& lines, std::vector<bool>& leaveOut,
                         ImportReport& report);

// Puts rows (with a `day`, read from the given lines) into rising order of their dates.
template <class Row>
void PutInDateOrder(const std::string& fileName, std::vector<Row>& rows,
                    const std::vector<int>& lines, ImportReport& report) {
  std::vector<int> days;
  days.reserve(rows.size());
  for (const Row& r : rows) days.push_back(r.day);
  std::vector<bool> leaveOut;
  switch (CheckDateOrder(fileName, days, lines, leaveOut, report)) {
    case DateOrder::kRising:
      return;
    case DateOrder::kFalling:
      std::reverse(rows.begin(), rows.end());
      return;
    case DateOrder::kBroken: {
      std::size_t kept = 0;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!leaveOut[i]) rows[kept++] = rows[i];
      }
      rows.resize(kept);
      return;
    }
  }
}

// Counts the rows without any value that a file left out, for one notice.
struct EmptyRows {
  int count = 0;
  int firstLine = 0;
  void Add(int line) {
    if (count++ == 0) firstLine = line;
  }
  void Report(const std::string& fileName, ImportReport& report) const;
};

}  // namespace vt::dataload
