#include "tools/dataload/csv_reader.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "data/record_file.h"
#include "tools/dataload/calendar_days.h"

namespace vt::dataload {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

bool IsBlankRow(const std::vector<std::string>& fields) {
  return fields.size() == 1 && fields[0].empty();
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

Status ParseCsv(std::string_view text, const std::string& fileName, CsvTable& table) {
  table = CsvTable{};
  table.fileName = fileName;
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    text.remove_prefix(3);
  }
  std::size_t pos = 0;
  int line = 1;
  bool haveHeader = false;
  while (pos < text.size()) {
    CsvRow row;
    row.line = line;
    std::string field;
    bool quotedField = false;
    bool rowDone = false;
    while (!rowDone) {
      if (pos < text.size() && text[pos] == '"' && Trim(field).empty()) {
        // A quoted field: up to the closing quote, "" standing for one quote.
        field.clear();
        quotedField = true;
        ++pos;
        for (;;) {
          if (pos >= text.size()) {
            return Status::Error(table.Where(row.line) + "a quoted field is not closed");
          }
          const char c = text[pos++];
          if (c == '"') {
            if (pos < text.size() && text[pos] == '"') {
              field += '"';
              ++pos;
              continue;
            }
            break;
          }
          if (c == '\n') ++line;
          field += c;
        }
        // Only blanks may follow the closing quote before the separator.
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        if (pos < text.size() && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r') {
          return Status::Error(table.Where(line) + "text follows a closing quote");
        }
        continue;
      }
      if (pos >= text.size()) {
        row.fields.push_back(quotedField ? field : Trim(field));
        rowDone = true;
        break;
      }
      const char c = text[pos++];
      if (c == ',') {
        row.fields.push_back(quotedField ? field : Trim(field));
        field.clear();
        quotedField = false;
      } else if (c == '\n' || c == '\r') {
        if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        row.fields.push_back(quotedField ? field : Trim(field));
        ++line;
        rowDone = true;
      } else {
        // The rest of a plain field in one piece.
        std::size_t end = pos;
        while (end < text.size() && text[end] != ',' && text[end] != '\n' && text[end] != '\r')
          ++end;
        field += c;
        field.append(text.data() + pos, end - pos);
        pos = end;
      }
    }
    if (IsBlankRow(row.fields)) continue;
    if (!haveHeader) {
      table.header = std::move(row.fields);
      haveHeader = true;
    } else {
      table.rows.push_back(std::move(row));
    }
  }
  if (!haveHeader) return Status::Error(fileName + ": the file is empty (no header line)");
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

bool ParseNumber(std::string_view text, double& value) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return false;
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
