// One line per week of the three database viewers: the market indexes, an industry group's
// weekly averages, and a stock's weekly and quarterly figures.
#pragma once

#include <string>

#include "data/market_database.h"

namespace vt {

// Yields are shown from this week on; earlier weeks (and weeks with no close) show "  NA  ".
inline constexpr int kFirstYieldWeek = 40;

// Date, S&P 500, the VANT 500's yield, P/E and volume, the three Dow Jones averages.
std::string IndexLine(const MarketDatabase& db, int week);
// Date, high, low, close, volume, yield, earnings per share, P/E, capitalisation of a group.
std::string IndustryLine(const MarketDatabase& db, int group, int week);
// The same for a stock, with the dividend paid in the week after the volume. A week outside the
// stock's listing span (before it was listed, after it was delisted) shows the date and
// kNotListedText in place of the figures.
std::string StockLine(const MarketDatabase& db, int stock, int week);
inline constexpr const char* kNotListedText = "  -- not listed --";

}  // namespace vt
