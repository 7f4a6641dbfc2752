// Stored database integers in the units the viewers and the chart show. F is the stock's
// priceDivisor; D is a group's divisor of the last week of the database (GroupDivisor). A zero
// divisor gives 0 rather than a division by zero.
#pragma once

#include <cstdint>

#include "data/market_database.h"
#include "data/market_records.h"

namespace vt {

// Split-adjusted high, low or close in dollars: stored × 10 / divisor (F for a stock, D for a
// group).
float AdjustedPrice(int16_t stored, float divisor);
// The price actually traded in the week: close × 10 / splitDivisor of the week.
float TradedPrice(const WeeklyRecord& week);
// Volume in thousands of dollars: volume × 0.01 × divisor (F or D).
float VolumeThousands(int16_t volume, float divisor);
// The dividend paid in the week, in dollars: dividendPaid × 0.1 / F.
float DividendPaidDollars(int16_t dividendPaid, float divisor);
// Yield in percent: 20 × annualDividend / close (stock, group, or the VANT 500 fields).
float YieldPercent(int16_t annualDividend, int16_t close);
// Earnings per share in dollars: earningsPerShare / divisor (F or D).
float EarningsPerShareDollars(int16_t earningsPerShare, float divisor);
// P/E of a stock or group: the adjusted close over the earnings per share, both in dollars.
float PriceEarnings(float adjustedClose, float earningsPerShareDollars);
// P/E of the VANT 500: 10 × marketClose / marketEarningsPerShare.
float MarketPriceEarnings(int16_t marketClose, int16_t marketEarningsPerShare);
// Capitalisation in millions of dollars: sharesOutstanding × close × 0.01.
float CapitalisationMillions(int16_t sharesOutstanding, int16_t close);

// D of a group: its divisor in the last week of the database (0 when the group is unknown).
float GroupDivisor(const MarketDatabase& db, int group);

}  // namespace vt
