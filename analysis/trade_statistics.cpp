/*
 * Reduces the closing records to trade figures in one pass, then forms the ratios from the totals.
 * Records of other actions are skipped. Profits of 100, -50 and 0 give one win and two losses, a
 * profit factor of 2, an average loss of -25 and a longest losing streak of 2.
 */
#include "analysis/trade_statistics.h"

#include <algorithm>

#include "analysis/numbers.h"

namespace vt {

namespace {

std::optional<double> Quotient(double a, double b) {
  // An empty result keeps a missing figure apart from a real 0: with a gross loss of 0 there is no
  // profit factor.
  if (b == 0) return std::nullopt;
  return a / b;
}

}  // namespace

TradeStatistics AnalyseTrades(const std::vector<TransactionRecord>& transactions) {
  TradeStatistics t;
  double netProfit = 0;
  double weeksHeld = 0;
  int winRun = 0;
  int lossRun = 0;
  for (const TransactionRecord& r : transactions) {
    if (!IsClosingAction(r.action)) continue;
    const double profit = r.netProfit;
    ++t.closedTrades;
    netProfit += profit;
    weeksHeld += r.week - r.openWeek;
    if (profit > 0) {
      ++t.winningTrades;
      t.grossProfit += profit;
      t.largestWin = std::max(t.largestWin.value_or(profit), profit);
      lossRun = 0;
      // The run is raised before the comparison, so the current trade counts in it.
      t.longestWinningStreak = std::max(t.longestWinningStreak, ++winRun);
    } else {
      ++t.losingTrades;
      t.grossLoss += profit;
      t.largestLoss = std::min(t.largestLoss.value_or(profit), profit);
      winRun = 0;
      t.longestLosingStreak = std::max(t.longestLosingStreak, ++lossRun);
    }
  }
  t.winRatePercent = Quotient(100.0 * t.winningTrades, t.closedTrades);
  t.profitFactor = Quotient(t.grossProfit, -t.grossLoss);
  t.expectancy = Quotient(netProfit, t.closedTrades);
  t.averageWin = Quotient(t.grossProfit, t.winningTrades);
  t.averageLoss = Quotient(t.grossLoss, t.losingTrades);
  t.averageWeeksHeld = Quotient(weeksHeld, t.closedTrades);
  return t;
}

}  // namespace vt
