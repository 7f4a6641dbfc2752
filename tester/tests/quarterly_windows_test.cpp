// Window highs and lows on quarterly variables: the warm-up of the rules' own history, the same
// trades with or without ring buffers (whatever their memory budget), and never a week read
// before the first week the working copy holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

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
      // A quarterly variability sum reads back to W − N, never a quarter further.
      {"122, 4 quarters", QuarterlyRule(122, 4, 0, 1, 1, 7, 0), 54},
      {"122, 4 quarters, lag 1 quarter",
       [] {
         Rule r = QuarterlyRule(122, 4, 0, 1, 1, 7, 0);
         r.lag = kQuarter;
         return r;
       }(),
       67},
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

// A 52-week variability rule on the quarterly market value that holds whenever it is evaluated
// buys in week 54, the first trading week.
TEST(TesterQuarterlyWindows, QuarterlyVariabilityTradesFromItsFirstTradingWeek) {
  TemporaryDirectory dir;
  const MarketDatabase db = OpenFixture(MakeFixtureDatabase(1, 80, 1), dir);
  SystemRules system =
      MakeSystemRules(MakeStoredSystem({{}, {QuarterlyRule(122, 4, 0, 1, 1, 7, 0)}}), 1);
  TestPlan plan;
  plan.system = &system;
  plan.lastWeek = db.weekCount;
  plan.account = PlainAccount();
  plan.directory = dir.Path();
  NullObserver observer;
  MemorySink sink;
  TestOutcome outcome;
  ASSERT_TRUE(RunBackTest(db, plan, observer, sink, outcome).ok());
  EXPECT_EQ(outcome.summary.firstWeek, 54);
  ASSERT_FALSE(sink.transactions.empty());
  EXPECT_EQ(sink.transactions.front().week, 54);
}

// One stock whose market value (variable 7) follows its close: 10 in every week but the ones
// given. The calendar starts on the given date.
FixtureDatabase OneStockOfCloses(int weeks, FixtureDate start,
                                 std::initializer_list<std::pair<int, int16_t>> closes) {
  FixtureDatabase fx = MakeFixtureDatabase(1, weeks, 1, -1, start);
  for (int w = 1; w <= weeks; ++w) fx.Weekly(w, 1).close = 10;
  for (const auto& [week, close] : closes) fx.Weekly(week, 1).close = close;
  return fx;
}

// BUY when the market value makes a new 26-week high, on the quarterly figure.
StoredSystem NewQuarterlyHighSystem() {
  return MakeStoredSystem({{}, {QuarterlyRule(91, 2, 0, 0, 1, 7, 1)}});
}

// The window takes its values where its ring would: started over the window of its first
// evaluation in whatever week of a quarter that falls, then moved on by one value at each
// quarter's first week, never read again over the window of a later week.
TEST(TesterQuarterlyWindows, AWindowStartedWithinAQuarterMovesOnByOneValue) {
  struct Case {
    const char* what;
    FixtureDatabase market;
    int firstWeek, lastWeek;
  } cases[] = {
      // No anchor week: quarters begin at weeks 2, 15, 28, 41, 54. The window starts at week 17
      // over {v(4), v(17)} and moves at week 28 to {v(17), v(28)}: 30 in week 41 is no new high.
      {"no anchor", OneStockOfCloses(60, {}, {{17, 50}, {41, 30}}), 30, 60},
      // From 1-JAN-88 the anchor week 40 makes weeks 27 .. 40 one quarter: the window started
      // at week 27 over {v(14), v(27)} moves at week 41 to {v(27), v(41)}, so 30 in week 54 is
      // no new high either.
      {"the anchor's quarter", OneStockOfCloses(70, {1988, 1, 1}, {{27, 50}, {54, 30}}), 40, 70},
  };
  for (Case& c : cases) {
    TemporaryDirectory dir;
    const MarketDatabase db = OpenFixture(c.market, dir);
    for (std::size_t budget : {std::size_t{1} << 24, std::size_t{0}}) {
      SystemRules system = MakeSystemRules(NewQuarterlyHighSystem(), 1);
      TestPlan plan;
      plan.system = &system;
      plan.firstWeek = c.firstWeek;
      plan.lastWeek = c.lastWeek;
      plan.account = PlainAccount();
      plan.ringBudget = budget;
      plan.directory = dir.Path();
      NullObserver observer;
      MemorySink sink;
      TestOutcome outcome;
      ASSERT_TRUE(RunBackTest(db, plan, observer, sink, outcome).ok());
      EXPECT_TRUE(sink.transactions.empty())
          << c.what << ", ring budget " << budget << ": bought in week "
          << sink.transactions.front().week;
    }
  }
}

