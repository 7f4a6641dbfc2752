#include "data/results_files.h"

#include "data/record_file.h"

namespace vt {

Status RemoveTestResults(const std::string& directory) {
  for (const char* name : {kTransactionFile, kSummaryFile, kStockListFile, kWeeklySeriesFile}) {
    Status s = RemoveFileIfPresent(JoinPath(directory, name));
    if (!s) return s;
  }
  return Status::Ok();
}

Status WriteTestStockList(const std::string& directory, const std::vector<int16_t>& testStocks) {
  std::vector<TestStockRecord> list;
  list.reserve(testStocks.size());
  for (int16_t stock : testStocks) list.push_back(TestStockRecord{stock});
  return WriteFileAtomically(JoinPath(directory, kStockListFile), EncodeAll(list),
                             Durability::kRenameOnly);
}

Status WriteTestOutcome(const std::string& directory, const std::vector<uint8_t>& transactions,
                        const std::vector<uint8_t>& weeks, const TestSummaryRecord& summary) {
  Status s = WriteFileAtomically(JoinPath(directory, kTransactionFile), transactions,
                                 Durability::kRenameOnly);
  if (s) {
    s = WriteFileAtomically(JoinPath(directory, kWeeklySeriesFile), weeks, Durability::kRenameOnly);
  }
  if (!s) return s;
  std::vector<uint8_t> bytes(TestSummaryRecord::kSize);
  summary.Encode(bytes.data());
  return WriteFileAtomically(JoinPath(directory, kSummaryFile), bytes, Durability::kRenameOnly);
}

Status ReadTestResults(const std::string& directory, TestResults& out) {
  Status s = ReadAllRecords(JoinPath(directory, kSummaryFile), out.summary);
  if (s) s = ReadAllRecords(JoinPath(directory, kTransactionFile), out.transactions);
  if (s) s = ReadAllRecords(JoinPath(directory, kStockListFile), out.stocks);
  if (s) s = ReadAllRecords(JoinPath(directory, kWeeklySeriesFile), out.weeks);
  return s;
}

}  // namespace vt
