#include "tester/position_sizing.h"

#include <algorithm>
#include <cmath>

#include "tester/account.h"
#include "tester/engine_state.h"

namespace vt {

namespace {

// The lot orders are made in: lotSize, or 100 when the test keeps the account's rounding.
int32_t LotOf(const SizingSettings& z) {
  return z.lotSize > 0 ? z.lotSize : 100;
}

// n shares (not yet whole) to the nearest lot. The account's rounding: below 75 (75 or fewer
// for a short sale) 50, else to the nearest hundred; a given lot: to the nearest lot, which may
// be none. Capped at the largest order.
int32_t ToOrderLots(const SizingSettings& z, float n, bool shortSale) {
  if (z.lotSize == 0) {
    const float whole = RoundHalfEven(n);
    if (whole < 75.0f || (shortSale && whole == 75.0f)) return 50;
    if (whole > static_cast<float>(kLargestOrder)) return kLargestOrder;
    return std::min(static_cast<int32_t>(RoundHalfEven(whole / 100.0f) * 100.0f), kLargestOrder);
  }
  const int32_t lot = z.lotSize;
  const int32_t largest = kLargestOrder / lot * lot;
  const float lots = RoundHalfEven(n / static_cast<float>(lot));
  if (!(lots >= 0)) return 0;
  if (lots * static_cast<float>(lot) > static_cast<float>(largest)) return largest;
  return static_cast<int32_t>(lots) * lot;
}

// The most shares, in whole lots, that `most` shares allow: with the account's rounding a
// hundred at a time, or 50 when fewer than 100 are allowed.
int32_t LotsWithin(const SizingSettings& z, float most) {
  if (!(most >= 0)) return 0;
  const int32_t lot = LotOf(z);
  const float whole = std::floor(most / static_cast<float>(lot)) * static_cast<float>(lot);
  if (whole >= static_cast<float>(lot)) {
    return std::min(static_cast<int32_t>(std::min(whole, 1e9f)), kLargestOrder / lot * lot);
  }
  return z.lotSize == 0 && most >= 50.0f ? 50 : 0;
}

}  // namespace

int32_t SizedOrderShares(const SizingSettings& z, float maxPercentInPosition, const OrderBasis& b) {
  if (!(b.price > 0)) return 0;
  // The order's amount in dollars before the cash and the lots.
  float amount = z.targetAmount ? *z.targetAmount : b.targetInvestment;
  if (z.percentOfBalance > 0) {
    amount = z.percentOfBalance / 100.0f * b.totalBalance;
  } else if (z.shares > 0) {
    amount = static_cast<float>(z.shares) * b.price;
  } else if (z.riskAmount > 0) {
    if (!(b.averageRange > 0)) return 0;  // no range to measure the risk by
    amount = z.riskAmount / (z.riskMultiple * b.averageRange) * b.price;
  }
  if (!(amount > 0)) return 0;
  if (b.borrowNone && !b.shortSale) amount = std::min(amount, b.cash);
  // The account's own order (its target, its rounding) is made as on the account alone, where
  // a buy with the cash spent is the small lot; any other sizing makes nothing of no money.
  const bool accountsOwn =
      z.percentOfBalance == 0 && z.shares == 0 && z.riskAmount == 0 && z.lotSize == 0;
  if (!(amount > 0) && !accountsOwn) return 0;
  int32_t shares = ToOrderLots(z, amount / b.price, b.shortSale);
  if (maxPercentInPosition > 0) {
    const float most = maxPercentInPosition / 100.0f * b.totalBalance / b.price;
    shares = std::min(shares, LotsWithin(z, most));
  }
  if (shares <= 0) return 0;
  if (static_cast<float>(shares) * b.price < z.minimumPosition) return 0;
  return shares;
}

int32_t OrderShares(Book& book, MarketReader& m, int p, int week, float price, bool shortSale) {
  const SizingSettings& z = book.terms.sizing;
  OrderBasis b;
  b.price = price;
  b.cash = book.account.cash;
  b.totalBalance = book.account.totalBalance;
  b.targetInvestment = book.terms.settings.targetInvestment;
  b.borrowNone = book.terms.settings.borrowMode == kBorrowNone;
  b.shortSale = shortSale;
  if (z.riskAmount > 0) b.averageRange = AverageWeeklyRange(m, p, week, z.rangeWeeks);
  const int32_t shares = SizedOrderShares(z, book.terms.limits.maxPercentInPosition, b);
  if (shares == 0) ++book.skipped.forCash;
  return shares;
}

float AverageWeeklyRange(MarketReader& m, int p, int week, int weeks) {
  float sum = 0;
  int counted = 0;
  for (int w = std::max(1, week - weeks + 1); w <= week; ++w) {
    const WeeklyRecord r = FetchWeekly(m, w, p);
    if (r.splitDivisor <= 0 || r.low <= 0 || r.high < r.low) continue;
    const float divisor = static_cast<float>(r.splitDivisor);
    sum += (static_cast<float>(r.high) - static_cast<float>(r.low)) * 10.0f / divisor;
    ++counted;
  }
  return counted > 0 ? sum / static_cast<float>(counted) : 0.0f;
}

}  // namespace vt
