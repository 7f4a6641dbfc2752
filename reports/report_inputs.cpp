#include "reports/report_inputs.h"

#include "data/record_file.h"

namespace vt {

namespace {

// The file names of the results, as the back-tester writes them.
constexpr const char* kSummaryName = "reptin.vtd";
constexpr const char* kTransactionName = "reptin2.vtd";
constexpr const char* kStockListName = "reptin3.vtd";

std::string RecordFault(const char* file, std::size_t record, const std::string& what) {
  return std::string(file) + ": record " + std::to_string(record) + " " + what;
}

}  // namespace

Status LoadReportInputs(const std::string& directory, ReportInputs& inputs) {
  std::vector<TestSummaryRecord> summary;
  Status s = ReadAllRecords(JoinPath(directory, kSummaryName), summary);
  if (!s) return s;
  if (summary.empty()) return Status::Error(kNoTestResultsMessage);
  ReportInputs read;
  read.summary = summary.front();
  s = ReadAllRecords(JoinPath(directory, kTransactionName), read.transactions);
  if (s) s = ReadAllRecords(JoinPath(directory, kStockListName), read.stockList);
  if (!s) return s;
  inputs = std::move(read);
  return Status::Ok();
}

Status CheckReportInputs(const MarketDatabase& db, const ReportInputs& inputs) {
  const int mode = inputs.summary.universeMode;
  if (mode != 0 && mode != 1) {
    return Status::Error(std::string(kSummaryName) + ": the universe mode " + std::to_string(mode) +
                         " is neither 0 (all stocks) nor 1 (a list)");
  }
  if (mode == 1) {
    for (std::size_t k = 0; k < inputs.stockList.size(); ++k) {
      const int stock = inputs.stockList[k].stockNumber;
      if (stock < 1 || stock > db.stockCount) {
        return Status::Error(RecordFault(
            kStockListName, k + 1,
            "names stock " + std::to_string(stock) + ", which the database does not hold"));
      }
    }
  }
  const int positions = mode == 1 ? static_cast<int>(inputs.stockList.size()) : db.stockCount;
  for (std::size_t n = 0; n < inputs.transactions.size(); ++n) {
    const TransactionRecord& t = inputs.transactions[n];
    if (t.stockPosition < 1 || t.stockPosition > positions) {
      return Status::Error(RecordFault(kTransactionName, n + 1,
                                       "names stock position " + std::to_string(t.stockPosition) +
                                           " of a test of " + std::to_string(positions) +
                                           " stocks"));
    }
    if (t.action < 1 || t.action > 4) {
      return Status::Error(RecordFault(kTransactionName, n + 1,
                                       "has the unknown action " + std::to_string(t.action)));
    }
  }
  return Status::Ok();
}

}  // namespace vt
