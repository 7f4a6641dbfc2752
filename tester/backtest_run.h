// The back-test engine: one test of one system over a stock universe and a time frame, with a
// simulated account. The engine links no screen code: a display watches through a TestObserver
// (and hands it the keyboard), and the results go to a ResultSink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/fetch.h"
#include "data/market_database.h"
#include "data/result_records.h"
#include "data/settings_records.h"
#include "data/status.h"
#include "data/test_settings.h"
#include "tester/backtest_rules.h"
#include "tester/candidate_choice.h"
#include "tester/observer.h"
#include "tester/result_sink.h"
#include "tester/weekly_columns.h"

namespace vt {

struct TestPlan {
  SystemRules* system = nullptr;
  int universeMode = 0;             // 0 every database stock (position = stock number), 1 a list
  std::vector<int16_t> testStocks;  // universeMode 1: the database stock of each position
  int firstWeek = 1;
  int lastWeek = 0;
  AccountSettings account;
  TestSettings settings;  // beyond the account: the costs of trading
  // Memory the working table may take; a larger copy goes to the working file wkqtr.tmp.
  std::size_t workingTableBudget = std::size_t{1} << 31;
  // Memory the ring buffers of the window rules may take; rules beyond it go without.
  std::size_t ringBudget = std::size_t{1} << 28;
  std::string directory;  // where wkqtr.tmp is written ("" = current)
  // A listed universe's working table built beforehand and read by several tests at once (it is
  // never changed): used instead of building one when it holds the plan's stocks and every week
  // the test reads. Weeks it holds before the test's base week are never read.
  const WorkingCopy* sharedCopy = nullptr;
  // The weekly columns of the test's source in memory (the database's or sharedCopy's records)
  // decoded beforehand and read by several tests at once: used when they hold every column the
  // test's rules read, else the test decodes its own.
  const WeeklyColumns* sharedColumns = nullptr;
};

// What trading cost beyond the flat commission (with extended costs in force).
struct CostTotals {
  bool extended = false;
  float commissions = 0;
  float slippage = 0;
  float borrowFees = 0;
};

// The entry signals not taken (with sizing, limits or a ranking in force).
struct SignalTotals {
  bool shown = false;
  SkippedSignals skipped;
};

struct TestOutcome {
  bool retrievalInterrupted = false;  // Esc while the working copy was built: no test
  bool stopped = false;               // ended by Esc or F10 during the test
  TestSummaryRecord summary;
  PreparedRules prepared;
  int16_t sourceMode = 0;  // where the stock-weeks were read
  int64_t stockWeeks = 0;  // positions × trading weeks run
  int64_t ruleEvaluations = 0;
  int64_t transactions = 0;
  int64_t delistings = 0;  // positions closed at their stock's last listed week
  int winningTrades = 0;
  int losingTrades = 0;
  CostTotals costs;
  SignalTotals signals;
};

// Runs one test: prepares the rules, builds the working copy for a listed universe, walks the
// weeks and writes the summary through the sink. Errors are plan errors (an empty universe, a
// stock or week outside the database) or the sink's and working file's.
Status RunBackTest(const MarketDatabase& db, const TestPlan& plan, TestObserver& observer,
                   ResultSink& sink, TestOutcome& outcome);

// Pieces of the weekly loop, for the tests and the later display (EvaluateClass and
// DisableClass in evaluate_rule.h).
struct EngineState;
// Walks weeks firstWeek .. lastWeek; returns the week after the last completed one. A stop
// within a week takes back the trades that week made (none of them reaches the sink).
int RunTest(EngineState& e, bool& stopped);
TestSummaryRecord MakeTestSummary(const EngineState& e, int systemNumber, int universeMode,
                                  int lastCompletedWeek);

}  // namespace vt
