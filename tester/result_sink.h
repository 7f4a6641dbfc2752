// Where a test's results go: one transaction per trade, one row of the account per closed week,
// the tested stock list, and the summary at the end. The results-file writer is one sink; tests
// record into memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/result_records.h"
#include "data/results_files.h"
#include "data/status.h"

namespace vt {

class ResultSink {
 public:
  virtual ~ResultSink() = default;
  virtual void RecordTransaction(const TransactionRecord& record) = 0;
  // The transaction just recorded closed a position because its stock stopped being listed.
  virtual void MarkDelisting() {}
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
  void MarkDelisting() override { delistings.push_back(static_cast<int32_t>(transactions.size())); }
  void RecordWeek(const WeeklyAccountRecord& row) override { weeks.push_back(row); }
  Status WriteTestSummary(const TestSummaryRecord& s) override {
    summary = s;
    written = true;
    return Status::Ok();
  }
  std::vector<TransactionRecord> transactions;
  std::vector<int32_t> delistings;  // record numbers of the forced closes, from 1
  std::vector<WeeklyAccountRecord> weeks;
  TestSummaryRecord summary;
  bool written = false;
};

// The results files of a directory (data/results_files.h) as a sink. Transactions and weeks are
// gathered in memory while the test runs; at the end the summary replaces the previous results
// as a set, so that they stay whole until the new ones are complete (a test that writes no
// summary leaves them as they were).
class ResultsFileWriter final : public ResultSink {
 public:
  explicit ResultsFileWriter(std::string directory) : directory_(std::move(directory)) {}
  // Starts a test: recovers an interrupted replacement of the results and keeps the tested
  // stock list of a listed universe for the new set.
  Status Begin(int universeMode, const std::vector<int16_t>& testStocks);
  // Keeps the tested system's records for the new set, so that the reports show the system as
  // it was tested whatever becomes of it in the system files.
  void KeepTestedSystem(const TestedSystemRecords& tested);
  // Keeps the test settings for the new set when they extend the account (without them the set
  // is as it always was).
  void KeepTestSettings(const TestSettings& settings);
  // A test over a database with listing spans keeps the record numbers of its forced closes at
  // delistings in the new set (reptdel.vtd), even when there are none; without spans the set is
  // as it always was.
  void KeepDelistings(bool listingSpans);
  void RecordTransaction(const TransactionRecord& record) override;
  void MarkDelisting() override;
  void RecordWeek(const WeeklyAccountRecord& row) override;
  Status WriteTestSummary(const TestSummaryRecord& summary) override;
  // What was recorded so far.
  std::vector<TransactionRecord> Transactions() const;
  std::vector<WeeklyAccountRecord> Weeks() const;

 private:
  std::string directory_;
  std::vector<uint8_t> transactions_;
  std::vector<uint8_t> weeks_;
  std::optional<std::vector<uint8_t>> stockList_;
  std::optional<std::vector<uint8_t>> testedSystem_;
  std::optional<std::vector<uint8_t>> testSettings_;
  std::optional<std::vector<int32_t>> delistings_;
};

}  // namespace vt
