// The simulated brokerage account: share sizing, the four trades, the weekly valuation of open
// positions, the end-of-week accounting and the booking of every trade. All money figures are
// singles (float) as in the results files; every step computes in float in the order written.
#pragma once

#include <cstdint>

#include "data/result_records.h"
#include "tester/engine_state.h"  // Book, MarketReader, EventOutlets, TestFrame

namespace vt {

// Nearest integer, a half to the even neighbour (2.5 → 2, 3.5 → 4, −2.5 → −2).
float RoundHalfEven(float x);

// The change from reference b to value a, in percent. PercentChange(0, 0) is 0: no change (the
// cases of the formula leave it open; 0 is what "from nothing to nothing" means).
float PercentChange(float a, float b);

// The largest order a trade record can carry: share counts are 16-bit, and orders are made in
// lots of 100, so an order is capped at 32700 shares.
inline constexpr int32_t kLargestOrder = 32700;

// Shares of a BUY at price P (> 0): round(target / P), or round(min(target, cash) / P) when
// nothing may be borrowed; below 75 → 50, else rounded to hundreds; capped at kLargestOrder.
int32_t BuyShares(float target, float cash, int borrowMode, float price);
// Shares of a SELL SHORT: round(target / P); 75 or fewer → 50, else rounded to hundreds; capped.
int32_t SellShortShares(float target, float price);

// The traded price of a weekly record, close × 10 / splitDivisor; 0 when the stored close or
// divisor is not positive (no trade is made at such a price).
float TradePrice(const WeeklyRecord& weekly);

// Account figures at the start of a test over a database of weekCount weeks.
void StartAccount(Book& b, int weekCount, const TestFrame& frame);

// The trades, called right after the week's weekly record of the stock was fetched. Each fills
// b.lastTrade; false when the price does not allow the trade (nothing changed).
bool OpenLong(Book& b, MarketReader& m, int p, int week);
bool CloseLong(Book& b, MarketReader& m, int p, int week);
bool OpenShort(Book& b, MarketReader& m, int p, int week);
bool CloseShort(Book& b, MarketReader& m, int p, int week);

// Books the last trade (balance, closed profit, win/loss counts) and hands the transaction
// record to the result sink and the trade to the observer.
void RecordTransaction(Book& b, EventOutlets& out, int p, int week, int action);

// Values the open position of p at the week's close and accrues its dividend for the week.
void ValuePosition(Book& b, MarketReader& m, int p, int week);

// End-of-week accounting: interest, dividends, weekly investment, balance, extremes and the
// S&P 500 equivalent.
void CloseWeek(Book& b, EventOutlets& out, const MarketDatabase& db, const TestFrame& frame,
               int week);

// The row of the weekly account series for a closed week (called by CloseWeek before the week's
// long and short values are cleared), and the starting point: the week before the first trading
// week, at the initial balance, with the initial balance as the cash added.
WeeklyAccountRecord WeekRow(const Book& b, int week);
WeeklyAccountRecord StartingWeekRow(const Book& b, const TestFrame& frame);

// The value of closing the position of p now (kinds 51 and 131): F of the closing trade.
// false when the week's price or the divisors do not allow a valuation.
bool LiquidationValue(const Book& b, MarketReader& m, int p, int week, float& proceeds);

}  // namespace vt
