/*
 * Converts between civil dates and day numbers, where 0 is 1970-01-01. Weekday and WeekFriday need
 * only the number, while IsoDate goes back through CivilDate.
 */
#include "tools/dataload/calendar_days.h"

#include <cstdio>

namespace vt::dataload {

// The civil-from-days conversions of the proleptic Gregorian calendar.
int DayNumber(int year, int month, int day) {
  // Years run from March, so a leap day is the last day of its year. 1970-01-01 becomes day 306 of
  // year 1969, in era 4 of 400 years: 584388 + 135080 - 719468 = 0.
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilDate(int dayNumber, int& year, int& month, int& day) {
  const int z = dayNumber + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int mp = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

int Weekday(int dayNumber) {
  // 1970-01-01 was a Thursday (3).
  const int w = (dayNumber + 3) % 7;
  // The remainder takes the sign of its operand: day -4 gives -1, which becomes 6, a Sunday.
  return w < 0 ? w + 7 : w;
}

int WeekFriday(int dayNumber) {
  const int w = Weekday(dayNumber);
  if (w <= 4) return dayNumber + (4 - w);
  if (w == 5) return dayNumber - 1;
  return dayNumber + 5;
}

std::string IsoDate(int dayNumber) {
  int y = 0, m = 0, d = 0;
  CivilDate(dayNumber, y, m, d);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

}  // namespace vt::dataload
