// The weekly columns: each cell is the stored field of its position and week, only the columns
// asked for are decoded, and a test reads columns decoded beforehand only when they were
// decoded from its own records and hold what its rules read.
#include <gtest/gtest.h>

#include <vector>

#include "tester/tests/engine_harness.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

constexpr int kStocks = 6;
constexpr int kWeeks = 60;

struct Market {
  TemporaryDirectory dir;
  MarketDatabase db;
  MarketView view;
  explicit Market(uint64_t seed) {
    db = OpenFixture(MakeSyntheticMarket(kStocks, kWeeks, seed), dir);
    view.db = &db;
    AttachStockWeekSource(view, FetchState{});
  }
};

constexpr int kHighColumn = WeeklyColumnOf(2);
constexpr int kCloseColumn = WeeklyColumnOf(6);

TEST(WeeklyColumns, HoldTheStoredFieldsOfEachPositionAndWeek) {
  Market m(3);
  const unsigned mask = (1u << kHighColumn) | (1u << kCloseColumn);
  WeeklyColumns columns;
  BuildWeeklyColumns(m.view.inMemory, mask, columns);
  ASSERT_TRUE(columns.Holds(kHighColumn));
  ASSERT_TRUE(columns.Holds(kCloseColumn));
  EXPECT_FALSE(columns.Holds(WeeklyColumnOf(0)));  // volume was not asked for
  for (int p = 1; p <= kStocks; ++p) {
    for (int w = 1; w <= kWeeks; ++w) {
      const WeeklyRecord r = WeeklyRecord::Decode(m.view.inMemory.Record(w, p));
      ASSERT_EQ(columns.Column(kCloseColumn, p)[w - 1], static_cast<float>(r.close)) << p << w;
      ASSERT_EQ(columns.Column(kHighColumn, p)[w - 1], static_cast<float>(r.high)) << p << w;
    }
  }
  EXPECT_TRUE(columns.Cover(m.view.inMemory, mask));
  EXPECT_TRUE(columns.Cover(m.view.inMemory, 1u << kCloseColumn));
  EXPECT_FALSE(columns.Cover(m.view.inMemory, mask | 1u));  // volume missing
  Market other(4);
  EXPECT_FALSE(columns.Cover(other.view.inMemory, mask));  // decoded from other records
  // A source not in memory decodes nothing.
  WeeklyColumns none;
  BuildWeeklyColumns(StockWeekSource{}, kAllWeeklyColumns, none);
  EXPECT_FALSE(none.Holds(kCloseColumn));
}

// The benchmark system over the market, with the given columns decoded beforehand.
MemorySink RunWith(const MarketDatabase& db, const WeeklyColumns* shared) {
  SystemRules system = MakeSystemRules(MakeBenchmarkSystem(), 1);
  TestPlan plan;
  plan.system = &system;
  plan.firstWeek = 1;
  plan.lastWeek = kWeeks;
  plan.account = PlainAccount();
  plan.sharedColumns = shared;
  NullObserver observer;
  MemorySink sink;
  TestOutcome outcome;
  EXPECT_TRUE(RunBackTest(db, plan, observer, sink, outcome).ok());
  return sink;
}

TEST(WeeklyColumns, ATestReadsSharedColumnsOnlyWhenTheyAreItsOwn) {
  Market m(5);
  const MemorySink own = RunWith(m.db, nullptr);
  ASSERT_FALSE(own.transactions.empty());
  WeeklyColumns shared;
  BuildWeeklyColumns(m.view.inMemory, kAllWeeklyColumns, shared);
  Market other(6);
  WeeklyColumns foreign;
  BuildWeeklyColumns(other.view.inMemory, kAllWeeklyColumns, foreign);
  WeeklyColumns closesOnly;  // the benchmark system reads highs and lows too
  BuildWeeklyColumns(m.view.inMemory, 1u << kCloseColumn, closesOnly);
  for (const WeeklyColumns* columns : {&shared, &foreign, &closesOnly}) {
    const MemorySink run = RunWith(m.db, columns);
    EXPECT_EQ(run.transactions, own.transactions);
    EXPECT_EQ(run.weeks, own.weeks);
    EXPECT_EQ(run.summary, own.summary);
  }
}

}  // namespace
}  // namespace vt
