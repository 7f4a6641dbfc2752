// Week dates. A week is written day-MON-yy (30-SEP-88). Four-digit years follow one century
// rule everywhere: two-digit years 50–99 are 19xx, 00–49 are 20xx.
#pragma once

#include <string>

#include "data/market_database.h"
#include "data/market_records.h"

namespace vt {

int FourDigitYear(int twoDigitYear);
// "30-SEP-88" from a calendar record.
std::string FormatCalendarDate(const CalendarRecord& record);
// The date of a calendar week; week 0 is read as week 1.
std::string FormatWeekDate(const MarketDatabase& db, int week);
// The four-digit year of a calendar week (week 0 read as week 1).
int WeekYear(const MarketDatabase& db, int week);
// Numeric fields of a calendar record (0 when not a number).
int CalendarYear2(const CalendarRecord& record);
int CalendarMonth(const CalendarRecord& record);
int CalendarDay(const CalendarRecord& record);

}  // namespace vt
