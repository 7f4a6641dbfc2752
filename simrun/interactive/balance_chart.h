// The chart of the live test display: the total balance against the S&P 500 equivalent, week by
// week from the first trading week, in a viewport between the panels and the bottom rows. The
// dollar range widens when either line leaves it (the chart is then drawn again); the first
// week of every year gets a dotted mark and its year below the chart.
#pragma once

#include <string>
#include <vector>

#include "charts/plot.h"
#include "charts/series.h"
#include "data/market_database.h"
#include "platform/console.h"
#include "simrun/interactive/chart_range.h"
#include "simrun/interactive/live_panels.h"
#include "tester/engine_state.h"

namespace vt {

struct ChartWeeks {
  int firstTradingWeek = 1;
  int lastWeek = 1;
  float initialBalance = 25000;
};

class BalanceChart {
 public:
  static constexpr int kMostYearMarks = 50;

  BalanceChart(Graphics& gfx, TextScreen& text, const MarketDatabase& db, TestScreenLayout layout,
               TestHeading heading, ChartWeeks weeks);

  // The viewport with its border, then the frame, grid and legend of the starting range.
  void Start();
  // Widens the range for the week's figures as PlotWeek draws them, the total balance and the
  // S&P 500 equivalent; when it changed, frame, grid and legend are drawn again for the new
  // range (the caller redraws the header, then calls Redraw and PlotWeek).
  bool Rescale(int week, const AccountState& account);
  // The year marks so far and both lines as far as they were plotted.
  void Redraw();
  // Extends both lines by the week (and marks the year when the week begins one).
  void PlotWeek(int week, const AccountState& account);

  const ChartRange& Range() const { return range_; }
  const std::vector<int>& YearMarks() const { return yearMarks_; }
  // The chart's coordinates: x is the week counted from the first trading week (0 is the week
  // before it, the starting point).
  charts::Plot MakePlot() const;
  // The same coordinates on the viewport's rows under the panels: the lines are drawn through
  // it, so whatever they show never runs into the panels.
  charts::Plot LinesPlot() const;

 private:
  void Scale();
  void DrawYearMark(const charts::Plot& plot, int week);
  double X(int week) const { return week - weeks_.firstTradingWeek + 1; }
  // The weeks of the test, laid across the chart.
  int WeekSpan() const { return weeks_.lastWeek - weeks_.firstTradingWeek + 1; }

  Graphics& gfx_;
  TextScreen& text_;
  const MarketDatabase& db_;
  TestScreenLayout layout_;
  TestHeading heading_;
  ChartWeeks weeks_;
  ChartRange range_;
  std::vector<int> yearMarks_;  // weeks
  int labelEnd_ = 0;            // the column just after the last year label drawn
  charts::PixelArea area_;
  charts::LineSeries balance_;
  charts::LineSeries sp500_;
};

}  // namespace vt
