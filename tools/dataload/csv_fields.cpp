/*
 * Turns the text fields of a parsed CsvTable into column indexes, numbers, day numbers and split
 * ratios, and judges the order of a file's dates. The column searches yield the indexes that the
 * getters take, with -1 for an absent optional column. A rejected field or header goes to the
 * ImportReport and the function returns false, so the caller decides whether to go on with other
 * rows. CheckDateOrder only classifies the dates and marks rows; PutInDateOrder then reverses or
 * removes them.
 */
#include "tools/dataload/csv_fields.h"

#include "tools/dataload/calendar_days.h"

namespace vt::dataload {

namespace {

std::string Where(const std::string& fileName, int line) {
  return fileName + ":" + std::to_string(line) + ": ";
}

// A header of one field that holds semicolons or tabs: a file of another separator.
bool ReportOtherSeparator(const CsvTable& table, ImportReport& report) {
  // A file split at the wrong character arrives as a single header field, since the reader splits
  // at commas only.
  if (table.header.size() != 1) return false;
  const std::string& only = table.header[0];
  const char* separator = only.find(';') != std::string::npos    ? "';'"
                          : only.find('\t') != std::string::npos ? "tabs"
                                                                 : nullptr;
  if (separator == nullptr) return false;
  report.Error(table.fileName + ":1: the fields are separated by " + separator +
               ": dataload reads comma-separated files");
  return true;
}

// The column of a name, checking that the header names it once.
bool LookUp(const CsvTable& table, const char* name, int& column, ImportReport& report) {
  column = table.Column(name);
  // An absent name is not a fault here: column stays -1, and the caller decides whether that
  // matters.
  if (column < 0) return true;
  for (std::size_t i = static_cast<std::size_t>(column) + 1; i < table.header.size(); ++i) {
    if (EqualIgnoringCase(table.header[i], name)) {
      report.Error(table.fileName + ":1: the header names column \"" + name + "\" twice (columns " +
                   std::to_string(column + 1) + " and " + std::to_string(i + 1) + ")");
      return false;
    }
  }
  return true;
}

}  // namespace

bool FindColumns(const CsvTable& table, std::initializer_list<const char*> names,
                 std::vector<int>& columns, ImportReport& report) {
  columns.clear();
  bool ok = true;
  std::vector<const char*> missing;
  for (const char* name : names) {
    int c = -1;
    // LookUp stands before "&& ok" so that it runs for each name even after a failure, and one
    // pass reports all repeated columns.
    ok = LookUp(table, name, c, report) && ok;
    if (c < 0) missing.push_back(name);
    // Pushed for missing names too, so columns keeps the same positions as names.
    columns.push_back(c);
  }
  if (missing.empty()) return ok;
  // One message about the separator replaces a missing-column message for each name.
  if (ReportOtherSeparator(table, report)) return false;
  for (const char* name : missing) {
    report.Error(table.fileName + ":1: missing column \"" + name + "\"");
  }
  return false;
}

bool FindOptionalColumn(const CsvTable& table, const char* name, int& column,
                        ImportReport& report) {
  return LookUp(table, name, column, report);
}

bool IsMissing(std::string_view field) {
  if (field.empty()) return true;
  for (const char* marker : {"NA", "N/A", "#N/A", "null", "NaN", "-"}) {
    if (EqualIgnoringCase(field, marker)) return true;
  }
  return false;
}

bool HoldsNoValue(const CsvRow& row, int dateColumn) {
  for (std::size_t i = 0; i < row.fields.size(); ++i) {
    if (static_cast<int>(i) != dateColumn && !IsMissing(row.fields[i])) return false;
  }
  return true;
}

bool FitsHeader(const CsvTable& table, const CsvRow& row, ImportReport& report) {
  // A shorter row passes, because CsvTable::Field gives an empty text for the fields it lacks.
  if (row.fields.size() <= table.header.size()) return true;
  // Empty fields at the end do not count: under a header of 3, the row "a,b,c,," has 5 fields,
  // used drops to 3 and the row passes.
  std::size_t used = row.fields.size();
  while (used > table.header.size() && row.fields[used - 1].empty()) --used;
  if (used == table.header.size()) return true;
  report.Error(table.Where(row.line) + std::to_string(used) + " fields, but the header has " +
               std::to_string(table.header.size()) + " (a field holding a comma needs quotes)");
  return false;
}

std::string Quoted(std::string_view field) {
  constexpr std::size_t kShown = 40;
  if (field.size() <= kShown) return "\"" + std::string(field) + "\"";
  // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character fills bytes 39
  // and 40, field[40] is such a byte and the cut moves back to 39.
  std::size_t cut = kShown;
  // Not inside a character of several bytes.
  while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(field.substr(0, cut)) + "...\" (" + std::to_string(field.size()) +
         " characters)";
}

// The column must exist in the header, as the message reads its name from there. Markers such as
// NA are errors here; GetOptionalNumber filters them out first.
bool GetNumber(const CsvTable& table, const CsvRow& row, int column, ImportReport& report,
               double& value) {
  const std::string_view text = table.Field(row, column);
  if (!ParseNumber(text, value)) {
    report.Error(table.Where(row.line) + "\"" + table.header[static_cast<std::size_t>(column)] +
                 "\" is not a number: " + Quoted(text));
    return false;
  }
  return true;
}

bool GetOptionalNumber(const CsvTable& table, const CsvRow& row, int column, double fallback,
                       ImportReport& report, double& value) {
  // Set before the early return, which then needs no further work. After a false result the value
  // is not to be used, since a failed parse may have written to it.
  value = fallback;
  if (column < 0 || IsMissing(table.Field(row, column))) return true;
  return GetNumber(table, row, column, report, value);
}

bool GetDate(const CsvTable& table, const CsvRow& row, int column, ImportReport& report, int& day) {
  const std::string_view text = table.Field(row, column);
  if (!ParseIsoDate(text, day)) {
    report.Error(table.Where(row.line) + Quoted(text) + " is not a date (YYYY-MM-DD)");
    return false;
  }
  return true;
}

// Tries a plain number unless the text holds ':' or '/', in which case both sides are parsed and
// divided: "3/2" gives 1.5 and "1:2" gives 0.5. The ratio is 1 from the start and stays so when
// the field is rejected.
bool GetSplit(const CsvTable& table, const CsvRow& row, int column, ImportReport& report,
              double& ratio) {
  ratio = 1;
  const std::string_view text = column < 0 ? std::string_view() : table.Field(row, column);
  if (IsMissing(text)) return true;
  const std::size_t bar = text.find_first_of(":/");
  double value = 0;
  bool ok = false;
  if (bar == std::string_view::npos) {
    ok = ParseNumber(text, value);
  } else {
    double shares = 0, per = 0;
    // Both sides must be above 0, which also keeps the division below from dividing by zero.
    // "2:1:1" fails because "1:1" is not a number.
    ok = ParseNumber(text.substr(0, bar), shares) && ParseNumber(text.substr(bar + 1), per) &&
         shares > 0 && per > 0;
    value = ok ? shares / per : 0;
  }
  if (!ok) {
    report.Error(table.Where(row.line) + "\"" + table.header[static_cast<std::size_t>(column)] +
                 "\" is not a split ratio (2, 0.5 or 2:1): " + Quoted(text));
    return false;
  }
  ratio = value == 0 ? 1 : value;
  return true;
}

// Expects days and lines to run in parallel, one entry for each row. leaveOut is filled only for
// kBroken.
DateOrder CheckDateOrder(const std::string& fileName, const std::vector<int>& days,
                         const std::vector<int>& lines, std::vector<bool>& leaveOut,
                         ImportReport& report) {
  bool rising = true, falling = days.size() >= 2;
  for (std::size_t i = 1; i < days.size(); ++i) {
    rising = rising && days[i] > days[i - 1];
    falling = falling && days[i] < days[i - 1];
  }
  // An empty list or a single day counts as rising, so days.front() below always has an element to
  // read.
  if (rising) return DateOrder::kRising;
  if (falling) return DateOrder::kFalling;
  leaveOut.assign(days.size(), false);
  int previous = days.front();
  for (std::size_t i = 1; i < days.size(); ++i) {
    if (days[i] == previous) {
      report.Error(Where(fileName, lines[i]) + "date " + IsoDate(days[i]) + " appears twice");
      leaveOut[i] = true;
    } else if (days[i] < previous) {
      report.Error(Where(fileName, lines[i]) + "date " + IsoDate(days[i]) +
                   " is out of order (after " + IsoDate(previous) + ")");
      leaveOut[i] = true;
    } else {
      // Moves only over kept rows, so each date is compared with the latest one kept. For days 5,
      // 9, 7, 8, 10 both 7 and 8 are left out, although 8 follows 7, and 10 is kept.
      previous = days[i];
    }
  }
  return DateOrder::kBroken;
}

void EmptyRows::Report(const std::string& fileName, ImportReport& report) const {
  if (count == 0) return;
  report.Notice(fileName + ": rows without any value left out: " + std::to_string(count) +
                " (first: line " + std::to_string(firstLine) + ")");
}

}  // namespace vt::dataload
