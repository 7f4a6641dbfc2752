/*
 * Draws the balance chart of a running test and extends it week by week. Both series start at x =
 * 0 with the initial balance, and each plotted week adds one point to each. The plot is built anew
 * from the current range at each use, so a widened range applies to whatever is drawn next. For
 * each week Rescale comes before PlotWeek, because PlotWeek draws with the range as it stands and
 * does not widen it.
 */
#include "simrun/interactive/balance_chart.h"

#include <algorithm>
#include <cmath>

#include "charts/grid.h"
#include "charts/labels.h"
#include "charts/year_marks.h"
#include "data/dates.h"
#include "text/number_text.h"

namespace vt {

namespace {

charts::Stroke BalanceStroke(bool monochrome) {
  return {monochrome ? 7 : 14, charts::kSolid};
}

// In monochrome both lines have colour 7, so only the dot pattern tells them apart.
charts::Stroke Sp500Stroke(bool monochrome) {
  return monochrome ? charts::Stroke{7, charts::kOneDotInFour} : charts::Stroke{12, charts::kSolid};
}

constexpr charts::Stroke kGridStroke{15, charts::kOneDotInSixteen, PixelLayer::kGrid};

}  // namespace

BalanceChart::BalanceChart(Graphics& gfx, TextScreen& text, const MarketDatabase& db,
                           TestScreenLayout layout, TestHeading heading, ChartWeeks weeks)
    : gfx_(gfx),
      text_(text),
      db_(db),
      layout_(layout),
      heading_(std::move(heading)),
      weeks_(weeks),
      range_(StartingChartRange(weeks.initialBalance)),
      balance_(BalanceStroke(layout.monochrome)),
      sp500_(Sp500Stroke(layout.monochrome)) {
  // The products are formed before the integer division, to lose less to rounding. With 25 rows
  // and a MaxY of 349 the area runs from 9 * 349 / 25 = 125 to 23 * 349 / 25 = 321.
  const int r = layout_.rows;
  const int maxY = gfx_.MaxY();
  // From under the panels to above the two bottom rows, across the screen (the border just
  // outside stays on the screen).
  area_ = charts::PixelArea{1, 9 * maxY / r, gfx_.MaxX() - 1, (r - 2) * maxY / r};
  balance_.Add(0, weeks_.initialBalance);
  sp500_.Add(0, weeks_.initialBalance);
}

charts::Plot BalanceChart::MakePlot() const {
  const double k = WeekSpan();
  // The window starts left of week 0 by 15% of the span, which leaves room for the dollar labels:
  // 100 weeks start at -15.
  const double x0 = std::round(-0.15 * k);
  const double bottom = range_.bottom;
  const double top = range_.top;
  // Below the bottom line a fifth of the range is left free; above the top line the window goes
  // on so that bottom .. top take the chart's rows less the panels' share.
  const double y0 = bottom - 0.2 * (top - bottom);
  const int r = layout_.rows;
  const double maxY = gfx_.MaxY();
  // MaxY cancels out, leaving y1 = y0 + (top - y0) * r / (r - 12), so the layout needs more than
  // 12 rows. With 25 rows and a range of 5000 to 20000, y0 is 2000 and y1 is 2000 + 18000 * 25 /
  // 13, about 36615.
  const double y1 = (top - y0) * maxY / ((r - 12) * maxY / r) + y0;
  return charts::Plot(gfx_, area_, x0, k, charts::Scale::Linear(y0, y1), y0, y1);
}

charts::Plot BalanceChart::LinesPlot() const {
  charts::PixelArea underPanels = area_;
  // Moves the top edge down pixel by pixel until it lies in a text row below the panels; the first
  // test keeps the area from turning upside down.
  while (underPanels.top < underPanels.bottom &&
         charts::TextRowOfPixel(gfx_, underPanels.top) <= TestScreenLayout::kPanelRows)
    ++underPanels.top;
  return MakePlot().Within(underPanels);
}

void BalanceChart::Start() {
  Scale();
}

void BalanceChart::Scale() {
  const charts::Plot plot = MakePlot();
  const double k = WeekSpan();
  const int figure = layout_.FigureColour();
  // This wipes the year marks and both lines too, which is why Redraw has to follow a rescale.
  plot.Clear(0, layout_.FrameColour());
  // The horizontal axis lies at zero dollars once the range reaches below zero, otherwise at the
  // bottom of the range.
  charts::DrawAxes(
      plot,
      charts::Axes{0, range_.bottom, range_.top, std::max(0.0f, range_.bottom), plot.XMin(), k - 1},
      charts::Stroke{figure, charts::kSolid, PixelLayer::kAxis});
  std::vector<double> lines;
  // Seven lines make six equal steps: 5000 to 20000 gives one every 2500.
  for (int j = 0; j <= 6; ++j)
    lines.push_back(range_.bottom + j * (range_.top - range_.bottom) / 6);
  charts::GridLabels labels;
  labels.column = 1;
  labels.colour = figure;
  if (layout_.Narrow()) {
    // Narrow screens show thousands, so 20000 is labelled 20.
    labels.text = [](double y) { return FitPicture(y / 1000, "###"); };
  } else {
    labels.text = [](double y) { return FitPicture(y, "$$######,"); };
  }
  const std::vector<int> rows = charts::DrawHorizontalGrid(plot, lines, 0, k, kGridStroke, labels);

  // The system's heading on row 2 (the panels are drawn over it).
  text_.SetColour(figure, 0);
  text_.Locate(2, 2);
  std::string heading = "System #" + std::to_string(heading_.systemNumber) + ") " + heading_.title +
                        heading_.universeLabel;
  // Taking the smaller length matters, since resize would otherwise pad a short heading with zero
  // characters.
  heading.resize(static_cast<std::size_t>(std::min<int>(heading.size(), layout_.columns - 2)));
  text_.Print(heading);

  const int legendRow = rows.back();
  if (layout_.monochrome) {
    charts::Label(gfx_, legendRow, 12, "TOTAL BALANCE (____), S&P 500 EQUIVALENT (....)", figure);
  } else {
    charts::LabelPieces(gfx_, legendRow, 12,
                        {{"TOTAL BALANCE (", figure},
                         {"____", balance_.GetStroke().colour},
                         {"), S&P 500 EQUIVALENT (", figure},
                         {"____", sp500_.GetStroke().colour},
                         {")", figure}});
  }
}

bool BalanceChart::Rescale(int week, const AccountState& account) {
  // The account's histories are indexed by the calendar week itself, not by the chart's x.
  const auto at = static_cast<std::size_t>(week);
  const float balance = account.balanceHistory[at], sp500 = account.sp500Equivalent[at];
  // The lower and the higher of the two figures are passed, so either line can push either bound.
  if (!WidenChartRange(range_, std::min(balance, sp500), std::max(balance, sp500),
                       weeks_.initialBalance))
    return false;
  Scale();
  return true;
}

void BalanceChart::DrawYearMark(const charts::Plot& plot, int week) {
  const int year = WeekYear(db_, week);
  charts::YearMarkStyle style;
  style.line = kGridStroke;
  style.valueFrom = range_.bottom;
  style.valueTo = range_.top;
  style.labelRow = layout_.rows - 2;
  style.labelColour = layout_.FigureColour();
  style.labelLeft = plot.XMin();
  style.labelRight = WeekSpan() - 1;
  style.lastLabelColumn = layout_.columns - 4;  // left of the last three columns
  // A year takes less than five columns on a long test (less than three in 40 columns).
  charts::DrawYearMark(plot, X(week), year, style, labelEnd_);
}

void BalanceChart::Redraw() {
  const charts::Plot plot = MakePlot();
  // The marks are drawn again from the left, so the end of the last label must be forgotten first;
  // otherwise the first years would be measured against a label far to their right.
  labelEnd_ = 0;
  for (int week : yearMarks_) DrawYearMark(plot, week);
  const charts::Plot lines = LinesPlot();
  balance_.DrawAll(lines);
  sp500_.DrawAll(lines);
}

void BalanceChart::PlotWeek(int week, const AccountState& account) {
  const charts::Plot plot = MakePlot();
  const CalendarRecord& day = db_.Calendar(week);
  // Weekly dates lie seven days apart, so one week a year falls on January 1 to 7: January 3 gets
  // a mark, January 10 does not. Past kMostYearMarks a year is neither drawn nor stored, so a
  // redraw shows the same marks.
  if (CalendarMonth(day) == 1 && CalendarDay(day) <= 7 &&
      static_cast<int>(yearMarks_.size()) < kMostYearMarks) {
    yearMarks_.push_back(week);
    DrawYearMark(plot, week);
  }
  const auto at = static_cast<std::size_t>(week);
  balance_.Add(X(week), account.balanceHistory[at]);
  sp500_.Add(X(week), account.sp500Equivalent[at]);
  const charts::Plot lines = LinesPlot();
  // Only the newest piece is drawn, as the earlier ones are still on the screen. The first trading
  // week has x = 1 and joins the starting point at 0.
  balance_.DrawNewest(lines);
  sp500_.DrawNewest(lines);
}

}  // namespace vt
