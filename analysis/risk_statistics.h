// The risk statistics of a test, from its results files: the summary record, the transactions
// and the weekly account series. Returns are time-weighted (the cash added each week is a
// deposit, not a gain); ratios are annualised from weekly returns with the rate earned on cash
// as the risk-free rate. Every figure is defined in docs/risk-statistics.md.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/account_returns.h"
#include "analysis/trade_statistics.h"
#include "data/result_records.h"
#include "data/status.h"

namespace vt {

struct RiskStatistics {
  bool hasSeries = false;          // false: no weekly series (results of an older test)
  int weeks = 0;                   // trading weeks in the series
  double years = 0;                // weeks / 52
  double riskFreeRatePercent = 0;  // the annual rate earned on cash
  ReturnSeries account;            // the total balance
  ReturnSeries sp500;              // the S&P 500 equivalent
  std::optional<double> volatilityPercent;
  std::optional<double> sharpe;
  std::optional<double> sortino;
  std::optional<double> calmar;
  std::optional<double> exposurePercent;  // trading weeks ending with a position open
  TradeStatistics trades;
};

// The balance and the S&P 500 equivalent of the series as points with their deposits.
std::vector<BalancePoint> BalancePoints(const std::vector<WeeklyAccountRecord>& weeks);
std::vector<BalancePoint> Sp500Points(const std::vector<WeeklyAccountRecord>& weeks);

// Checks that a weekly series belongs to a summary: its first row is the week before the first
// trading week, then one row per week up to the last week. An empty series passes (none was
// written); a mismatch is reported with both sets of weeks.
Status CheckWeeklySeries(const TestSummaryRecord& summary,
                         const std::vector<WeeklyAccountRecord>& weeks);

RiskStatistics ComputeRiskStatistics(const TestSummaryRecord& summary,
                                     const std::vector<TransactionRecord>& transactions,
                                     const std::vector<WeeklyAccountRecord>& weeks);

}  // namespace vt
