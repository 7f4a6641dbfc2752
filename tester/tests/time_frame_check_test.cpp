// Time frames the engine refuses (no week would be tested), the warm-up worked out beyond the
// 16 bits of a week number, and the S&P 500 equivalent over weeks whose index is 0.
#include <gtest/gtest.h>

#include "tester/backtest_setup.h"
#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

TEST(TesterTimeFrame, TheWarmUpIsWorkedOutIn32Bits) {
  // A crossing of a 32767-week average, looked at 32767 weeks back: 65534 weeks read before the
  // tested week.
  Rule huge = MakeRule(183, 32767, 0, 1);
  huge.lag = 32767;
  SystemRules rules =
      MakeSystemRules(MakeStoredSystem({{}, {MakeRule(171, 4, 0, 1)}, {}, {}, {huge}}), 1);
  const WarmUp warmUp = WorkOutWarmUp(rules);
  EXPECT_EQ(warmUp.week, 65536);
  EXPECT_EQ(warmUp.history, 65535);
  EXPECT_EQ(warmUp.rule, 1);
  EXPECT_EQ(RuleName(rules, warmUp.rule), "COVER SHORT rule 1");
  const PreparedRules prepared = PrepareRules(rules, 1, 10, 1 << 20);
  EXPECT_EQ(prepared.firstTradingWeek, 65536);
}

TEST(TesterTimeFrame, AFrameWithoutATradingWeekIsRefusedAndNothingWritten) {
  TemporaryDirectory dir;
  const MarketDatabase db = OpenFixture(MakeFixtureDatabase(3, 40, 1), dir);
  // A 10-week average crossing: warm-up 12 (BUY rule 2 needs the 11 weeks before it).
  SystemRules rules =
      MakeSystemRules(MakeStoredSystem({{}, {MakeRule(201, 0, 1, 1), MakeRule(183, 10, 0, 1)}}), 1);
  const struct {
    int first, last;
    const char* says;  // "" = a test runs
  } cases[] = {
      {1, 11,
       "the time frame ends at week 11 (14-MAR-86), before trading would start at week 12 "
       "(21-MAR-86): BUY rule 2 (length 10, lag 0) needs 11 weeks of history first (the "
       "rules' warm-up)"},
      {10, 10,
       "the time frame ends at week 10 (07-MAR-86), before trading would start at week 12 "
       "(21-MAR-86): BUY rule 2 (length 10, lag 0) needs 11 weeks of history first (the "
       "rules' warm-up)"},
      {10, 5,
       "the weeks are reversed: the first, week 10 (07-MAR-86), comes after the last, "
       "week 5 (31-JAN-86)"},
      {0, 5, "weeks 0 to 5 lie outside the database, which holds weeks 1 to 40"},
      {30, 41, "weeks 30 to 41 lie outside the database, which holds weeks 1 to 40"},
      {1, 12, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ":" + std::to_string(c.last));
    TestPlan plan;
    plan.system = &rules;
    plan.firstWeek = c.first;
    plan.lastWeek = c.last;
    plan.account = PlainAccount();
    NullObserver observer;
    MemorySink sink;
    TestOutcome outcome;
    const Status s = RunBackTest(db, plan, observer, sink, outcome);
    EXPECT_EQ(CheckTestedWeeks(db, rules, c.first, c.last).message(), c.says);
    if (std::string(c.says).empty()) {
      EXPECT_TRUE(s) << s.message();
      EXPECT_EQ(sink.summary.firstWeek, 12);
      EXPECT_EQ(sink.summary.lastWeek, 12);
    } else {
      EXPECT_EQ(s.message(), c.says);
      EXPECT_FALSE(sink.written);
      EXPECT_TRUE(sink.weeks.empty());
    }
  }
  // Rules that need more weeks than the database holds are named, whatever the frame.
  Rule longer = MakeRule(171, 60, 0, 1);
  SystemRules tooLong = MakeSystemRules(MakeStoredSystem({{}, {}, {}, {longer}}), 1);
  EXPECT_EQ(CheckHistoryNeeded(db, tooLong).message(),
            "SELL SHORT rule 1 (length 60, lag 0) needs 61 weeks of history, more than the 40 "
            "weeks the database holds");
  EXPECT_EQ(CheckTestedWeeks(db, tooLong, 1, 40).message(),
            CheckHistoryNeeded(db, tooLong).message());
}

// An index of 0 is not expected in the calendar. The equivalent then buys no units: its money
// waits, uninvested, for a week with an index, and its units keep their last value.
TEST(TesterTimeFrame, TheSp500EquivalentKeepsAFiniteFigureOverWeeksWithoutAnIndex) {
  for (const bool everyWeek : {false, true}) {
    SCOPED_TRACE(everyWeek ? "no index in any week" : "no index in weeks 5 to 7");
    TemporaryDirectory dir;
    FixtureDatabase fx = MakeFixtureDatabase(2, 12, 1);
    for (int w = 1; w <= 12; ++w) {
      fx.Calendar(w).sp500 = everyWeek || (w >= 5 && w <= 7) ? 0.0f : 200.0f;
      fx.Calendar(w).sp500Dividend = 0;
    }
    const MarketDatabase db = OpenFixture(fx, dir);
    // A system that never trades (a price above $1,000,000), and 100 invested a week.
    SystemRules rules = MakeSystemRules(MakeStoredSystem({{}, {MakeRule(201, 0, 1e6f, 1)}}), 1);
    TestPlan plan;
    plan.system = &rules;
    plan.firstWeek = 1;
    plan.lastWeek = 12;
    plan.account = PlainAccount();
    plan.account.weeklyInvestment = 100;
    NullObserver observer;
    MemorySink sink;
    TestOutcome outcome;
    ASSERT_TRUE(RunBackTest(db, plan, observer, sink, outcome));
    // Trading from week 2 (the rule looks at the week before): the starting row, then 11 weeks.
    ASSERT_EQ(sink.weeks.size(), 12u);
    // At a constant index (or none) the equivalent is the money put in: 100000, and 100 a
    // week from the first trading week on.
    for (const WeeklyAccountRecord& row : sink.weeks) {
      EXPECT_EQ(row.sp500Equivalent, 100000.0f + 100.0f * static_cast<float>(row.week - 1))
          << "week " << row.week;
    }
    EXPECT_EQ(sink.summary.sp500Balance, 101100.0f);
  }
}

}  // namespace
}  // namespace vt
