/*
 * Gathers a test's records as packed bytes and hands them over as one set at the end. Begin
 * empties the buffers and recovers the directory, so it comes before the first record. The Keep
 * methods fill optional parts, and a part that is absent stays absent in the set. WriteTestSummary
 * copies buffers and parts into one image and passes it to WriteTestResults, whose status becomes
 * the test's.
 */
#include "data/record_file.h"
#include "data/results_files.h"
#include "tester/result_sink.h"

namespace vt {

Status ResultsFileWriter::Begin(int universeMode, const std::vector<int16_t>& testStocks) {
  transactions_.clear();
  weeks_.clear();
  // Only the entries go: a list switched on by KeepDelistings stays on, so that call may come
  // before Begin.
  if (delistings_) delistings_->clear();
  stockList_.reset();
  if (universeMode != 0) stockList_ = EncodeTestStockList(testStocks);
  return RecoverTestResults(directory_);
}

void ResultsFileWriter::KeepTestedSystem(const TestedSystemRecords& tested) {
  testedSystem_ = EncodeTestedSystem(tested);
}

void ResultsFileWriter::KeepTestSettings(const TestSettings& settings) {
  testSettings_.reset();
  if (!settings.Extended()) return;
  const std::string text = TestSettingsJson(settings) + "\n";
  testSettings_ = std::vector<uint8_t>(text.begin(), text.end());
}

void ResultsFileWriter::KeepDelistings(bool listingSpans) {
  delistings_.reset();
  if (listingSpans) delistings_.emplace();
}

void ResultsFileWriter::MarkDelisting() {
  if (delistings_) {
    // The count of records so far numbers the last one from 1: with three in the buffer this gives
    // 3, so the closing trade must be recorded first.
    delistings_->push_back(static_cast<int32_t>(transactions_.size() / TransactionRecord::kSize));
  }
}

void ResultsFileWriter::RecordTransaction(const TransactionRecord& record) {
  const std::size_t at = transactions_.size();
  transactions_.resize(at + TransactionRecord::kSize);
  record.Encode(transactions_.data() + at);
}

void ResultsFileWriter::RecordWeek(const WeeklyAccountRecord& row) {
  const std::size_t at = weeks_.size();
  weeks_.resize(at + WeeklyAccountRecord::kSize);
  row.Encode(weeks_.data() + at);
}

std::vector<TransactionRecord> ResultsFileWriter::Transactions() const {
  return DecodeAll<TransactionRecord>(transactions_);
}

std::vector<WeeklyAccountRecord> ResultsFileWriter::Weeks() const {
  return DecodeAll<WeeklyAccountRecord>(weeks_);
}

Status ResultsFileWriter::WriteTestSummary(const TestSummaryRecord& summary) {
  TestResultsImage image{std::vector<uint8_t>(TestSummaryRecord::kSize),
                         transactions_,
                         stockList_,
                         weeks_,
                         testedSystem_,
                         testSettings_,
                         std::nullopt};
  if (delistings_) image.delistings = EncodeDelistings(*delistings_);
  summary.Encode(image.summary.data());
  return WriteTestResults(directory_, image);
}

}  // namespace vt
