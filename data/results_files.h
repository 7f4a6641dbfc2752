// The results files of the last test in a directory: reptin.vtd (the summary), reptin2.vtd (one
// record per trade), reptin3.vtd (the tested stock list), reptin4.vtd (the weekly account
// series), reptsys.vtd (the tested system's records, as they were when it was tested),
// repttest.json (the test settings of a test that had extended ones) and reptin.crc (the manifest,
// data/results_manifest.h), and the engine's working file. Written only by the back-tester, read by
// the report program and counted by the main menu.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/file_set.h"
#include "data/result_records.h"
#include "data/status.h"
#include "data/system_records.h"
#include "data/test_settings.h"

namespace vt {

inline constexpr const char* kSummaryFile = "reptin.vtd";
inline constexpr const char* kTransactionFile = "reptin2.vtd";
inline constexpr const char* kStockListFile = "reptin3.vtd";
inline constexpr const char* kWeeklySeriesFile = "reptin4.vtd";
// The tested system: its catalogue record, then its rules in stored order.
inline constexpr const char* kTestedSystemFile = "reptsys.vtd";
// The test settings the test ran with (the fields that differ from the defaults, as JSON); only
// tests with extended settings write it.
inline constexpr const char* kTestedSettingsFile = "repttest.json";
// The transactions that closed a position because its stock stopped being listed (a delisting):
// the record numbers of reptin2.vtd (from 1), one int32 each, rising. Only a test over a
// database with listing spans writes it, empty when it closed nothing so; without it the
// results are as they always were.
inline constexpr const char* kDelistingFile = "reptdel.vtd";
inline constexpr const char* kWorkingFile = "wkqtr.tmp";

// The results files are one set (data/file_set.h): replaced whole, never mixed across tests.
// The members in the order they are put in place, the summary last; a new results file joins
// the set by its name here and its bytes in TestResultsImage.
inline constexpr const char* kResultsMarker = "reptin.set";
const FileSetRule& ResultsSetRule();

// The tested system's records as the results keep them.
struct TestedSystemRecords {
  TradingSystem system;
  std::vector<Rule> rules;  // as many as the system's counts say
};
std::vector<uint8_t> EncodeTestedSystem(const TestedSystemRecords& tested);

// The encoded files of one test. The stock list is absent for a test of every stock; the tested
// system for a writer that does not hand it over. The manifest is made from these.
struct TestResultsImage {
  std::vector<uint8_t> summary;
  std::vector<uint8_t> transactions;
  std::optional<std::vector<uint8_t>> stockList;
  std::vector<uint8_t> weeks;
  std::optional<std::vector<uint8_t>> testedSystem;
  std::optional<std::vector<uint8_t>> testSettings;  // absent without extended settings
  std::optional<std::vector<uint8_t>> delistings;    // absent without listing spans
};

// The delisting file's bytes for these record numbers.
std::vector<uint8_t> EncodeDelistings(const std::vector<int32_t>& records);

// Replaces the results of the previous test by these, as a set. The files are not flushed to
// the disk: a kill of the program leaves the old set or the new one, and the results a crash of
// the whole system lost are had again by running the test again.
Status WriteTestResults(const std::string& directory, const TestResultsImage& image);

// Removes the results as a set (a missing file is no error).
Status RemoveTestResults(const std::string& directory);

// Finishes or discards a replacement of the results that was interrupted. Every program that
// reads or writes the results calls it first; ReadTestResults does.
Status RecoverTestResults(const std::string& directory);

// Replaces the results by the tested stock list (reptin3.vtd) alone, as a set: the set-up
// screens write the drawn list before a test runs, and whatever results still stand (those of a
// test without a trade are kept when the first screen is left) go with it, so that no summary
// stands beside the list of another test.
Status WriteTestStockList(const std::string& directory, const std::vector<int16_t>& testStocks);
// The encoded stock list.
std::vector<uint8_t> EncodeTestStockList(const std::vector<int16_t>& testStocks);

// The results files read back (a missing file reads as empty).
struct TestResults {
  std::vector<TestSummaryRecord> summary;
  std::vector<TransactionRecord> transactions;
  std::vector<TestStockRecord> stocks;
  std::vector<WeeklyAccountRecord> weeks;
  std::optional<TestedSystemRecords> testedSystem;  // absent from results written without it
  std::optional<TestSettings> testSettings;         // absent for a test on the account alone
  std::optional<std::vector<int32_t>> delistings;   // absent for a test without listing spans
};
// Recovers the set first (RecoverTestResults) and reads it under the folder's lock. With a
// manifest, every member is checked against it and the first that disagrees is named. The
// delisting file must name rising records of the transaction file.
Status ReadTestResults(const std::string& directory, TestResults& out);

}  // namespace vt
