// The one header the Python package is bound over: the market database, the stored systems, a
// batch test, the results of a folder and a sweep, in plain values (text, numbers, CSV and JSON
// text) that say nothing of how the engine is built inside. A change of the engine or of simrun's
// internals touches the .cpp files here, never the bindings.
//
// Every function works on the folder it is given, as the programs work on the current directory,
// and may run in several threads at once. A failure throws FacadeError with the message the
// programs print for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt::facade {

class FacadeError : public std::runtime_error {
 public:
  // refusal: the choices were refused before anything ran (what the programs end with status 2
  // for); otherwise a file could not be read or written, or a test could not run.
  FacadeError(const std::string& message, bool refusal)
      : std::runtime_error(message), refusal_(refusal) {}
  bool Refusal() const { return refusal_; }

 private:
  bool refusal_;
};

// ---- The market database -----------------------------------------------------------------

// The tables of a database as CSV text (a header row, fields quoted only where needed).
struct DatabaseTables {
  std::string stocks;    // number,ticker,name,group_code,group_name,price_divisor
  std::string groups;    // number,code,name,members
  std::string calendar;  // week,date,sp500,dj_industrials,dj_transports,dj_utilities
  int weekCount = 0;
};
DatabaseTables ReadDatabaseTables(const std::string& folder);

// One stock week by week with the figures of the stock viewer:
// week,date,high,low,close,volume,dividend,yield,eps,pe,capitalisation (prices split-adjusted
// dollars, volume in thousands of dollars, capitalisation in millions; yield, P/E empty where
// the viewer shows NA or dashes). An unknown ticker is refused.
std::string ReadWeeklyFigures(const std::string& folder, const std::string& ticker);

// ---- The stored systems --------------------------------------------------------------------

struct RuleText {
  std::string ruleClass;  // BUY, SELL, SELL SHORT, COVER SHORT
  int place = 0;          // within its class, from 1
  bool isSuper = false;
  std::string text;  // the sentence (UTF-8)
};
struct SystemText {
  int number = 0;
  std::string title;
  std::string created;  // MM-DD-YYYY as stored
  std::vector<RuleText> rules;
};
std::vector<SystemText> ReadSystems(const std::string& folder);

// ---- One test ------------------------------------------------------------------------------

// The account of a test: a file (as --account FILE; relative to the folder), and figures that
// replace those of the file or of the folder's vtacct.ini (nullopt: kept).
struct AccountChoice {
  std::string file;
  std::optional<double> initialBalance, weeklyInvestment, targetInvestment, commission, borrowRate,
      cashRate;
  std::optional<std::string> borrowMode;  // NONE, UNLIMITED, 50% MARGIN
};

struct RunChoices {
  int system = 0;
  std::string universe = "\"all\"";    // JSON, as a universe of the sweep file
  std::string timeframe = "\"span\"";  // JSON, as a time frame of the sweep file
  AccountChoice account;
};

// What a test leaves, in the forms of the programs' outputs.
struct TestOutput {
  std::string summary;                // the object simrun --json prints (JSON text)
  std::vector<std::string> warnings;  // the rules that can never hold, as simrun says them
};
// The exports of a test's results.
struct TestExports {
  std::string report;  // the document reportgn --json prints (JSON text)
  // The CSV files of reportgn --csv: trades, transactions, stocks, groups, years, equity.
  std::vector<std::pair<std::string, std::string>> csv;
};

class PreparedTest;  // the choices worked out against the folder, kept to write the results
struct TestRecords;  // what the test recorded

class TestRun {
 public:
  TestRun(std::shared_ptr<const PreparedTest> test, std::shared_ptr<const TestRecords> records,
          TestOutput output);
  const TestOutput& Output() const { return output_; }
  // The exports, worked out when asked for (they cost more than the test's summary).
  TestExports Exports() const;
  // Writes the results files into folder as the batch run writes them (the same bytes), by
  // running the same test again on the same stocks and weeks.
  void Write(const std::string& folder) const;

 private:
  std::shared_ptr<const PreparedTest> test_;
  std::shared_ptr<const TestRecords> records_;
  TestOutput output_;
};

// Runs one test on the folder's database and systems; nothing is written there except
// vtacct.ini with the defaults when it is missing and no account file is given (as simrun does).
TestRun RunTest(const std::string& folder, const RunChoices& choices);

// The results of the last test of a folder (with its database and systems), as reportgn reads
// them. (There is no summary of simrun --json: it holds figures of the run, such as the rule
// evaluations, that the results files do not keep.)
TestExports ReadResults(const std::string& folder);

// ---- Sweeps --------------------------------------------------------------------------------

struct SweepChoices {
  std::string folder;
  std::string text;  // the sweep file's JSON
  std::string name;  // the file's name that messages begin with ("" for none)
  int jobs = 1;
  int shardIndex = 1;  // K of K/N
  int shardCount = 1;  // N
};
// The number of tests of a sweep, after every check that simrun --sweep makes before it runs.
uint64_t CountSweepTests(const SweepChoices& choices);
struct SweepOutput {
  std::vector<std::string> lines;  // one JSON line per test, in run order (no newline)
  uint64_t failed = 0;             // tests whose line holds "error"
  bool interrupted = false;        // stopped by *stop: the lines are those finished before
};
// stop, when given, is looked at while the tests run: set, it stops the sweep soon.
SweepOutput RunSweep(const SweepChoices& choices, const std::atomic<bool>* stop = nullptr);

// A sweep running on threads of its own, its lines taken one by one as they are finished, in
// run order. The constructor makes every check of RunSweep (and throws its refusals) before
// the first test starts; the destructor stops the sweep and waits for it.
class SweepStream {
 public:
  explicit SweepStream(const SweepChoices& choices);
  ~SweepStream();
  SweepStream(const SweepStream&) = delete;
  SweepStream& operator=(const SweepStream&) = delete;

  enum class Taken { kLine, kWaiting, kEnd };
  // Waits at most `milliseconds` for the next line. kEnd once every line has been taken; a
  // sweep that could not go on throws its error then.
  Taken Take(int milliseconds, std::string& line);
  uint64_t Failed() const;  // tests whose line holds "error" (final at kEnd)
  void Stop();              // no more tests are started; the lines so far can still be taken

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vt::facade
