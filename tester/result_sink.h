// Where a test's results go: one transaction per trade, one row of the account per closed week,
// the tested stock list, and the summary at the end. The results-file writer is one sink; tests
// record into memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/result_records.h"
#include "data/status.h"

namespace vt {

class ResultSink {
 public:
  virtual ~ResultSink() = default;
  virtual void RecordTransaction(const TransactionRecord& record) = 0;
  // The account at the close of a week: once for the starting point (the week before the first
  // trading week), then once per completed trading week.
  virtual void RecordWeek(const WeeklyAccountRecord& /*row*/) {}
  // The summary, at the end of the test (complete or stopped). An error here is the test's.
  virtual Status WriteTestSummary(const TestSummaryRecord& summary) = 0;
};

// Keeps everything in memory.
class MemorySink final : public ResultSink {
 public:
  void RecordTransaction(const TransactionRecord& record) override {
    transactions.push_back(record);
  }
  void RecordWeek(const WeeklyAccountRecord& row) override { weeks.push_back(row); }
  Status WriteTestSummary(const TestSummaryRecord& s) override {
    summary = s;
    written = true;
    return Status::Ok();
  }
  std::vector<TransactionRecord> transactions;
  std::vector<WeeklyAccountRecord> weeks;
  TestSummaryRecord summary;
  bool written = false;
};

// The results files of a directory: reptin.vtd (summary), reptin2.vtd (transactions),
// reptin3.vtd (tested stock list) and reptin4.vtd (weekly account series). Transactions and weeks
// are gathered in memory while the test runs; at
// the end each file is written whole through a temporary file and a rename, so a reader never
// meets a half-written file. The files are not flushed to the disk before the rename: a crash
// of the program leaves the old or the new file, and the results of a test that a crash of the
// whole system lost are had again by running the test again.
inline constexpr const char* kSummaryFile = "reptin.vtd";
inline constexpr const char* kTransactionFile = "reptin2.vtd";
inline constexpr const char* kStockListFile = "reptin3.vtd";
inline constexpr const char* kWeeklySeriesFile = "reptin4.vtd";
inline constexpr const char* kWorkingFile = "wkqtr.tmp";

class ResultsFileWriter final : public ResultSink {
 public:
  explicit ResultsFileWriter(std::string directory) : directory_(std::move(directory)) {}
  // Removes the results of the previous test (a missing file is no error) and, for a listed
  // universe, writes the tested stock list.
  Status Begin(int universeMode, const std::vector<int16_t>& testStocks);
  void RecordTransaction(const TransactionRecord& record) override;
  void RecordWeek(const WeeklyAccountRecord& row) override;
  Status WriteTestSummary(const TestSummaryRecord& summary) override;

 private:
  std::string directory_;
  std::vector<uint8_t> transactions_;
  std::vector<uint8_t> weeks_;
};

// The results files read back (a missing file reads as empty).
struct TestResults {
  std::vector<TestSummaryRecord> summary;
  std::vector<TransactionRecord> transactions;
  std::vector<TestStockRecord> stocks;
  std::vector<WeeklyAccountRecord> weeks;
};
Status ReadTestResults(const std::string& directory, TestResults& out);

}  // namespace vt
