// The size of an opening order under the test settings' sizing and its limit on one position:
// a target amount, a percent of the balance, a fixed number of shares or an equal risk, rounded
// to the lot and held to the minimum position.
#pragma once

#include <cstdint>

#include "data/test_settings.h"

namespace vt {

struct Book;
struct MarketReader;

// What an order is sized from.
struct OrderBasis {
  float price = 0;             // the fill price (> 0)
  float cash = 0;              // the account's cash
  float totalBalance = 0;      // the account's current total balance
  float targetInvestment = 0;  // the account's target investment
  bool borrowNone = false;     // nothing may be borrowed: a buy is held to the cash
  bool shortSale = false;
  float averageRange = 0;  // equal risk: the stock's average weekly high–low range, $ a share
};

// Shares of the order; 0 when none is made (nothing to size from, below the minimum position,
// or not one lot within the limit on one position). maxPercentInPosition 0 sets no limit.
int32_t SizedOrderShares(const SizingSettings& sizing, float maxPercentInPosition,
                         const OrderBasis& basis);

// Shares of an opening order of p at the fill price under the test's sizing (a buy, or a short
// sale); 0, counted as a signal skipped for cash, when none is made.
int32_t OrderShares(Book& b, MarketReader& m, int p, int week, float price, bool shortSale);

// The average high–low range, in dollars a share, of the weeks of position p's stock from
// week − weeks + 1 to week that have a sound range (low above 0, high not below it); 0 when
// none has.
float AverageWeeklyRange(MarketReader& m, int p, int week, int weeks);

}  // namespace vt
