#include "simrun/batch/batch_run.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <variant>

#include "data/market_database.h"
#include "data/record_file.h"
#include "data/settings_files.h"
#include "data/test_settings.h"
#include "simrun/batch/batch_command_line.h"
#include "simrun/batch/progress_bar.h"
#include "simrun/stop_signals.h"
#include "sweeps/batch_choices.h"
#include "sweeps/batch_summary.h"
#include "systems/system_files.h"
#include "tester/backtest_run.h"
#include "text/cp437.h"

namespace vt {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitStopped = 3;

// The batch run's observer: an optional progress bar, and the stop signals as the stop key (the
// summary of the last completed week is written, as after Esc).
class BatchObserver final : public TestObserver {
 public:
  explicit BatchObserver(ProgressBarObserver* bar) : bar_(bar) {}
  void OnRetrieval(int percent) override {
    if (bar_) bar_->OnRetrieval(percent);
  }
  void OnTestStarted(const TestStart& s) override {
    if (bar_) bar_->OnTestStarted(s);
  }
  void OnWeekClosed(int week, const AccountState& a) override {
    if (bar_) bar_->OnWeekClosed(week, a);
  }
  void OnTestFinished(int last, bool stopped) override {
    if (bar_) bar_->OnTestFinished(last, stopped);
  }
  bool StopRequested() override { return StopSignals::Caught() != 0; }
  // It shows nothing of the stocks: a stop signal is looked at once a week.
  bool FollowsEachStock() const override { return false; }

 private:
  ProgressBarObserver* bar_;
};

// Everything a batch test needs before it runs.
struct BatchTest {
  MarketDatabase db;
  SystemRules system;
  TestPlan plan;
  std::string universeLabel;
};

void Check(const Status& s) {
  if (!s) throw BadArgument{s.message()};
}

// The stored system of --system, refused when the system list does not hold it.
void LoadSystem(const std::string& number, SystemRules& system) {
  Catalogue catalogue;
  Check(ScanCatalogue("", catalogue));
  const int count = static_cast<int>(catalogue.systems.size());
  Check(LoadSystemRules("", ChooseSystemNumber(number, count), system));
}

// The account of --account, or vtacct.ini (created with the defaults when missing).
void LoadAccount(const std::string& file, AccountSettings& account) {
  if (!file.empty()) {
    if (!FileExists(file)) throw BadArgument{"--account " + file + ": file not found"};
    Check(ReadAccountFile(file, account));
    return;
  }
  Check(CreateDefaultAccount(kAccountFile));
  Check(ReadAccount(kAccountFile, account));
}

// The test settings of --settings, or vttest.json when present (the defaults otherwise).
void LoadTestSettings(const std::string& file, TestSettings& settings) {
  if (!file.empty()) {
    if (!FileExists(file)) throw BadArgument{"--settings " + file + ": file not found"};
    Check(ReadTestSettings(file, settings));
    return;
  }
  Check(ReadFolderTestSettings("", settings));
}

// Reads the system, the database and the account and works out the universe and the weeks.
void PrepareTest(const BatchOptions& o, BatchTest& t) {
  LoadSystem(o.system, t.system);
  Check(OpenMarketDatabase("", t.db));
  t.universeLabel = ChooseUniverse(t.db, o, t.plan);
  ChooseTimeFrame(t.db, o, t.plan);
  t.plan.system = &t.system;
  CheckTimeFrame(t.db, o, t.plan);
  LoadAccount(o.account, t.plan.account);
  LoadTestSettings(o.settings, t.plan.settings);
}

// Runs the test with the stop signals as its stop key and the progress bar when standard error
// is a terminal (and --quiet is not given).
Status RunWithInterrupt(const BatchTest& t, bool quiet, ResultsFileWriter& writer,
                        TestOutcome& outcome) {
  const StopSignals stopSignals;
  ProgressBarObserver bar(stderr);
  const bool showBar = !quiet && ::isatty(STDERR_FILENO) != 0;
  BatchObserver observer(showBar ? &bar : nullptr);
  return RunBackTest(t.db, t.plan, observer, writer, outcome);
}

int Failed(const std::string& message) {
  std::fprintf(stderr, "simrun: %s\n", VisibleUtf8(message).c_str());
  return kExitFailed;
}

}  // namespace

int BatchMain(int argc, char** argv) {
  std::variant<BatchOptions, int> parsed = ParseBatchOptions(argc, argv);
  if (const int* exitStatus = std::get_if<int>(&parsed)) return *exitStatus;
  const BatchOptions& o = std::get<BatchOptions>(parsed);

  BatchTest t;
  try {
    PrepareTest(o, t);
  } catch (const BadArgument& bad) {
    std::fprintf(stderr, "simrun: %s\n", VisibleUtf8(bad.message).c_str());
    return kExitBadArguments;
  }

  // A rule that cannot be evaluated never holds; say so once, before the test.
  for (const std::string& line : IgnoredRules(t.system)) {
    std::fprintf(stderr, "simrun: %s\n", VisibleUtf8(line).c_str());
  }

  ResultsFileWriter writer("");
  Status s = writer.Begin(t.plan.universeMode, t.plan.testStocks);
  if (!s) return Failed(s.message());
  writer.KeepTestedSystem(TestedRecords(t.system));
  writer.KeepTestSettings(t.plan.settings);
  writer.KeepDelistings(!t.db.spans.empty());
  TestOutcome outcome;
  s = RunWithInterrupt(t, o.quiet, writer, outcome);
  if (!s) return Failed(s.message());
  if (outcome.retrievalInterrupted) {
    // Stopped before the first week: there is no test to report, and the previous results stand.
    std::fprintf(stderr, "simrun: stopped while the stock data was being retrieved; no test ran\n");
    return kExitStopped;
  }
  const int positions =
      t.plan.universeMode == 0 ? t.db.stockCount : static_cast<int>(t.plan.testStocks.size());
  const std::vector<TransactionRecord> transactions = writer.Transactions();
  const std::vector<WeeklyAccountRecord> weeks = writer.Weeks();
  BatchReport report{&t.db, &t.system, t.universeLabel, positions, &outcome, &transactions, &weeks};
  report.monteCarloRuns = o.monteCarloRuns;
  report.monteCarloSeed = o.monteCarloSeed;
  report.settings = &t.plan.settings;
  PrintSummary(report, o.json);
  return outcome.stopped ? kExitStopped : kExitDone;
}

}  // namespace vt
