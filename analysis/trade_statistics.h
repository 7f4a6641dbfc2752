// Figures of the closed trades of a test, from its transaction records in file order: every
// closing record (SELL, COVER SHORT) is one trade. A net profit of 0 is a loss, as the account
// counts it.
#pragma once

#include <optional>
#include <vector>

#include "data/result_records.h"

namespace vt {

struct TradeStatistics {
  int closedTrades = 0;
  int winningTrades = 0;
  int losingTrades = 0;
  double grossProfit = 0;  // sum of the winning trades' net profits
  double grossLoss = 0;    // sum of the losing trades' net profits (0 or less)
  // None where there is nothing to divide by or to pick from.
  std::optional<double> winRatePercent;
  std::optional<double> profitFactor;  // grossProfit / −grossLoss
  std::optional<double> expectancy;    // mean net profit per trade
  std::optional<double> averageWin;
  std::optional<double> averageLoss;
  std::optional<double> largestWin;
  std::optional<double> largestLoss;
  std::optional<double> averageWeeksHeld;
  int longestWinningStreak = 0;
  int longestLosingStreak = 0;
};

// True for the actions that close a position (SELL, COVER SHORT).
inline bool IsClosingAction(int action) {
  return action == 2 || action == 4;
}

TradeStatistics AnalyseTrades(const std::vector<TransactionRecord>& transactions);

}  // namespace vt
