// Time-weighted returns and drawdowns of a weekly series of balances into which money is paid.
// The money paid in at a week's close is a deposit, not a gain: a week's growth is the balance
// before that deposit over the balance of the week before.
#pragma once

#include <optional>
#include <vector>

namespace vt {

// One week of a balance series: the week number, the balance at the week's close and the money
// paid in at that close.
struct BalancePoint {
  int week = 0;
  double balance = 0;
  double deposit = 0;
};

// The deepest fall of the growth index from a peak.
struct Drawdown {
  double percent = 0;  // of the index at the peak
  double dollars = 0;  // money lost from the peak to the trough (deposits in between counted in)
  int startWeek = 0;   // the last week at the peak before the fall
  int troughWeek = 0;
  std::optional<int> recoveryWeek;  // the first week back at the peak, none when not recovered
  int weeks = 0;  // from the peak to the recovery, or to the last week when not recovered
};

// A series is ruined in the first week its growth index falls to this fraction of its running
// peak or below: 99.9 % of the money lost, which every week ending at a balance of 0 or below
// is. What it does after that says nothing about returns.
inline constexpr double kRuinFraction = 0.001;

struct ReturnSeries {
  // Per point: the growth index (1 at the first point, each week × its growth) and the fall
  // from its running peak in percent (0 at a new high). Both stand still after the last week
  // measured.
  std::vector<double> index;
  std::vector<double> drawdownPercent;
  // Weekly returns of the weeks measured that have one (the balance before them above 0).
  std::vector<double> returns;
  int weeks = 0;          // points after the first: the weeks elapsed
  int measuredWeeks = 0;  // the weeks the returns run over: up to the ruin or the end given
  std::optional<int> ruinedWeek;
  Drawdown maxDrawdown;
  double totalReturnPercent = 0;
  std::optional<double> annualReturnPercent;  // none without a week
};

// Returns over a series whose first point is the starting balance. A week that begins from a
// balance of 0 or less has no return (the index stays); a week that loses more than the whole
// balance counts as a loss of everything (growth 0). The returns stop at the week of ruin, and
// at lastWeek when one is given. The drawdown of a ruined series follows its balance in
// dollars past the ruin, below zero, to the deepest loss from the peak.
ReturnSeries AnalyseReturns(const std::vector<BalancePoint>& points,
                            std::optional<int> lastWeek = std::nullopt);

// (1 + total)^(52 / weeks) − 1, in percent; none for no week.
std::optional<double> AnnualisedPercent(double growth, int weeks);

}  // namespace vt
