// The database viewers: the market indexes, an industry group's weekly averages with its member
// stocks, and a stock's weekly and quarterly figures, 21 weeks a page. PgDn or Enter shows the
// next 21 weeks, PgUp the previous 21; past the last week the lines go on with week 1, and
// before the first with the last weeks. Esc or F10 leaves with the screen cleared.
#pragma once

#include "data/market_database.h"
#include "screen/screen_context.h"

namespace vt {

inline constexpr int kViewerPageWeeks = 21;

void ViewIndexes(ScreenContext& ctx, const MarketDatabase& db);
void ViewIndustryData(ScreenContext& ctx, const MarketDatabase& db, int group);
void ViewStockData(ScreenContext& ctx, const MarketDatabase& db, int stock);

}  // namespace vt
