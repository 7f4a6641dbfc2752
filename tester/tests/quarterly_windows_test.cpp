// Window highs and lows on quarterly variables: the warm-up of the rules' own history, the same
// trades with or without ring buffers (whatever their memory budget), and never a week read
// before the first week the working copy holds.
#include <gtest/gtest.h>

#include "tester/tests/engine_harness.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

constexpr int kQuarter = 13;

// A rule on a quarterly variable, its window given in quarters.
Rule QuarterlyRule(int kind, int quarters, float value, int sense, int object, int variable,
                   int highLow) {
  Rule r =
      WithHighLow(MakeRule(kind, quarters * kQuarter, value, sense, object, variable), highLow);
  r.periodWeeks = kQuarter;
  return r;
}

TEST(TesterQuarterlyWindows, WarmUpIsTheRulesOwnHistory) {
  struct Case {
    const char* what;
    Rule rule;
    int firstTradingWeek;
  } cases[] = {
      // A 39-week (3-quarter) window read up to the week before: 39 weeks of history, plus 2.
      {"193, 3 quarters", QuarterlyRule(193, 3, 5, 1, 1, 8, 1), 41},
      {"91 high, 4 quarters", QuarterlyRule(91, 4, 0, 0, 1, 6, 1), 54},
      {"194 low, 2 quarters, lag 1 quarter",
       [] {
         Rule r = QuarterlyRule(194, 2, -5, 2, 1, 7, 2);
         r.lag = kQuarter;
         return r;
       }(),
       41},
      // Kind 121 reads its window up to the tested week: one quarter less.
      {"121, 4 quarters", QuarterlyRule(121, 4, 10, 0, 1, 8, 1), 41},
  };
  for (const Case& c : cases) {
    for (std::size_t ringBudget : {std::size_t{1} << 24, std::size_t{0}}) {
      SystemRules system = MakeSystemRules(MakeStoredSystem({{}, {c.rule}}), 1);
      const PreparedRules p = PrepareRules(system, 1, 10, ringBudget);
      EXPECT_EQ(p.firstTradingWeek, c.firstTradingWeek) << c.what << ", budget " << ringBudget;
    }
  }
}

struct TestRun {
  std::vector<TransactionRecord> transactions;
  TestSummaryRecord summary;
};

TestRun RunQuarterlyTest(const MarketDatabase& db, const StoredSystem& stored, int universeMode,
                         int firstWeek, std::size_t ringBudget, const std::string& directory) {
  SystemRules system = MakeSystemRules(stored, 1);
  TestPlan plan;
  plan.system = &system;
  plan.universeMode = universeMode;
  if (universeMode == 1) {
    for (int s = 1; s <= db.stockCount; ++s) plan.testStocks.push_back(static_cast<int16_t>(s));
  }
  plan.firstWeek = firstWeek;
  plan.lastWeek = db.weekCount;
  plan.account = PlainAccount();
  plan.ringBudget = ringBudget;
  plan.directory = directory;
  NullObserver observer;
  MemorySink sink;
  TestOutcome outcome;
  const Status s = RunBackTest(db, plan, observer, sink, outcome);
  EXPECT_TRUE(s.ok()) << s.message();
  outcome.summary.universeMode = 0;
  return {sink.transactions, outcome.summary};
}

// Every window kind on the three quarterly variables of the stock, its group and the market:
// with rings and without, from the database files and from a working copy that begins with the
// rules' history, tests starting at the first week, in the middle of a quarter and across the
// anchor week's longer quarter give the same trades. The SELL class has the same rule: its
// figures are reset whenever no position is open, so they restart in any week of a quarter.
TEST(TesterQuarterlyWindows, RingsOrNoneAndEverySourceGiveTheSameTrades) {
  TemporaryDirectory dir;
  const MarketDatabase db = OpenFixture(MakeSyntheticMarket(8, 260, 3, 3), dir);
  ASSERT_GT(db.anchorWeek, 0);
  struct Kind {
    int kind, quarters;
    float value;
    int sense, highLow;
  } kinds[] = {{91, 3, 0, 0, 1},   {91, 2, 0, 0, 2},  {121, 4, 40, 0, 1}, {191, 3, -10, 1, 1},
               {192, 2, 10, 2, 2}, {193, 3, 5, 1, 1}, {194, 2, -5, 2, 2}};
  std::size_t trades = 0;
  for (const Kind& k : kinds) {
    for (int object : {1, 2, 3}) {
      for (int variable : {6, 7, 8}) {
        const Rule rule =
            QuarterlyRule(k.kind, k.quarters, k.value, k.sense, object, variable, k.highLow);
        const StoredSystem system =
            MakeStoredSystem({{}, {rule}, {rule, Super(MakeRule(44, 0, 9, 0))}});
        for (int firstWeek : {1, 70, 150}) {
          SCOPED_TRACE("kind " + std::to_string(k.kind) + ", object " + std::to_string(object) +
                       ", variable " + std::to_string(variable) + ", first week " +
                       std::to_string(firstWeek));
          const TestRun base =
              RunQuarterlyTest(db, system, 0, firstWeek, std::size_t{1} << 24, dir.Path());
          trades += base.transactions.size();
          for (int universeMode : {0, 1}) {
            for (std::size_t budget : {std::size_t{1} << 24, std::size_t{0}}) {
              const TestRun other =
                  RunQuarterlyTest(db, system, universeMode, firstWeek, budget, dir.Path());
              EXPECT_EQ(other.transactions, base.transactions)
                  << "universe " << universeMode << ", ring budget " << budget;
              EXPECT_EQ(other.summary, base.summary)
                  << "universe " << universeMode << ", ring budget " << budget;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(trades, 1000u);  // the rules hold often enough for the comparison to mean something
}

}  // namespace
}  // namespace vt
