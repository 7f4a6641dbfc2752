/*
 * Turns a week number into date text by checking the range, building the date from the calendar
 * record and stepping back for week 0.
 */
#include "analysis/week_dates.h"

#include <chrono>
#include <cstdio>

#include "data/dates.h"

namespace vt {

std::string IsoWeekDate(const MarketDatabase& db, int week) {
  // The count is tested by itself because week 0 of an empty calendar passes the other two tests
  // and would read record 1.
  if (week < 0 || week > db.weekCount || db.weekCount == 0) return "";
  const CalendarRecord& c = db.Calendar(week < 1 ? 1 : week);
  using namespace std::chrono;
  year_month_day date{year{FourDigitYear(CalendarYear2(c))},
                      month{static_cast<unsigned>(CalendarMonth(c))},
                      day{static_cast<unsigned>(CalendarDay(c))}};
  if (!date.ok()) return "";
  // Going through sys_days carries across months and years: 1988-01-01 becomes 1987-12-25.
  if (week == 0) date = year_month_day{sys_days{date} - days{7}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace vt
