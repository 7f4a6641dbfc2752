#include "tools/dataload/csv_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/record_file.h"
#include "tools/dataload/calendar_days.h"

namespace vt::dataload {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

int CsvTable::Column(std::string_view name) const {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (EqualIgnoringCase(header[i], name)) return static_cast<int>(i);
  }
  return -1;
}

std::string_view CsvTable::Field(const CsvRow& row, int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= row.fields.size()) return {};
  return row.fields[static_cast<std::size_t>(column)];
}

std::string CsvTable::Where(int line) const {
  return fileName + ":" + std::to_string(line) + ": ";
}

namespace {

// A field without the blanks and tabs around it: no field of an import folder keeps them.
std::string_view Trimmed(std::string_view field) {
  std::size_t b = 0, e = field.size();
  while (b < e && (field[b] == ' ' || field[b] == '\t')) ++b;
  while (e > b && (field[e - 1] == ' ' || field[e - 1] == '\t')) --e;
  return field.substr(b, e - b);
}

// The field starting at pos, up to the comma or line end that ends it (pos is left on it).
// Errors are messages for the line given.
struct FieldScanner {
  std::string_view text;
  std::size_t pos = 0;
  int line = 1;
  std::deque<std::string>& unquoted;

  bool AtEnd() const { return pos >= text.size(); }
  void SkipBlanks() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  }

  // A quoted field: up to the closing quote, "" standing for one quote; only blanks may follow
  // it before the separator.
  Status Quoted(const std::string& fileName, int rowLine, std::string_view& field) {
    const std::size_t start = ++pos;
    bool doubled = false;
    for (;;) {
      const std::size_t quote = text.find('"', pos);
      if (quote == std::string_view::npos) {
        return Status::Error(fileName + ":" + std::to_string(rowLine) +
                             ": a quoted field is not closed");
      }
      for (std::size_t i = pos; i < quote; ++i) {
        if (text[i] == '\n') ++line;
      }
      pos = quote + 1;
      if (pos < text.size() && text[pos] == '"') {
        doubled = true;
        ++pos;
        continue;
      }
      break;
    }
    field = Trimmed(text.substr(start, pos - 1 - start));
    if (doubled) {
      std::string copy;
      for (std::size_t i = 0; i < field.size(); ++i) {
        copy += field[i];
        if (field[i] == '"') ++i;  // the second of a doubled quote
      }
      field = unquoted.emplace_back(std::move(copy));
    }
    SkipBlanks();
    if (pos < text.size() && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r') {
      return Status::Error(fileName + ":" + std::to_string(line) +
                           ": text follows a closing quote");
    }
    return Status::Ok();
  }

  // A plain field, trimmed of blanks.
  std::string_view Plain() {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r') ++pos;
    return Trimmed(text.substr(start, pos - start));
  }

  // After a field: true when it ended its row (a line end or the end of the text).
  bool EndOfRow() {
    if (pos >= text.size()) return true;
    const char c = text[pos++];
    if (c == ',') return false;
    if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    ++line;
    return true;
  }
};

}  // namespace

Status ParseCsv(std::string_view input, const std::string& fileName, CsvTable& table) {
  table = CsvTable{};
  table.fileName = fileName;
  auto storage = std::make_shared<CsvTable::Storage>();
  storage->text.assign(input);
  std::string_view text = storage->text;
  if (text.size() >= 2 && ((static_cast<unsigned char>(text[0]) == 0xFF &&
                            static_cast<unsigned char>(text[1]) == 0xFE) ||
                           (static_cast<unsigned char>(text[0]) == 0xFE &&
                            static_cast<unsigned char>(text[1]) == 0xFF))) {
    return Status::Error(fileName + ": the file is UTF-16 text: save it as UTF-8");
  }
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    text.remove_prefix(3);
  }
  std::vector<std::string_view>& cells = storage->cells;
  struct RowPlace {
    int line;
    std::size_t first, count;
  };
  std::vector<RowPlace> places;
  FieldScanner scan{text, 0, 1, storage->unquoted};
  bool haveHeader = false;
  while (!scan.AtEnd()) {
    const int rowLine = scan.line;
    const std::size_t first = cells.size();
    for (;;) {
      std::string_view field;
      scan.SkipBlanks();  // before a quote too: `a, "b"`
      if (!scan.AtEnd() && text[scan.pos] == '"') {
        Status s = scan.Quoted(fileName, rowLine, field);
        if (!s) return s;
      } else {
        field = scan.Plain();
      }
      cells.push_back(field);
      if (scan.EndOfRow()) break;
    }
    const std::size_t count = cells.size() - first;
    // A blank line, or a row of empty fields (as spreadsheets save the rows below a table).
    if (std::all_of(cells.begin() + static_cast<std::ptrdiff_t>(first), cells.end(),
                    [](std::string_view f) { return f.empty(); })) {
      cells.resize(first);
      continue;
    }
    if (!haveHeader) {
      table.header.assign(cells.begin() + static_cast<std::ptrdiff_t>(first), cells.end());
      cells.resize(first);
      haveHeader = true;
    } else {
      places.push_back({rowLine, first, count});
    }
  }
  if (!haveHeader) return Status::Error(fileName + ": the file is empty (no header line)");
  table.rows.reserve(places.size());
  for (const RowPlace& p : places) {
    table.rows.push_back(
        {p.line, std::span<const std::string_view>(cells).subspan(p.first, p.count)});
  }
  table.storage = std::move(storage);
  return Status::Ok();
}

Status ReadCsvFile(const std::string& path, const std::string& displayName, CsvTable& table) {
  std::vector<uint8_t> bytes;
  if (!FileExists(path)) return Status::Error(displayName + ": file not found");
  Status s = ReadFileBytes(path, bytes);
  if (!s) return Status::Error(displayName + ": " + s.message());
  return ParseCsv(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  displayName, table);
}

namespace {

// The common plain decimal ("123", "-12.375") of at most 15 digits, read exactly: its digits as
// a whole number and the power of ten it is divided by are both exact doubles, and one division
// rounds correctly, so the value is the one from_chars gives. False for any other form.
bool ParsePlainDecimal(std::string_view text, double& value) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  int64_t digits = 0;
  int count = 0;
  int decimals = -1;  // digits after the point, -1 without a point
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      if (++count > 15) return false;
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0 && count > 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (count == 0 || decimals == 0) return false;
  const double whole = static_cast<double>(digits);
  const double v = decimals > 0 ? whole / kPowers[decimals] : whole;
  value = negative ? -v : v;
  return true;
}

}  // namespace

bool ParseNumber(std::string_view text, double& value) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return false;
  if (ParsePlainDecimal(text, value)) return true;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return false;
  return std::isfinite(value);
}

bool ParseIsoDate(std::string_view text, int& dayNumber) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (std::size_t k = 0; k < lengths[i]; ++k) {
      const char c = text[starts[i] + k];
      if (c < '0' || c > '9') return false;
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  const int year = parts[0], month = parts[1], day = parts[2];
  if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int monthDays = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day > monthDays) return false;
  dayNumber = DayNumber(year, month, day);
  return true;
}

}  // namespace vt::dataload
