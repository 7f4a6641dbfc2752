/*
 * Checks how two-digit years gain a century, how calendar text becomes dates and numbers, and what
 * malformed digits give.
 */
#include "data/dates.h"

#include <gtest/gtest.h>

#include "data/tests/fixture_database.h"

namespace vt {
namespace {

TEST(DataDates, CenturyRule) {
  // The boundary lies between 49 (2049) and 50 (1950); a year that already has four digits passes
  // unchanged.
  const std::pair<int, int> cases[] = {{88, 1988}, {50, 1950}, {99, 1999},  {0, 2000},
                                       {49, 2049}, {7, 2007},  {1999, 1999}};
  for (auto [two, four] : cases) EXPECT_EQ(FourDigitYear(two), four) << two;
}

TEST(DataDates, WeekDatesAreDayMonYear) {
  CalendarRecord c;
  c.year.Assign("88");
  c.month.Assign("09");
  c.monthName.Assign("SEP");
  c.day.Assign("30");
  EXPECT_EQ(FormatCalendarDate(c), "30-SEP-88");
  EXPECT_EQ(CalendarYear2(c), 88);
  EXPECT_EQ(CalendarMonth(c), 9);
  EXPECT_EQ(CalendarDay(c), 30);

  MarketDatabase db;
  db.calendar = MakeFixtureDatabase(1, 3, 1).calendar;
  db.weekCount = 3;
  EXPECT_EQ(FormatWeekDate(db, 1), "03-JAN-86");
  // Week 0 lies before the first week and takes the date of week 1.
  EXPECT_EQ(FormatWeekDate(db, 0), "03-JAN-86");
  EXPECT_EQ(FormatWeekDate(db, 3), "17-JAN-86");
  EXPECT_EQ(WeekYear(db, 0), 1986);
}

TEST(DataDates, NumericFieldsThatAreNotNumbersReadZero) {
  CalendarRecord c;
  // Blanks around a digit are accepted, but "1A" gives 0 rather than its leading 1.
  c.year.Assign(" 8");
  c.month.Assign("1A");
  c.day.Assign("  ");
  EXPECT_EQ(CalendarYear2(c), 8);
  EXPECT_EQ(CalendarMonth(c), 0);
  EXPECT_EQ(CalendarDay(c), 0);
  c.day.Assign("1 ");
  EXPECT_EQ(CalendarDay(c), 1);
}

}  // namespace
}  // namespace vt
