// Reading the comma-separated files of an import folder: quoted fields, header names matched
// without regard to case, numbers and ISO dates, every error named by file and line.
#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"

namespace vt::dataload {

struct CsvRow {
  int line = 0;                              // 1-based line of the file where the row starts
  std::span<const std::string_view> fields;  // into the table's text
};

// A parsed file. The fields are views into the text the table keeps (or, for a quoted field
// with doubled quotes, into the unquoted copy it keeps): a copy of the table shares them.
struct CsvTable {
  std::string fileName;  // as shown in messages ("prices/IBM.csv")
  std::vector<std::string> header;
  std::vector<CsvRow> rows;

  // Index of the header column with this name (case ignored), or -1.
  int Column(std::string_view name) const;
  // The field of a row, or "" when the row is shorter.
  std::string_view Field(const CsvRow& row, int column) const;
  // "prices/IBM.csv:12: " for messages.
  std::string Where(int line) const;

  // What the fields point into.
  struct Storage {
    std::string text;
    std::vector<std::string_view> cells;  // the fields of every row, row after row
    std::deque<std::string> unquoted;     // quoted fields that held doubled quotes
  };
  std::shared_ptr<const Storage> storage;
};

// Splits text into rows. The first non-blank row is the header; blank lines and rows of empty
// fields are skipped; a field may be quoted ("a, b" or "say ""hi"""); every field is trimmed of
// the blanks and tabs around it (inside the quotes too); CR LF or CR line ends and a leading
// UTF-8 byte-order mark are accepted. An unterminated quote, a UTF-16 text or a text that holds
// no header is an error.
Status ParseCsv(std::string_view text, const std::string& fileName, CsvTable& table);
// Reads and parses a file; displayName is used in messages.
Status ReadCsvFile(const std::string& path, const std::string& displayName, CsvTable& table);

// A decimal number ("12", "-0.5", "1e3", "+2"); no blanks, thousands separators or
// non-finite values.
bool ParseNumber(std::string_view text, double& value);
// An ISO date YYYY-MM-DD of a real calendar day (years 1900 .. 2099), as a day number
// (0 = 1970-01-01).
bool ParseIsoDate(std::string_view text, int& dayNumber);

bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vt::dataload
