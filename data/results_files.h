// The results files of the last test in a directory: reptin.vtd (the summary), reptin2.vtd (one
// record per trade), reptin3.vtd (the tested stock list) and reptin4.vtd (the weekly account
// series), and the engine's working file.
// Written only by the back-tester, read by the report program and counted by the main menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/result_records.h"
#include "data/status.h"

namespace vt {

inline constexpr const char* kSummaryFile = "reptin.vtd";
inline constexpr const char* kTransactionFile = "reptin2.vtd";
inline constexpr const char* kStockListFile = "reptin3.vtd";
inline constexpr const char* kWeeklySeriesFile = "reptin4.vtd";
inline constexpr const char* kWorkingFile = "wkqtr.tmp";

// Removes the results files (a missing file is no error).
Status RemoveTestResults(const std::string& directory);

// Writes the tested stock list (reptin3.vtd) whole, through a temporary file and a rename.
Status WriteTestStockList(const std::string& directory, const std::vector<int16_t>& testStocks);

// Writes the transactions (reptin2.vtd) and the weekly account series (reptin4.vtd), both already
// encoded, and then the summary (reptin.vtd), each
// whole through a temporary file and a rename. The files are not flushed to the disk before the
// rename: a crash of the program leaves the old or the new file, and the results of a test that
// a crash of the whole system lost are had again by running the test again.
Status WriteTestOutcome(const std::string& directory, const std::vector<uint8_t>& transactions,
                        const std::vector<uint8_t>& weeks, const TestSummaryRecord& summary);

// The results files read back (a missing file reads as empty).
struct TestResults {
  std::vector<TestSummaryRecord> summary;
  std::vector<TransactionRecord> transactions;
  std::vector<TestStockRecord> stocks;
  std::vector<WeeklyAccountRecord> weeks;
};
Status ReadTestResults(const std::string& directory, TestResults& out);

}  // namespace vt
