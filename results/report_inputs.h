// The results of the last test as the report program reads them: the summary record, every
// transaction in file order, for a test of a stock list the list, and the weekly account series.
// They are read once at start-up and checked against the market database, so that a damaged file is
// reported by name and no report ever indexes past a table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/market_database.h"
#include "data/result_records.h"
#include "data/results_files.h"
#include "data/status.h"
#include "data/test_settings.h"

namespace vt {

struct ReportInputs {
  TestSummaryRecord summary;
  std::vector<TransactionRecord> transactions;
  std::vector<TestStockRecord> stockList;           // meaningful when summary.universeMode is 1
  std::vector<WeeklyAccountRecord> weeks;           // the account week by week (reptin4.vtd)
  bool weeklySeriesStored = false;                  // reptin4.vtd exists (older results have none)
  std::optional<TestedSystemRecords> testedSystem;  // reptsys.vtd, absent from older results
  std::optional<TestSettings> testSettings;         // repttest.json, absent on the account alone
  // reptdel.vtd: the records of reptin2.vtd (from 1) that closed a position at its stock's
  // delisting; absent from results of a database without listing spans.
  std::optional<std::vector<int32_t>> delistings;
};

// What the main menu says when there are no results to report.
inline constexpr const char* kNoTestResultsMessage =
    "No systems tested.  You Must Create and Test a system first.";

// How every mode of the report program begins its refusal of damaged system files.
inline constexpr const char* kDamagedSystemFiles = "The system files are damaged: ";

// Reads the results files of a directory ("" = current). A missing or empty summary
// file gives kNoTestResultsMessage; a file whose length is not a whole number of records is
// reported by name.
Status LoadReportInputs(const std::string& directory, ReportInputs& inputs);

// Checks that every transaction names a tested position and a known action, that every listed
// stock is a stock of the database, and that the files agree with one another
// (data/results_agreement.h), and that every delisting names a closing transaction; reports the
// first fault with its file and record.
Status CheckReportInputs(const MarketDatabase& db, const ReportInputs& inputs);

}  // namespace vt
