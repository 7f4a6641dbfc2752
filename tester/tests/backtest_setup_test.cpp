// Stock universe and time frame set-up.
#include "tester/backtest_setup.h"

#include <gtest/gtest.h>

#include "data/dates.h"
#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

TEST(TesterSetup, GroupRestrictionsAndRandomDraws) {
  // 10 stocks in 4 groups (codes 101 .. 104, stock s in group (s − 1) % 4 + 1).
  TemporaryDirectory dir;
  MarketDatabase db = OpenFixture(MakeFixtureDatabase(10, 20, 4), dir);
  GroupRestriction exclude{GroupChoice::kExcludeGroups, {101}};  // stocks 1, 5, 9
  const std::vector<bool> excluded = ExcludedStocks(db, exclude);
  EXPECT_EQ(AvailableCount(excluded), 7);
  EXPECT_EQ(RestrictionText(exclude), "Excluded:  101");
  GroupRestriction include{GroupChoice::kIncludeOnlyGroups, {102, 104}};
  EXPECT_EQ(AvailableCount(ExcludedStocks(db, include)), 5);
  EXPECT_EQ(RestrictionText(include), "Included:  102 104");
  EXPECT_EQ(RestrictionText(GroupRestriction{}), "None - All Groups Included");
  EXPECT_EQ(LargestRandomCount(100), 26);
  EXPECT_EQ(LargestRandomCount(7), 2);

  // Standard twice: the same stocks in the same order, none excluded, none twice.
  const std::vector<int16_t> a = DrawRandomList(db, excluded, 5, false);
  const std::vector<int16_t> b = DrawRandomList(db, excluded, 5, false);
  EXPECT_EQ(a, b);
  ASSERT_EQ(a.size(), 5u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_FALSE(excluded[static_cast<std::size_t>(a[i] - 1)]);
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(a[i], a[j]);
  }
  // All available stocks of selected groups: every one, once; no endless draw beyond them.
  StockDrawRandom start;
  EXPECT_EQ(DrawStockList(db, excluded, 99, start).size(), 7u);
  EXPECT_EQ(FindTicker(db, "s3"), 3);
  EXPECT_EQ(FindTicker(db, "XYZ"), 0);
  EXPECT_EQ(UniverseLabel(db, 1, true, a), "5 RANDOM");
  EXPECT_EQ(UniverseLabel(db, 1, false, {3}), "S3");
}

// The ticker index of a list of many tickers finds what FindTicker finds: case and blanks typed
// do not matter, a ticker stored twice gives its first stock, and a stored inner blank must be
// typed as stored once blanks are dropped.
TEST(TesterSetup, TickerIndexFindsWhatFindTickerFinds) {
  FixtureDatabase fx = MakeFixtureDatabase(6, 4, 2);
  fx.Stock(2).ticker.Assign("ab c");
  fx.Stock(4).ticker.Assign("S3");  // the same as stock 3
  fx.Stock(5).ticker.Assign("xy");
  TemporaryDirectory dir;
  MarketDatabase db = OpenFixture(fx, dir);
  const TickerIndex index(db);
  for (const char* typed : {"s3", " S 3 ", "AB C", "abc", "XY", "xy ", "S6", "S7", "", "  "}) {
    EXPECT_EQ(index.Find(typed), FindTicker(db, typed)) << "\"" << typed << "\"";
  }
  EXPECT_EQ(index.Find("s3"), 3);
  EXPECT_EQ(index.Find("xy"), 5);
}

TEST(TesterSetup, StandardListIsPinned) {
  // The Standard list is reproducible across builds and machines: seed 234's first draws.
  TemporaryDirectory dir;
  MarketDatabase db = OpenFixture(MakeFixtureDatabase(100, 5, 1), dir);
  const std::vector<int16_t> list = DrawRandomList(db, std::vector<bool>(100, false), 2, false);
  StockDrawRandom r(kStandardListSeed);
  const int first = static_cast<int>(r.Next() * 100) + 1;
  EXPECT_EQ(list[0], first);
  EXPECT_EQ(list.size(), 2u);
}

