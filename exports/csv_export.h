// The CSV files of `reportgn --csv DIR`: trades.csv, transactions.csv, stocks.csv, groups.csv,
// years.csv and equity.csv, each with a header row, ISO dates and plain numbers (the columns
// are in docs/exports.md).
#pragma once

#include <string>

#include "data/status.h"
#include "exports/export_data.h"

namespace vt {

// The six files by name and content, in the order they are written.
struct CsvFile {
  std::string name;
  std::string text;
};
std::vector<CsvFile> CsvExports(const ExportData& data);

// Writes the six files into directory (created when missing), each through a temporary file and
// a rename.
Status WriteCsvExports(const ExportData& data, const std::string& directory);

}  // namespace vt
