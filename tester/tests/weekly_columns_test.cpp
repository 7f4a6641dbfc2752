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

TEST(WeeklyColumns, OverAFrameHoldOnlyItsWeeksOfTheSource) {
  Market m(7);
  struct Case {
    int from, to;
    int firstWeek;
    unsigned weeks;
  };
  const Case cases[] = {
      {20, 30, 20, 11},           // inside the source
      {-5, 3, 1, 3},              // before its first week: clipped
      {55, 90, 55, kWeeks - 54},  // past its last week: clipped
      {70, 80, 1, 0},             // none of its weeks
      {1, kWeeks, 1, kWeeks},     // all of them
  };
  for (const Case& c : cases) {
    WeeklyColumns columns;
    BuildWeeklyColumns(m.view.inMemory, 1u << kCloseColumn, c.from, c.to, columns);
    ASSERT_EQ(columns.firstWeek, c.firstWeek) << c.from;
    ASSERT_EQ(columns.weeks, c.weeks) << c.from;
    for (int p = 1; p <= kStocks; ++p) {
      for (unsigned i = 0; i < columns.weeks; ++i) {
        const int w = columns.firstWeek + static_cast<int>(i);
        const WeeklyRecord r = WeeklyRecord::Decode(m.view.inMemory.Record(w, p));
        ASSERT_EQ(columns.Column(kCloseColumn, p)[i], static_cast<float>(r.close)) << p << w;
      }
    }
    EXPECT_TRUE(columns.Cover(m.view.inMemory, 1u << kCloseColumn, c.from, c.to)) << c.from;
  }
  WeeklyColumns frame;
  BuildWeeklyColumns(m.view.inMemory, 1u << kCloseColumn, 20, 30, frame);
  EXPECT_FALSE(frame.Cover(m.view.inMemory, 1u << kCloseColumn));  // not every week
  EXPECT_FALSE(frame.Cover(m.view.inMemory, 1u << kCloseColumn, 19, 30));
  EXPECT_FALSE(frame.Cover(m.view.inMemory, 1u << kCloseColumn, 20, 31));
  EXPECT_TRUE(frame.Cover(m.view.inMemory, 1u << kCloseColumn, 22, 28));
}

// The benchmark system over the market from firstWeek, with the given columns decoded
// beforehand.
MemorySink RunWith(const MarketDatabase& db, const WeeklyColumns* shared, int firstWeek = 1) {
  SystemRules system = MakeSystemRules(MakeBenchmarkSystem(), 1);
  TestPlan plan;
  plan.system = &system;
  plan.firstWeek = firstWeek;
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
  // A short frame decodes only its own weeks (and its look-back) and reads the same values as
  // from columns of every week.
  const MemorySink late = RunWith(m.db, nullptr, 45);
  const MemorySink lateShared = RunWith(m.db, &shared, 45);
  EXPECT_EQ(late.transactions, lateShared.transactions);
  EXPECT_EQ(late.weeks, lateShared.weeks);
  EXPECT_EQ(late.summary, lateShared.summary);
}

}  // namespace
}  // namespace vt
