// Day numbers of the civil calendar (0 = 1970-01-01) and the Friday that names a week.
#pragma once

#include <string>

namespace vt::dataload {

int DayNumber(int year, int month, int day);
void CivilDate(int dayNumber, int& year, int& month, int& day);
// 0 = Monday .. 6 = Sunday.
int Weekday(int dayNumber);
// The Friday of the week a day belongs to: Monday to Friday give that week's Friday, a
// Saturday the Friday before it, a Sunday the Friday after it (a week starting on Sunday).
int WeekFriday(int dayNumber);
// "1988-09-30".
std::string IsoDate(int dayNumber);

}  // namespace vt::dataload