TEST(TesterSetup, TimeFrames) {
  TemporaryDirectory dir;
  // 260 weeks from Friday 3 January 1986.
  MarketDatabase db = OpenFixture(MakeFixtureDatabase(2, 260, 1), dir);
  EXPECT_EQ(EntireSpan(db).lastWeek, 260);
  EXPECT_EQ(AllButFinalYear(db).lastWeek, 208);

  TimeFrame f;
  bool endFound = false;
  ASSERT_EQ(TimeFrameFromMonths(db, MonthEntry{88, 1}, MonthEntry{88, 3}, f, endFound),
            FrameResult::kOk);
  EXPECT_EQ(f.firstWeek, FirstWeekOfMonth(db, 88, 1));
  EXPECT_EQ(f.lastWeek, FirstWeekOfMonth(db, 88, 3) + 3);
  EXPECT_EQ(f.beginDate, "01-JAN-88");
  EXPECT_EQ(f.endDate, "25-MAR-88");  // the date of the last week tested
  EXPECT_TRUE(endFound);
  // Four-digit years name the same weeks.
  TimeFrame four;
  ASSERT_EQ(TimeFrameFromMonths(db, MonthEntry{1988, 1}, MonthEntry{1988, 3}, four, endFound),
            FrameResult::kOk);
  EXPECT_EQ(four.firstWeek, f.firstWeek);
  EXPECT_EQ(four.lastWeek, f.lastWeek);

  // Blank entries: the earliest and the latest weeks.
  ASSERT_EQ(TimeFrameFromMonths(db, std::nullopt, std::nullopt, f, endFound), FrameResult::kOk);
  EXPECT_EQ(f.firstWeek, 1);
  EXPECT_EQ(f.lastWeek, 260);
  // A beginning month without a week; an ending month without one gives the last week.
  EXPECT_EQ(TimeFrameFromMonths(db, MonthEntry{95, 1}, std::nullopt, f, endFound),
            FrameResult::kNoBeginningWeek);
  ASSERT_EQ(TimeFrameFromMonths(db, MonthEntry{86, 1}, MonthEntry{97, 1}, f, endFound),
            FrameResult::kOk);
  EXPECT_FALSE(endFound);
  EXPECT_EQ(f.lastWeek, 260);
  // The last month of the database: its fourth week lies past the end and is brought back.
  const CalendarRecord& last = db.Calendar(260);
  ASSERT_EQ(TimeFrameFromMonths(db, std::nullopt,
                                MonthEntry{CalendarYear2(last), CalendarMonth(last)}, f, endFound),
            FrameResult::kOk);
  EXPECT_EQ(f.lastWeek, 260);
  EXPECT_TRUE(f.clamped);
  EXPECT_EQ(f.endDate, FormatWeekDate(db, 260));  // not the fourth week's day past the end
}

TEST(TesterSetup, TheEndDateIsThatOfTheLastWeekWhenTheCalendarSkipsAWeek) {
  TemporaryDirectory dir;
  // Fridays from 3 January 1986 with 21 March left out: March has the weeks of the 7th, 14th
  // and 28th, and the fourth week from the 7th is 4 April.
  FixtureDatabase fx = MakeFixtureDatabase(2, 30, 1);
  const FixtureDatabase later = MakeFixtureDatabase(2, 31, 1);
  for (int w = 12; w <= 30; ++w) {
    const CalendarRecord& next = later.calendar[static_cast<std::size_t>(w)];
    CalendarRecord& c = fx.Calendar(w);
    c.year = next.year;
    c.month = next.month;
    c.monthName = next.monthName;
    c.day = next.day;
  }
  MarketDatabase db = OpenFixture(fx, dir);
  TimeFrame f;
  bool endFound = false;
  ASSERT_EQ(TimeFrameFromMonths(db, std::nullopt, MonthEntry{86, 3}, f, endFound),
            FrameResult::kOk);
  EXPECT_EQ(f.lastWeek, 13);
  EXPECT_EQ(f.endDate, "04-APR-86");  // not the found week's day + 21 (28-MAR-86)
}

TEST(TesterSetup, AllButTheFinalYearOfAShortDatabaseKeepsAWeek) {
  TemporaryDirectory dir;
  MarketDatabase db = OpenFixture(MakeFixtureDatabase(2, 40, 1), dir);
  const TimeFrame f = AllButFinalYear(db);
  EXPECT_EQ(f.lastWeek, 1);
  EXPECT_TRUE(f.clamped);
}

}  // namespace
}  // namespace vt
