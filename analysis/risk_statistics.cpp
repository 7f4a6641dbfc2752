#include "analysis/risk_statistics.h"

#include <cmath>
#include <numeric>

#include "analysis/numbers.h"

namespace vt {

namespace {

constexpr double kWeeksPerYear = 52.0;

// Weekly returns that spread by less than this do not vary as far as the results can tell: the
// balances are singles, good to about seven digits, so a return computed from two of them carries
// noise of about 1e-7. Below it the volatility is 0 and the ratios have nothing to divide by.
constexpr double kNoiseDeviation = 1e-6;

double Mean(const std::vector<double>& x) {
  return std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
}

// The sample standard deviation (n − 1); none for fewer than two values.
std::optional<double> SampleDeviation(const std::vector<double>& x) {
  if (x.size() < 2) return std::nullopt;
  const double m = Mean(x);
  double sum = 0;
  for (double v : x) sum += (v - m) * (v - m);
  return std::sqrt(sum / static_cast<double>(x.size() - 1));
}

// Volatility, Sharpe and Sortino from the weekly returns and the weekly risk-free rate.
void AnnualisedRatios(const std::vector<double>& returns, double riskFreeWeekly,
                      RiskStatistics& out) {
  const std::optional<double> deviation = SampleDeviation(returns);
  if (!deviation) return;
  const double scale = std::sqrt(kWeeksPerYear);
  const bool varies = *deviation >= kNoiseDeviation;
  out.volatilityPercent = varies ? *deviation * scale * 100.0 : 0.0;
  const double excess = Mean(returns) - riskFreeWeekly;
  if (varies) out.sharpe = excess / *deviation * scale;
  double downside = 0;
  for (double r : returns) {
    const double below = std::min(0.0, r - riskFreeWeekly);
    downside += below * below;
  }
  downside = std::sqrt(downside / static_cast<double>(returns.size()));
  if (downside >= kNoiseDeviation) out.sortino = excess / downside * scale;
}

}  // namespace

std::vector<BalancePoint> BalancePoints(const std::vector<WeeklyAccountRecord>& weeks) {
  std::vector<BalancePoint> points;
  points.reserve(weeks.size());
  for (const WeeklyAccountRecord& w : weeks)
    points.push_back({w.week, w.totalBalance, w.cashAdded});
  return points;
}

std::vector<BalancePoint> Sp500Points(const std::vector<WeeklyAccountRecord>& weeks) {
  std::vector<BalancePoint> points;
  points.reserve(weeks.size());
  for (const WeeklyAccountRecord& w : weeks)
    points.push_back({w.week, w.sp500Equivalent, w.cashAdded});
  return points;
}

Status CheckWeeklySeries(const TestSummaryRecord& summary,
                         const std::vector<WeeklyAccountRecord>& weeks) {
  if (weeks.empty()) return Status::Ok();
  bool inOrder = weeks.front().week == summary.firstWeek - 1;
  for (std::size_t i = 1; inOrder && i < weeks.size(); ++i) {
    inOrder = weeks[i].week == weeks[i - 1].week + 1;
  }
  if (inOrder && weeks.back().week == summary.lastWeek) return Status::Ok();
  return Status::Error("reptin4.vtd does not belong to the results in reptin.vtd: it holds weeks " +
                       std::to_string(weeks.front().week) + " to " +
                       std::to_string(weeks.back().week) + (inOrder ? "" : " out of order") +
                       ", the test ran from week " + std::to_string(summary.firstWeek) + " to " +
                       std::to_string(summary.lastWeek));
}

RiskStatistics ComputeRiskStatistics(const TestSummaryRecord& summary,
                                     const std::vector<TransactionRecord>& transactions,
                                     const std::vector<WeeklyAccountRecord>& weeks) {
  RiskStatistics r;
  r.trades = AnalyseTrades(transactions);
  r.riskFreeRatePercent = Single(summary.testedAccount.cashRate) * 100.0;
  if (weeks.empty()) return r;
  r.hasSeries = true;
  r.account = AnalyseReturns(BalancePoints(weeks));
  // The index is measured over the weeks the account is: up to its ruin, if it was ruined.
  r.sp500 = AnalyseReturns(Sp500Points(weeks), r.account.ruinedWeek);
  r.weeks = r.account.weeks;
  r.years = r.weeks / kWeeksPerYear;
  AnnualisedRatios(r.account.returns, Single(summary.testedAccount.cashRate) / kWeeksPerYear, r);
  if (r.account.annualReturnPercent && r.account.maxDrawdown.percent > 0) {
    r.calmar = *r.account.annualReturnPercent / r.account.maxDrawdown.percent;
  }
  if (r.weeks > 0) {
    int exposed = 0;
    for (std::size_t i = 1; i < weeks.size(); ++i) exposed += weeks[i].openPositions > 0 ? 1 : 0;
    r.exposurePercent = 100.0 * exposed / r.weeks;
  }
  return r;
}

}  // namespace vt
