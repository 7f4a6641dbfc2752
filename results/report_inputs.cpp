/*
 * Loads the result files of one test, then checks that the numbers in them can serve as indexes.
 * LoadReportInputs itself looks only at how many summary records came back; CheckReportInputs
 * compares stock numbers, positions, actions and delisting records with the database and with one
 * another. Call them in that order, and PrepareSummaries only after both succeed. Each stops at
 * the first fault and returns it as a Status.
 */
#include "results/report_inputs.h"

#include "data/record_file.h"
#include "data/results_agreement.h"
#include "data/results_files.h"

namespace vt {

namespace {

// The record number counts from 1, so a caller holding a vector index adds one: index 2 is
// reported as record 3.
std::string RecordFault(const char* file, std::size_t record, const std::string& what) {
  return std::string(file) + ": record " + std::to_string(record) + " " + what;
}

}  // namespace

Status LoadReportInputs(const std::string& directory, ReportInputs& inputs) {
  TestResults results;
  Status s = ReadTestResults(directory, results);
  if (!s) return s;
  if (results.summary.empty()) {
    // An empty summary beside trades or a weekly series is a summary lost, not a folder without
    // a test (the set-up screens leave a stock list alone before a test runs).
    if (!results.transactions.empty() || !results.weeks.empty()) {
      return Status::Error(std::string(kSummaryFile) +
                           ": the summary of the test is missing (the file is empty or absent), "
                           "but reptin2.vtd and reptin4.vtd hold results; the results are damaged");
    }
    return Status::Error(kNoTestResultsMessage);
  }
  if (results.summary.size() > 1) {
    return Status::Error(std::string(kSummaryFile) + ": holds " +
                         std::to_string(results.summary.size()) +
                         " summary records where one belongs; the file is appended to or mixed");
  }
  // Nothing is written to inputs before this point, so a refused load leaves the caller's object
  // as it was.
  inputs.summary = results.summary.front();
  inputs.transactions = std::move(results.transactions);
  inputs.stockList = std::move(results.stocks);
  inputs.weeks = std::move(results.weeks);
  inputs.testedSystem = std::move(results.testedSystem);
  inputs.testSettings = results.testSettings;
  inputs.delistings = std::move(results.delistings);
  // An empty weeks vector cannot tell an empty file from an absent one, so the file itself is
  // looked for.
  inputs.weeklySeriesStored = FileExists(JoinPath(directory, kWeeklySeriesFile));
  return Status::Ok();
}

Status CheckReportInputs(const MarketDatabase& db, const ReportInputs& inputs) {
  const int mode = inputs.summary.universeMode;
  // Settled first, because the mode decides below whether positions are bounded by the list or by
  // the whole database.
  if (mode != 0 && mode != 1) {
    return Status::Error(std::string(kSummaryFile) + ": the universe mode " + std::to_string(mode) +
                         " is neither 0 (all stocks) nor 1 (a list)");
  }
  // The loop below would pass an empty list without a look, so it is refused here.
  if (mode == 1 && inputs.stockList.empty()) {
    return Status::Error(std::string(kStockListFile) +
                         ": the file is empty, but the summary (reptin.vtd) is of a test of a "
                         "stock list; the list is missing or cut");
  }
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
  const int positions = mode == 1 ? static_cast<int>(inputs.stockList.size()) : db.stockCount;
  for (std::size_t n = 0; n < inputs.transactions.size(); ++n) {
    const TransactionRecord& t = inputs.transactions[n];
    if (t.stockPosition < 1 || t.stockPosition > positions) {
      // With a list of 5 stocks, position 6 is blamed on the list as too short, but position 0 on
      // the transaction file, since a list of any length starts at 1.
      if (mode == 1 && t.stockPosition > positions) {
        return Status::Error(std::string(kStockListFile) + ": lists " + std::to_string(positions) +
                             " stocks, but record " + std::to_string(n + 1) +
                             " of reptin2.vtd trades stock position " +
                             std::to_string(t.stockPosition) +
                             "; the list is cut or of another test");
      }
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
  if (inputs.delistings) {
    for (const int32_t record : *inputs.delistings) {
      const bool inFile =
          record >= 1 && static_cast<std::size_t>(record) <= inputs.transactions.size();
      // Record r sits at index r − 1. A number outside the file becomes action 0, which fails the
      // test below: with 6 transactions, records 0 and 7 are both refused without indexing the
      // vector.
      const int action =
          inFile ? inputs.transactions[static_cast<std::size_t>(record - 1)].action : 0;
      if (action != 2 && action != 4) {
        return Status::Error(std::string(kDelistingFile) + ": names record " +
                             std::to_string(record) +
                             " of reptin2.vtd as closed at a delisting, but it is not a SELL or a "
                             "COVER SHORT; the results are damaged or mixed");
      }
    }
  }
  // Comes last, so the comparison gets transactions whose positions and actions are already in
  // range.
  return CheckResultsAgree({inputs.summary, inputs.transactions, inputs.stockList, inputs.weeks,
                            inputs.weeklySeriesStored});
}

}  // namespace vt
