/*
 * Writes a test's results as separate files of one directory and reads them back. Begin removes
 * the previous test's files and, for a listed universe, writes the stock list at once.
 * Transactions and weeks then gather as encoded bytes until WriteTestSummary writes them out.
 * Begin has to come before the first record, since it clears both buffers.
 */
#include <string>

#include "data/record_file.h"
#include "tester/result_sink.h"

namespace vt {

Status ResultsFileWriter::Begin(int universeMode, const std::vector<int16_t>& testStocks) {
  transactions_.clear();
  weeks_.clear();
  // Old files go first, so a test that ends without a summary leaves no earlier summary behind.
  for (const char* name : {kTransactionFile, kSummaryFile, kStockListFile, kWeeklySeriesFile}) {
    Status s = RemoveFileIfPresent(JoinPath(directory_, name));
    if (!s) return s;
  }
  if (universeMode == 0) return Status::Ok();
  std::vector<TestStockRecord> list;
  list.reserve(testStocks.size());
  for (int16_t stock : testStocks) list.push_back(TestStockRecord{stock});
  return WriteFileAtomically(JoinPath(directory_, kStockListFile), EncodeAll(list),
                             Durability::kRenameOnly);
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

Status ResultsFileWriter::WriteTestSummary(const TestSummaryRecord& summary) {
  Status s = WriteFileAtomically(JoinPath(directory_, kTransactionFile), transactions_,
                                 Durability::kRenameOnly);
  if (s) {
    s = WriteFileAtomically(JoinPath(directory_, kWeeklySeriesFile), weeks_,
                            Durability::kRenameOnly);
  }
  // The summary is written only once both other files succeeded, so it never replaces a failed
  // write with a finished look.
  if (!s) return s;
  std::vector<uint8_t> bytes(TestSummaryRecord::kSize);
  summary.Encode(bytes.data());
  return WriteFileAtomically(JoinPath(directory_, kSummaryFile), bytes, Durability::kRenameOnly);
}

// Stops at the first file that fails; what was read before it stays in out.
Status ReadTestResults(const std::string& directory, TestResults& out) {
  Status s = ReadAllRecords(JoinPath(directory, kSummaryFile), out.summary);
  if (s) s = ReadAllRecords(JoinPath(directory, kTransactionFile), out.transactions);
  if (s) s = ReadAllRecords(JoinPath(directory, kStockListFile), out.stocks);
  if (s) s = ReadAllRecords(JoinPath(directory, kWeeklySeriesFile), out.weeks);
  return s;
}

}  // namespace vt
