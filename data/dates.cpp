/*
 * Parses the numeric text fields of calendar records and builds week dates from them. The
 * functions that take a week number fetch its record through WeekRecord, which raises any week
 * below 1 to 1, and hand it to those that take a record.
 */
#include "data/dates.h"

namespace vt {

namespace {

// A two-character numeric field; blanks around the digits are allowed, anything else is 0.
template <std::size_t N>
int FieldNumber(const FixedText<N>& field) {
  int value = 0;
  bool digits = false;
  bool ended = false;
  for (char c : field.bytes) {
    if (c >= '0' && c <= '9') {
      // Digits must be contiguous: " 7" and "7 " both give 7, but a digit after a blank that
      // followed digits makes the field 0.
      if (ended) return 0;
      value = value * 10 + (c - '0');
      digits = true;
    } else if (c == ' ' || c == '\0') {
      if (digits) ended = true;
    } else {
      return 0;
    }
  }
  return value;
}

const CalendarRecord& WeekRecord(const MarketDatabase& db, int week) {
  return db.Calendar(week < 1 ? 1 : week);
}

}  // namespace

int FourDigitYear(int twoDigitYear) {
  if (twoDigitYear >= 0 && twoDigitYear < 50) return 2000 + twoDigitYear;
  if (twoDigitYear >= 50 && twoDigitYear < 100) return 1900 + twoDigitYear;
  // Values outside 0 to 99 pass through unchanged.
  return twoDigitYear;
}

std::string FormatCalendarDate(const CalendarRecord& record) {
  return record.day.Raw() + "-" + record.monthName.Raw() + "-" + record.year.Raw();
}

std::string FormatWeekDate(const MarketDatabase& db, int week) {
  return FormatCalendarDate(WeekRecord(db, week));
}

int WeekYear(const MarketDatabase& db, int week) {
  return FourDigitYear(CalendarYear2(WeekRecord(db, week)));
}

int CalendarYear2(const CalendarRecord& record) {
  return FieldNumber(record.year);
}
int CalendarMonth(const CalendarRecord& record) {
  return FieldNumber(record.month);
}
int CalendarDay(const CalendarRecord& record) {
  return FieldNumber(record.day);
}

}  // namespace vt
