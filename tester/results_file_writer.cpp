#include "data/record_file.h"
#include "data/results_files.h"
#include "tester/result_sink.h"

namespace vt {

Status ResultsFileWriter::Begin(int universeMode, const std::vector<int16_t>& testStocks) {
  transactions_.clear();
  weeks_.clear();
  Status s = RemoveTestResults(directory_);
  if (!s || universeMode == 0) return s;
  return WriteTestStockList(directory_, testStocks);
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
  return WriteTestOutcome(directory_, transactions_, weeks_, summary);
}

}  // namespace vt
