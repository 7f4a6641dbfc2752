#include "tester/account.h"

#include <algorithm>
#include <cmath>

#include "tester/observer.h"
#include "tester/position_sizing.h"
#include "tester/result_sink.h"

namespace vt {

// nearbyint follows the current rounding mode, so the half-to-even result depends on that mode
// staying at its default.
float RoundHalfEven(float x) {
  return std::nearbyint(x);
}

// A plain ratio misleads when the reference is zero or negative, hence the cases; ±99998 stands in
// where no percentage makes sense. With two negative values the sizes are compared and the sign is
// turned: PercentChange(−50, −100) is (50 − 100) / 100 × −100 = 50.
float PercentChange(float a, float b) {
  if (a >= 0 && b > 0) return (a - b) / b * 100.0f;
  if (a > 0 && b <= 0) return 99998.0f;
  if (a < 0 && b >= 0) return -99998.0f;
  if (a <= 0 && b < 0) return (std::fabs(a) - std::fabs(b)) / std::fabs(b) * -100.0f;
  return 0.0f;  // a = b = 0
}

namespace {

// Small orders, even a zero or negative n, become 50 shares, so the result is never 0. The cap is
// tested before the conversion to int32_t, which a huge float would not fit. Halves go to the even
// hundred: 250 gives 200, 350 gives 400.
int32_t ToLots(float n, float smallLotBelow, bool inclusive) {
  if (n < smallLotBelow || (inclusive && n == smallLotBelow)) return 50;
  if (n > static_cast<float>(kLargestOrder)) return kLargestOrder;
  const float rounded = RoundHalfEven(n / 100.0f) * 100.0f;
  return std::min(static_cast<int32_t>(rounded), kLargestOrder);
}

// Shares now held for a position opened at divisor da, at divisor dw: round(shares × dw / da).
int32_t SharesNow(int32_t shares, int16_t dw, int16_t da) {
  const float n =
      RoundHalfEven(static_cast<float>(shares) * static_cast<float>(dw) / static_cast<float>(da));
  return static_cast<int32_t>(n);
}

// Zero shares is the mark of a closed position that RecordTransaction and ValuePosition test for.
// lastTradeWeek is left as it is.
void ClearPosition(PositionState& pos) {
  pos.shares = 0;
  pos.costBasis = 0;
  pos.peakValue = 0;
  pos.extremePrice = 0;
}

// The price of a fill at the week's price P, moved against the trader by the slippage of the
// test settings: up for a buy or a cover, down for a sale or a short. By range, the fill moves
// by a fraction of the week's high–low range and stays within it; a week without a sound range
// (low not positive, or high below low) fills at P.
float FillPrice(const TradingTerms& terms, const WeeklyRecord& week, float price, bool buying) {
  if (!terms.extendedCosts) return price;
  const CostSettings& c = terms.costs;
  if (c.slippagePercent > 0) {
    const float move = c.slippagePercent / 100.0f;
    return buying ? price * (1.0f + move) : price * (1.0f - move);
  }
  if (c.slippageRange > 0) {
    const float divisor = static_cast<float>(week.splitDivisor);
    const float high = static_cast<float>(week.high) * 10.0f / divisor;
    const float low = static_cast<float>(week.low) * 10.0f / divisor;
    if (!(low > 0) || high < low) return price;
    const float move = c.slippageRange * (high - low);
    return buying ? std::max(price, std::min(price + move, high))
                  : std::min(price, std::max(price - move, low));
  }
  return price;
}

// The commission of a trade of `shares` shares worth |value|: the flat commission, or with
// extended costs fixed + per share + percent of the value, raised to the minimum and lowered to
// the maximum.
float TradeCommission(const TradingTerms& terms, int32_t shares, float value) {
  if (!terms.extendedCosts) return terms.commission;
  const CostSettings& c = terms.costs;
  const float fixed = c.commissionFixed ? *c.commissionFixed : terms.commission;
  float commission = fixed + c.commissionPerShare * static_cast<float>(shares) +
                     c.commissionPercent / 100.0f * std::fabs(value);
  commission = std::max(commission, c.commissionMinimum);
  if (c.commissionMaximum) commission = std::min(commission, *c.commissionMaximum);
  return commission;
}

// The close of a position of p (long when sign is 1, short when −1); fills b.lastTrade.
bool ClosePosition(Book& b, MarketReader& m, int p, int week, int sign) {
  PositionState& pos = b.positions[p];
  const WeeklyRecord now = FetchWeekly(m, week, p);
  const float weekPrice = TradePrice(now);
  const int a = pos.lastTradeWeek;
  const int16_t da = FetchWeekly(m, a, p).splitDivisor;
  if (weekPrice <= 0 || da <= 0) return false;
  const float price = FillPrice(b.terms, now, weekPrice, sign < 0);
  const int32_t n = SharesNow(sign * pos.shares, now.splitDivisor, da);
  TradeFigures& t = b.lastTrade;
  t = TradeFigures{};
  t.shares = n;
  t.price = price;
  t.value = sign > 0 ? -static_cast<float>(n) * price : static_cast<float>(n) * price;
  t.commission = TradeCommission(b.terms, n, t.value);
  t.slippage = static_cast<float>(n) * std::fabs(price - weekPrice);
  t.cashFlow = -(t.commission + t.value);
  t.netProfit = pos.costBasis + t.cashFlow;
  // costBasis is never 0 for an open long; a short of a tiny price may net exactly 0.
  t.percentProfit =
      pos.costBasis != 0 ? static_cast<float>(-sign) * 100.0f / pos.costBasis * t.netProfit : 0.0f;
  if (sign > 0) {
    b.account.cash = b.account.cash + t.cashFlow;
  } else {
    b.account.cash = b.account.cash + t.netProfit;  // the held proceeds pay for the cover
  }
  t.investedAmount = std::fabs(pos.costBasis);
  t.openWeek = a;
  t.openingShares = sign * pos.shares;
  t.closing = true;
  ClearPosition(pos);
  return true;
}

}  // namespace

// Without borrowing, target 10000, cash 6000 and price 50 give 120 shares, rounded to 100;
// otherwise cash is ignored and the order is 200.
int32_t BuyShares(float target, float cash, int borrowMode, float price) {
  const float basis = borrowMode == kBorrowNone ? std::min(target, cash) : target;
  return ToLots(RoundHalfEven(basis / price), 75.0f, false);
}

int32_t SellShortShares(float target, float price) {
  return ToLots(RoundHalfEven(target / price), 75.0f, true);
}

float TradePrice(const WeeklyRecord& weekly) {
  if (weekly.close <= 0 || weekly.splitDivisor <= 0) return 0;
  return static_cast<float>(weekly.close) * 10.0f / static_cast<float>(weekly.splitDivisor);
}

void StartAccount(Book& b, int weekCount, const TestFrame& frame) {
  AccountState& a = b.account;
  const float initial = b.terms.settings.initialBalance;
  const std::size_t weeks = static_cast<std::size_t>(weekCount) + 1;
  a = AccountState{};
  a.cash = initial;
  a.totalBalance = initial;
  a.totalInvested = initial;
  // The highest balance and the stock value start from 0, the others from the initial balance.
  const int first = frame.firstTradingWeek;
  a.highestBalance.Start(0, first);
  a.lowestBalance.Start(initial, first);
  a.maximumCash.Start(initial, first);
  a.minimumCash.Start(initial, first);
  a.maximumStock.Start(0, first);
  a.minimumStock.Start(0, first);
  // Weeks before the first trading week (and week firstTradingWeek − 1, the chart's starting
  // point) stand at the initial balance.
  a.sp500Equivalent.assign(weeks, initial);
  a.balanceHistory.assign(weeks, initial);
  b.terms.commission = RoundHalfEven(b.terms.settings.commission);
  b.terms.earnFactor = 1.0f + b.terms.settings.cashRate / 52.0f;
  b.terms.payFactor = 1.0f + b.terms.settings.borrowRate / 52.0f;
}

bool OpenLong(Book& b, MarketReader& m, int p, int week) {
  const WeeklyRecord now = FetchWeekly(m, week, p);
  const float weekPrice = TradePrice(now);
  if (weekPrice <= 0) return false;
  const float price = FillPrice(b.terms, now, weekPrice, true);
  PositionState& pos = b.positions[p];
  TradeFigures& t = b.lastTrade;
  t = TradeFigures{};
  t.shares = b.terms.sizedOrders ? OrderShares(b, m, p, week, price, false)
                                 : BuyShares(b.terms.settings.targetInvestment, b.account.cash,
                                             b.terms.settings.borrowMode, price);
  if (t.shares == 0) return false;  // sized to nothing
  t.price = price;
  t.value = static_cast<float>(t.shares) * price;
  pos.shares += t.shares;
  t.commission = TradeCommission(b.terms, t.shares, t.value);
  t.slippage = static_cast<float>(t.shares) * std::fabs(price - weekPrice);
  t.cashFlow = -(t.commission + t.value);
  pos.costBasis = pos.costBasis + t.cashFlow;
  b.account.cash = b.account.cash + t.cashFlow;
  return true;
}

bool OpenShort(Book& b, MarketReader& m, int p, int week) {
  const WeeklyRecord now = FetchWeekly(m, week, p);
  const float weekPrice = TradePrice(now);
  if (weekPrice <= 0) return false;
  const float price = FillPrice(b.terms, now, weekPrice, false);
  PositionState& pos = b.positions[p];
  TradeFigures& t = b.lastTrade;
  t = TradeFigures{};
  t.shares = b.terms.sizedOrders ? OrderShares(b, m, p, week, price, true)
                                 : SellShortShares(b.terms.settings.targetInvestment, price);
  if (t.shares == 0) return false;  // sized to nothing
  t.price = price;
  t.value = -static_cast<float>(t.shares) * price;
  pos.shares -= t.shares;
  t.commission = TradeCommission(b.terms, t.shares, t.value);
  t.slippage = static_cast<float>(t.shares) * std::fabs(price - weekPrice);
  t.cashFlow = -(t.commission + t.value);
  pos.costBasis = pos.costBasis + t.cashFlow;  // cash keeps the proceeds aside until the cover
  return true;
}

bool CloseLong(Book& b, MarketReader& m, int p, int week) {
  return ClosePosition(b, m, p, week, 1);
}
bool CloseShort(Book& b, MarketReader& m, int p, int week) {
  return ClosePosition(b, m, p, week, -1);
}

void RecordTransaction(Book& b, EventOutlets& out, int p, int week, int action) {
  AccountState& a = b.account;
  TradeFigures& t = b.lastTrade;
  t.week = week;
  t.position = p;
  t.action = action;
  a.totalBalance = a.totalBalance + t.cashFlow + t.value;
  a.netStockValue = a.netStockValue + t.value;
  if (b.positions[p].shares == 0) {
    a.closedProfit = a.closedProfit + t.netProfit;
    if (t.netProfit > 0) {
      ++a.winningTrades;
    } else {
      ++a.losingTrades;
    }
    b.lastClosingNetProfit = t.netProfit;
    b.lastClosingOpenWeek = t.openWeek;
  }
  TransactionRecord r;
  r.week = static_cast<int16_t>(week);
  r.stockPosition = static_cast<int16_t>(p);
  r.action = static_cast<int16_t>(action);
  r.shares = static_cast<int16_t>(t.shares);
  r.price = t.price;
  if (t.shares > INT16_MAX) {
    // A position grown by splits past what the record's 16-bit share count holds: the record
    // carries the shares at the opening week's basis (at most kLargestOrder) and the price per
    // such share, so that shares × price is still exactly the trade's value.
    const int32_t basisShares = std::clamp<int32_t>(t.openingShares, 1, kLargestOrder);
    r.shares = static_cast<int16_t>(basisShares);
    r.price = std::fabs(t.value) / static_cast<float>(basisShares);
  }
  r.netProfit = t.closing ? t.netProfit : b.lastClosingNetProfit;
  r.amountInvested = t.closing ? t.investedAmount : 0.0f;
  r.balance = a.totalBalance;
  r.openWeek = static_cast<int16_t>(t.closing ? t.openWeek : b.lastClosingOpenWeek);
  r.commission = t.commission;
  if (b.terms.extendedCosts) {
    a.commissionsPaid = a.commissionsPaid + t.commission;
    a.slippagePaid = a.slippagePaid + t.slippage;
  }
  ++b.transactions;
  if (out.sink) out.sink->RecordTransaction(r);
  if (out.observer) out.observer->OnTrade(t, a);
}

void ValuePosition(Book& b, MarketReader& m, int p, int week) {
  PositionState& pos = b.positions[p];
  if (pos.shares == 0) return;
  const WeeklyRecord now = FetchWeekly(m, week, p);
  const float c = now.close;
  const float d = now.dividendPaid;
  const int a = pos.lastTradeWeek;
  const int16_t da = a == week ? now.splitDivisor : FetchWeekly(m, a, p).splitDivisor;
  if (da <= 0) return;  // never for a position opened at a valid price
  const float shares = static_cast<float>(pos.shares);
  AccountState& acc = b.account;
  if (a != week) acc.weekDividends = acc.weekDividends + shares * d / da * 0.1f;
  const float value = shares / da * 10.0f * c;
  if (pos.shares > 0) {
    acc.longValue = acc.longValue + value;
  } else {
    acc.shortValue = acc.shortValue + value;
    acc.shortProceeds = acc.shortProceeds + pos.costBasis;
  }
}

void CloseWeek(Book& b, EventOutlets& out, const MarketDatabase& db, const TestFrame& frame,
               int week) {
  AccountState& a = b.account;
  const CalendarRecord& cal = db.Calendar(week);
  const float s = cal.sp500;
  const float d500 = cal.sp500Dividend;
  const float weekly = b.terms.settings.weeklyInvestment;
  a.netStockValue = a.longValue + a.shortValue;
  if (a.cash > 0) {
    a.cash = a.cash * b.terms.earnFactor;
    a.interestEarned = a.interestEarned + (b.terms.earnFactor - 1.0f) * a.cash;
  } else {
    a.cash = a.cash * b.terms.payFactor;
    a.interestPaid = a.interestPaid + (b.terms.payFactor - 1.0f) * a.cash;
  }
  if (b.terms.extendedCosts && a.shortValue < 0) {
    // The borrowing fee of the short positions, a 52nd of the annual fee on their week's value.
    const float fee = -a.shortValue * (b.terms.costs.borrowFeePercent / 100.0f / 52.0f);
    a.cash = a.cash - fee;
    a.borrowFeesPaid = a.borrowFeesPaid + fee;
  }
  a.cash = a.cash + a.weekDividends + weekly;
  a.totalInvested = a.totalInvested + weekly;
  a.totalBalance = a.cash + a.shortProceeds + a.longValue + a.shortValue;
  a.netProfit = a.totalBalance - a.totalInvested;
  // A zero index value is not expected in the calendar. In a week without one the S&P 500
  // equivalent buys no units: the money it would invest waits (as cash of the equivalent) for
  // the next week with an index value, and its units keep the last value they had.
  const bool indexValid = s > 0 && std::isfinite(s);
  if (week == frame.firstTradingWeek) a.sp500Waiting = b.terms.settings.initialBalance;
  if (indexValid && a.sp500Waiting != 0) {
    a.sp500Units = a.sp500Units + a.sp500Waiting / s;
    a.sp500Waiting = 0;
  }
  a.lowestBalance.Track(a.totalBalance, week);
  a.highestBalance.Track(a.totalBalance, week);
  a.minimumStock.Track(a.netStockValue, week);
  a.maximumStock.Track(a.netStockValue, week);
  a.maximumCash.Track(a.cash, week);
  const float lowestCashBefore = a.minimumCash.value;
  if (a.minimumCash.Track(a.cash, week) && a.cash < 0) {
    // Cash below any level before is borrowed: the S&P 500 equivalent borrows the same.
    const float borrowed = std::fabs(a.cash - std::min(0.0f, lowestCashBefore));
    a.sp500Borrowed = a.sp500Borrowed + borrowed;
    if (indexValid) {
      a.sp500Units = a.sp500Units + borrowed / s;
    } else {
      a.sp500Waiting = a.sp500Waiting + borrowed;
    }
  }
  if (indexValid) {
    a.sp500Units = a.sp500Units + a.sp500Units * d500 * 0.001f / s;
    a.sp500Units = a.sp500Units + weekly / s;
    a.sp500LastIndex = s;
    a.sp500Equivalent[week] = s * a.sp500Units - a.sp500Borrowed;
  } else {
    a.sp500Waiting = a.sp500Waiting + weekly;
    a.sp500Equivalent[week] = a.sp500LastIndex * a.sp500Units + a.sp500Waiting - a.sp500Borrowed;
  }
  a.balanceHistory[week] = a.totalBalance;
  if (out.observer) out.observer->OnWeekClosed(week, a);
  if (out.sink) out.sink->RecordWeek(WeekRow(b, week));
  a.dividendsTotal = a.dividendsTotal + a.weekDividends;
  a.longValue = 0;
  a.shortValue = 0;
  a.weekDividends = 0;
  a.shortProceeds = 0;
}

WeeklyAccountRecord WeekRow(const Book& b, int week) {
  const AccountState& a = b.account;
  WeeklyAccountRecord r;
  r.week = static_cast<int16_t>(week);
  r.totalBalance = a.totalBalance;
  r.sp500Equivalent = a.sp500Equivalent[static_cast<std::size_t>(week)];
  r.cash = a.cash;
  r.longValue = a.longValue;
  r.shortValue = a.shortValue;
  r.cashAdded = b.terms.settings.weeklyInvestment;
  r.openPositions = static_cast<int16_t>(std::min(b.openPositions, 32767));
  return r;
}

WeeklyAccountRecord StartingWeekRow(const Book& b, const TestFrame& frame) {
  const float initial = b.terms.settings.initialBalance;
  WeeklyAccountRecord r;
  r.week = static_cast<int16_t>(frame.firstTradingWeek - 1);
  r.totalBalance = initial;
  r.sp500Equivalent = initial;
  r.cash = initial;
  r.cashAdded = initial;
  return r;
}

bool LiquidationValue(const Book& b, MarketReader& m, int p, int week, float& proceeds) {
  const PositionState& pos = b.positions[p];
  const WeeklyRecord now = FetchWeekly(m, week, p);
  const float weekPrice = TradePrice(now);
  const int16_t da = FetchWeekly(m, pos.lastTradeWeek, p).splitDivisor;
  if (weekPrice <= 0 || da <= 0) return false;
  const float price = FillPrice(b.terms, now, weekPrice, pos.shares < 0);
  const float n = RoundHalfEven(static_cast<float>(pos.shares) *
                                static_cast<float>(now.splitDivisor) / static_cast<float>(da));
  const float value = -n * price;
  proceeds = -(TradeCommission(b.terms, static_cast<int32_t>(std::fabs(n)), value) + value);
  return true;
}

}  // namespace vt
