/*
 * Reads the results of a test from a directory and checks that their numbers fit the market
 * database. Loading looks at no stock number or action, so CheckReportInputs has to pass before
 * records are used to index stocks.
 */
#include "reports/report_inputs.h"

#include "data/results_files.h"

namespace vt {

namespace {

std::string RecordFault(const char* file, std::size_t record, const std::string& what) {
  return std::string(file) + ": record " + std::to_string(record) + " " + what;
}

}  // namespace

Status LoadReportInputs(const std::string& directory, ReportInputs& inputs) {
  TestResults results;
  Status s = ReadTestResults(directory, results);
  if (!s) return s;
  // Checked before front(), which needs a record. inputs is filled only after this point, so a
  // failed load leaves it as it was.
  if (results.summary.empty()) return Status::Error(kNoTestResultsMessage);
  inputs.summary = results.summary.front();
  inputs.transactions = std::move(results.transactions);
  inputs.stockList = std::move(results.stocks);
  inputs.weeks = std::move(results.weeks);
  inputs.testedSystem = std::move(results.testedSystem);
  return Status::Ok();
}

// Stops at the first fault and names its file and one-based record number.
Status CheckReportInputs(const MarketDatabase& db, const ReportInputs& inputs) {
  const int mode = inputs.summary.universeMode;
  if (mode != 0 && mode != 1) {
    return Status::Error(std::string(kSummaryFile) + ": the universe mode " + std::to_string(mode) +
                         " is neither 0 (all stocks) nor 1 (a list)");
  }
  // The list is checked only when the test used one; in mode 0 its contents are ignored.
  if (mode == 1) {
    for (std::size_t k = 0; k < inputs.stockList.size(); ++k) {
      const int stock = inputs.stockList[k].stockNumber;
      if (stock < 1 || stock > db.stockCount) {
        return Status::Error(RecordFault(
            kStockListFile, k + 1,
            "names stock " + std::to_string(stock) + ", which the database does not hold"));
      }
    }
  }
  // A transaction names a position, not always a stock number: with a list of 3 stocks only 1 to 3
  // are valid, however many the database holds.
  const int positions = mode == 1 ? static_cast<int>(inputs.stockList.size()) : db.stockCount;
  for (std::size_t n = 0; n < inputs.transactions.size(); ++n) {
    const TransactionRecord& t = inputs.transactions[n];
    if (t.stockPosition < 1 || t.stockPosition > positions) {
      return Status::Error(RecordFault(kTransactionFile, n + 1,
                                       "names stock position " + std::to_string(t.stockPosition) +
                                           " of a test of " + std::to_string(positions) +
                                           " stocks"));
    }
    if (t.action < 1 || t.action > 4) {
      return Status::Error(RecordFault(kTransactionFile, n + 1,
                                       "has the unknown action " + std::to_string(t.action)));
    }
  }
  return Status::Ok();
}

}  // namespace vt
