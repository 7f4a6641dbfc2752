// Week dates in ISO form (1988-09-30) for exports: the date of a calendar week's record, with a
// four-digit year by the suite's century rule.
#pragma once

#include <string>

#include "data/market_database.h"

namespace vt {

// The ISO date of a calendar week. Week 0 (the starting point of a test that trades from week 1)
// is the week before week 1: seven days before it. "" when the week is outside the calendar or
// its record holds no valid date.
std::string IsoWeekDate(const MarketDatabase& db, int week);

}  // namespace vt
