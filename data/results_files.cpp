#include "data/results_files.h"

#include "data/record_file.h"

namespace vt {

const FileSetRule& ResultsSetRule() {
  static const FileSetRule kRule{
      kResultsMarker,
      {kTransactionFile, kStockListFile, kWeeklySeriesFile, kSummaryFile},
      Durability::kRenameOnly};
  return kRule;
}

Status WriteTestResults(const std::string& directory, const TestResultsImage& image) {
  return ReplaceFileSet(directory, ResultsSetRule(),
                        {image.transactions, image.stockList, image.weeks, image.summary});
}

Status RemoveTestResults(const std::string& directory) {
  return ReplaceFileSet(directory, ResultsSetRule(),
                        FileSetContents(ResultsSetRule().members.size()));
}

Status RecoverTestResults(const std::string& directory) {
  return RecoverFileSet(directory, ResultsSetRule());
}

std::vector<uint8_t> EncodeTestStockList(const std::vector<int16_t>& testStocks) {
  std::vector<TestStockRecord> list;
  list.reserve(testStocks.size());
  for (int16_t stock : testStocks) list.push_back(TestStockRecord{stock});
  return EncodeAll(list);
}

Status WriteTestStockList(const std::string& directory, const std::vector<int16_t>& testStocks) {
  return ReplaceFileSet(
      directory, ResultsSetRule(),
      {std::nullopt, EncodeTestStockList(testStocks), std::nullopt, std::nullopt});
}

Status ReadTestResults(const std::string& directory, TestResults& out) {
  FolderLock lock;  // the four files of one test
  Status s = LockFileSetForReading(directory, ResultsSetRule(), lock);
  if (s) s = ReadAllRecords(JoinPath(directory, kSummaryFile), out.summary);
  if (s) s = ReadAllRecords(JoinPath(directory, kTransactionFile), out.transactions);
  if (s) s = ReadAllRecords(JoinPath(directory, kStockListFile), out.stocks);
  if (s) s = ReadAllRecords(JoinPath(directory, kWeeklySeriesFile), out.weeks);
  return s;
}

}  // namespace vt