// The window high and low as the ring works them out, step by step: started over the window of
// the first evaluation; at a quarter's first week (w' = W − 1 from the anchor on, else W; w' − 1
// a multiple of 13) the newest value enters, the oldest leaves, and the extreme is found again
// over the ring only when the one leaving was it; in every other week the figure stays.
struct ReferenceRing {
  int k = 0;
  int anchor = 0;
  bool high = true;
  bool started = false;
  std::vector<float> r;  // r[1] the newest .. r[k] the oldest
  float h = 0;

  float Pick(float a, float b) const { return high ? std::max(a, b) : std::min(a, b); }
  template <typename Values>
  float At(int w, int n, const Values& v) {
    const float x0 = v(w);
    if (!started) {
      started = true;
      r.assign(static_cast<std::size_t>(k) + 1, 0);
      h = high ? -99999.0f : 100000000.0f;
      int index = k;
      for (int u = w - n + kQuarter; u <= w - kQuarter; u += kQuarter, --index) {
        r[static_cast<std::size_t>(index)] = v(u);
        h = Pick(h, v(u));
      }
      h = Pick(h, x0);
      r[1] = x0;
      return h;
    }
    const int shifted = w >= anchor ? w - 1 : w;
    if ((shifted - 1) % kQuarter != 0) return h;
    const bool oldestWasExtreme = r[static_cast<std::size_t>(k)] == h;
    r[0] = x0;
    if (oldestWasExtreme) h = high ? -99999.0f : 100000000.0f;
    for (int j = k; j >= 1; --j) {
      r[static_cast<std::size_t>(j)] = r[static_cast<std::size_t>(j - 1)];
      if (oldestWasExtreme) h = Pick(h, r[static_cast<std::size_t>(j)]);
    }
    if (!oldestWasExtreme) h = Pick(h, x0);
    return h;
  }
};

// Every start week of a quarter (weeks 14 .. 26) and of the anchor's 14-week quarter (27 .. 40),
// with a ring and without, high and low: the figure is the reference ring's in every week. A
// second stock is evaluated only in some weeks, first weeks of quarters among those left out;
// its figure is still that of a rule evaluated every week since it started.
TEST(TesterQuarterlyWindows, EveryStartWeekGivesTheRingsFigureWithOrWithoutARing) {
  constexpr int kWeeks = 130;
  FixtureDatabase fx = MakeFixtureDatabase(2, kWeeks, 1, -1, {1988, 1, 1});
  uint32_t state = 12345;
  for (int w = 1; w <= kWeeks; ++w) {
    for (int s = 1; s <= 2; ++s) {
      state = state * 1103515245u + 12345u;
      fx.Weekly(w, s).close = static_cast<int16_t>(20 + (state >> 16) % 400);
    }
  }
  TemporaryDirectory dir;
  const MarketDatabase db = OpenFixture(fx, dir);
  ASSERT_EQ(db.anchorWeek, 40);
  const auto skipped = [](int w) { return w % 7 == 3 || w == 41 || w == 54 || w == 80; };
  for (int quarters : {2, 3}) {
    for (int highLow : {1, 2}) {
      for (std::size_t budget : {std::size_t{1} << 24, std::size_t{0}}) {
        const Rule rule = QuarterlyRule(91, quarters, 0, 0, 1, 7, highLow);
        EngineHarness h(fx, MakeStoredSystem({{}, {rule}}), 1, PlainAccount(), budget);
        const TestRule& r = h.rule(0);
        ASSERT_EQ(r.ringIndex > 0, budget > 0);
        const WindowMode mode = highLow == 1 ? kWindowHigh : kWindowLow;
        for (int startWeek = 14; startWeek <= 40; ++startWeek) {
          SCOPED_TRACE(std::to_string(quarters) + " quarters, " + (highLow == 1 ? "high" : "low") +
                       ", ring budget " + std::to_string(budget) + ", started in week " +
                       std::to_string(startWeek));
          for (int p = 1; p <= 2; ++p) {
            ResetRunningFigures(h.e.figures.tables, r, p);
            const auto v = [&](int w) {
              return FetchValue(h.e.market, w, p, DataObject::kStock,
                                DataVariable::kCapitalisation);
            };
            ReferenceRing ring{quarters, db.anchorWeek, highLow == 1};
            for (int w = startWeek; w <= kWeeks; ++w) {
              const float expected = ring.At(w, rule.length, v);
              if (p == 2 && w != startWeek && skipped(w)) continue;
              ASSERT_EQ(WindowCalc(h.e, r, mode, w, p), expected)
                  << "week " << w << ", stock " << p;
            }
          }
        }
      }
    }
  }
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
