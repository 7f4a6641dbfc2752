#include "analysis/account_returns.h"

#include <algorithm>
#include <cmath>

namespace vt {

std::optional<double> AnnualisedPercent(double growth, int weeks) {
  if (weeks <= 0) return std::nullopt;
  // A total loss stays -100 however few the weeks, and pow never sees a base of 0 or less.
  if (growth <= 0) return -100.0;
  return (std::pow(growth, 52.0 / weeks) - 1.0) * 100.0;
}

namespace {

// The money lost from the point at the peak to a later point: the balance at the peak, the
// deposits after it up to that point, less the balance there.
double DollarsLost(const std::vector<BalancePoint>& points, std::size_t peak, std::size_t t) {
  double deposits = 0;
  for (std::size_t k = peak + 1; k <= t; ++k) deposits += points[k].deposit;
  return points[peak].balance + deposits - points[t].balance;
}

// Walks the index for the deepest fall from a running peak, and the week it is made good. For a
// ruined series the trough in dollars is followed on to the deepest loss from that peak.
Drawdown DeepestFall(const std::vector<BalancePoint>& points, const std::vector<double>& index,
                     bool ruined) {
  Drawdown worst;
  std::size_t peak = 0;       // the last point at the running peak
  std::size_t worstPeak = 0;  // the peak and trough of the deepest fall found so far
  std::size_t worstTrough = 0;
  double worstFall = 0;
  for (std::size_t t = 0; t < index.size(); ++t) {
    if (index[t] >= index[peak]) {
      peak = t;
      continue;
    }
    const double fall = index[peak] > 0 ? (index[peak] - index[t]) / index[peak] : 0;
    if (fall > worstFall) {
      worstFall = fall;
      worstPeak = peak;
      worstTrough = t;
    }
  }
  if (worstFall <= 0) return worst;
  worst.percent = worstFall * 100.0;
  worst.startWeek = points[worstPeak].week;
  if (ruined) {
    double deposits = 0;
    double deepest = DollarsLost(points, worstPeak, worstTrough);
    for (std::size_t t = worstPeak + 1; t < points.size(); ++t) {
      deposits += points[t].deposit;
      const double lost = points[worstPeak].balance + deposits - points[t].balance;
      if (lost > deepest) {
        deepest = lost;
        worstTrough = t;
      }
    }
  }
  worst.troughWeek = points[worstTrough].week;
  worst.dollars = DollarsLost(points, worstPeak, worstTrough);
  for (std::size_t t = worstTrough + 1; t < index.size(); ++t) {
    if (index[t] >= index[worstPeak]) {
      worst.recoveryWeek = points[t].week;
      break;
    }
  }
  worst.weeks = worst.recoveryWeek.value_or(points.back().week) - worst.startWeek;
  return worst;
}

}  // namespace

ReturnSeries AnalyseReturns(const std::vector<BalancePoint>& points, std::optional<int> lastWeek) {
  ReturnSeries r;
  if (points.empty()) return r;
  r.index.assign(points.size(), 1.0);
  r.drawdownPercent.assign(points.size(), 0.0);
  r.weeks = static_cast<int>(points.size()) - 1;
  r.measuredWeeks = r.weeks;
  double peak = 1.0;
  bool stopped = lastWeek && points[0].week >= *lastWeek;
  if (stopped) r.measuredWeeks = 0;
  for (std::size_t t = 1; t < points.size(); ++t) {
    if (stopped) {
      r.index[t] = r.index[t - 1];
      r.drawdownPercent[t] = r.drawdownPercent[t - 1];
      continue;
    }
    double growth = 1.0;
    const double before = points[t - 1].balance;
    if (before > 0) {
      growth = std::max(0.0, (points[t].balance - points[t].deposit) / before);
      r.returns.push_back(growth - 1.0);
    }
    r.index[t] = r.index[t - 1] * growth;
    peak = std::max(peak, r.index[t]);
    r.drawdownPercent[t] = peak > 0 ? (peak - r.index[t]) / peak * 100.0 : 0.0;
    if (r.index[t] <= kRuinFraction * peak) r.ruinedWeek = points[t].week;
    if (r.ruinedWeek || (lastWeek && points[t].week >= *lastWeek)) {
      stopped = true;
      r.measuredWeeks = static_cast<int>(t);
    }
  }
  r.totalReturnPercent = (r.index.back() - 1.0) * 100.0;
  r.annualReturnPercent = AnnualisedPercent(r.index.back(), r.measuredWeeks);
  r.maxDrawdown = DeepestFall(points, r.index, r.ruinedWeek.has_value());
  return r;
}

}  // namespace vt
