/*
 * Reduces a transaction list to trade figures in one pass: closing records feed the counts, sums,
 * extremes and streaks, and the ratios are divided out at the end.
 */
#include "analysis/trade_statistics.h"

#include <algorithm>

#include "analysis/numbers.h"

namespace vt {

namespace {

// A zero divisor gives no value instead of infinity or NaN, so with no closed trades the averages
// and rates stay empty.
std::optional<double> Quotient(double a, double b) {
  if (b == 0) return std::nullopt;
  return a / b;
}

}  // namespace

TradeStatistics AnalyseTrades(const std::vector<TransactionRecord>& transactions) {
  TradeStatistics t;
  // Money in cents: a trade wins when it made at least a cent, and the sums are exact.
  Money netProfit, grossProfit, grossLoss;
  double weeksHeld = 0;
  // The current streaks; each trade resets the opposite one, so the result depends on the order of
  // the records.
  int winRun = 0;
  int lossRun = 0;
  for (const TransactionRecord& r : transactions) {
    if (!IsClosingAction(r.action)) continue;
    const Money money = StoredMoney(r.netProfit);
    const double profit = money.Dollars();
    ++t.closedTrades;
    netProfit += money;
    weeksHeld += r.week - r.openWeek;
    if (money.IsProfit()) {
      ++t.winningTrades;
      grossProfit += money;
      // The first win is compared with itself, so largestWin stays empty until there is one.
      t.largestWin = std::max(t.largestWin.value_or(profit), profit);
      lossRun = 0;
      t.longestWinningStreak = std::max(t.longestWinningStreak, ++winRun);
    } else {
      ++t.losingTrades;
      grossLoss += money;
      t.largestLoss = std::min(t.largestLoss.value_or(profit), profit);
      winRun = 0;
      t.longestLosingStreak = std::max(t.longestLosingStreak, ++lossRun);
    }
  }
  t.grossProfit = grossProfit.Dollars();
  t.grossLoss = grossLoss.Dollars();
  t.winRatePercent = Quotient(100.0 * t.winningTrades, t.closedTrades);
  // grossLoss is zero or negative, hence the sign change: wins of 300 and losses of −80 give 3.75.
  // Trades that broke even count as losing but add nothing, so losing trades alone do not
  // guarantee a factor.
  t.profitFactor = Quotient(t.grossProfit, -t.grossLoss);
  t.expectancy = Quotient(netProfit.Dollars(), t.closedTrades);
  t.averageWin = Quotient(t.grossProfit, t.winningTrades);
  t.averageLoss = Quotient(t.grossLoss, t.losingTrades);
  t.averageWeeksHeld = Quotient(weeksHeld, t.closedTrades);
  return t;
}

}  // namespace vt
