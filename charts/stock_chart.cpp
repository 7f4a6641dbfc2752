/*
 * Draws a stock's weekly chart in two steps: the layout is worked out from the weeks and the
 * screen size, then the stages draw from it in turn. Prices and volume share one pixel area and
 * one x axis through two plots with different y windows, which keeps the volume bars low in the
 * picture. Titles and labels are placed by the text rows that the grid drawing returns. The stop
 * callback is optional, and a true answer travels up as a false result.
 */
#include "charts/stock_chart.h"

#include <algorithm>
#include <cmath>

#include "charts/grid.h"
#include "charts/labels.h"
#include "charts/series.h"
#include "charts/year_marks.h"

namespace vt::charts {
namespace {

constexpr int kDefaultColour = 15;
constexpr int kLabelColour = 15;

// To the nearest pixel, a half to the even neighbour.
int NearestPixel(double value) {
  // nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives
  // 4.
  return static_cast<int>(std::nearbyint(value));
}

std::string LabelText(const StockChartInput& input, double value, std::string_view picture) {
  // Without a formatter the cast cuts off the fraction, so 12.9 is written as 12.
  return input.format ? input.format(value, picture) : std::to_string(static_cast<long>(value));
}

// The chart's week for a calendar week: x = week + 2.
double WeekX(int week) {
  return week + 2.0;
}

}  // namespace

StockChartLayout LayOutStockChart(const Graphics& g, const StockChartInput& input) {
  StockChartLayout layout;
  double maxHigh = 0, maxVolume = 0, minLow = 0;
  for (const StockChartWeek& w : input.weeks) {
    maxHigh = std::max(maxHigh, w.high);
    maxVolume = std::max(maxVolume, w.volume);
    // The lowest price starts from the first week's low; weeks without a low do not count.
    if (w.low > 0 && (minLow == 0 || w.low < minLow)) minLow = w.low;
  }
  // If no week has a low, minLow is still 0 and the scale takes a decade under the high; without
  // any high it falls back to 1 .. 10.
  layout.prices = Scale::Log(minLow, maxHigh);
  layout.maxVolume = maxVolume > 0 ? maxVolume : 1;
  int first = input.firstWeek, last = std::max(input.lastWeek, input.firstWeek);
  // A tenth of the charted stretch is left free on the left for the scale labels. Weeks 1 to 101
  // give xMin = 1 - 10 = -9 and xMax = 103, which is where WeekX puts the last week.
  layout.xMin = std::nearbyint(first - 0.1 * (last - first));
  layout.xMax = last + 2;
  int rows = TextRows(g);
  if (input.reportMode) {
    // On a 640 × 350 screen this is columns 1 to 638 and rows 14 to 244. The spare pixel on either
    // side leaves room for the frame, which is drawn just outside the area.
    layout.area = PixelArea{1, NearestPixel(0.04 * g.MaxY()), NearestPixel(g.MaxX() - 1.0),
                            NearestPixel(0.7 * g.MaxY())};
    // With 25 text rows, 17.5 is cut to 17: the year labels go on row 18 and the trade list
    // heading on row 20.
    layout.yearLabelRow = static_cast<int>(rows * 0.7) + 1;
  } else {
    layout.area = WholeScreen(g);
    layout.yearLabelRow = rows - 1;
  }
  layout.tradeListHeadingRow = static_cast<int>(rows * 0.7) + 3;
  layout.priceColour = input.colourDisplay ? 14 : 7;
  layout.frameColour = input.colourDisplay ? 12 : 7;
  return layout;
}

namespace {

// The axes, the labelled grid and the title of the price panel.
void DrawPriceScale(const Plot& plot, const StockChartInput& input, const StockChartLayout& l) {
  Graphics& g = plot.Gfx();
  const Scale& prices = plot.Y();
  // With xMin = -9 and xMax = 103 the upright axis stands at 2.2, just left of the first week's
  // bar at 3.
  double x0 = l.xMin + 0.1 * (l.xMax - l.xMin);
  Stroke axis{kDefaultColour, kSolid, PixelLayer::kAxis};
  // The axis starts at the window's bottom, not at the lowest price, so it also serves the volume
  // panel.
  plot.LineAt(x0, plot.YMin(), x0, prices.High(), axis);
  plot.LineAt(x0, prices.Low(), l.xMax, prices.Low(), axis);
  GridLabels labels{2, kDefaultColour, [&](double v) { return LabelText(input, v, "###.#"); }};
  std::vector<int> rows =
      DrawHorizontalGrid(plot, prices.Steps(8), input.firstWeek - 1, l.xMax,
                         Stroke{kDefaultColour, kOneDotInSixteen, PixelLayer::kGrid}, labels);
  // The rows come back in the order of the steps, lowest value first, so the last one belongs to
  // the highest price.
  int top = rows.back();
  Label(g, top - 1, 12, input.title, input.colourDisplay ? l.priceColour : kDefaultColour);
  int titleColour = input.colourDisplay ? l.frameColour : kDefaultColour;
  Label(g, top + 1, 12, "Weekly Price", titleColour);
  Label(g, top + 2, 12, "(Adjusted for splits)", titleColour);
}

bool DrawPriceBars(const Plot& plot, const StockChartInput& input, const StockChartLayout& l,
                   const std::function<bool()>& stop) {
  double radius = 0.001 * (l.xMax - l.xMin);
  for (size_t i = 0; i < input.weeks.size(); ++i) {
    const StockChartWeek& w = input.weeks[i];
    double x = WeekX(input.firstWeek + static_cast<int>(i));
    if (w.high > 0) {  // a week without prices shows nothing
      plot.VerticalLine(x, w.low, w.high, Stroke{l.priceColour});
      if (w.close > 0) plot.Circle(x, w.close, radius, l.priceColour);
    }
    // Asked after each week, including those without prices, so a long gap does not delay the
    // answer.
    if (stop && stop()) return false;
  }
  return true;
}

// Each run of weeks the stock was not listed in is named "not listed" across the middle of the
// price panel, in the frame colour, when the run is wide enough for the words.
void LabelUnlistedWeeks(const Plot& plot, const StockChartInput& input, const StockChartLayout& l) {
  constexpr std::string_view kNotListed = "not listed";
  Graphics& g = plot.Gfx();
  // The middle is taken in positions: for prices from 10 to 1000 it lies at 100, not at 505.
  const int row = TextRowOfPixel(g, plot.ScreenYAt((plot.Y().Low() + plot.Y().High()) / 2));
  const int colour = input.colourDisplay ? l.frameColour : kDefaultColour;
  const std::size_t n = input.weeks.size();
  for (std::size_t i = 0; i < n;) {
    if (input.weeks[i].listed) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end + 1 < n && !input.weeks[end + 1].listed) ++end;
    const int from = plot.TextColumn(WeekX(input.firstWeek + static_cast<int>(i)));
    const int to = plot.TextColumn(WeekX(input.firstWeek + static_cast<int>(end)));
    const int width = to - from + 1;
    // The ten letters need a free column on each side, so at least 12. A run 15 columns wide
    // starts the text (15 - 10) / 2 = 2 columns in.
    if (width >= static_cast<int>(kNotListed.size()) + 2) {
      Label(g, row, from + (width - static_cast<int>(kNotListed.size())) / 2, kNotListed, colour);
    }
    i = end + 1;
  }
}

// Opening trades point down at their price from a circle above it (filled for a short sale),
// closing trades up from a circle below it in the frame colour (filled for a sale).
void DrawTrades(const Plot& plot, const StockChartInput& input, const StockChartLayout& l) {
  // An eighth of the span is the spacing of the price grid, so a circle sits one grid step from
  // its trade. For prices from 10 to 1000, a purchase at 100 has its circle at about 178.
  double step = plot.Y().Span() / 8;
  double radius = 0.01 * (l.xMax - l.xMin);
  for (const StockChartTrade& t : input.trades) {
    bool opening = t.kind == TradeKind::kBuy || t.kind == TradeKind::kSellShort;
    MarkerStyle style;
    style.radius = radius;
    if (opening) {
      style.positionOffset = step;
      style.colour = kDefaultColour;
      style.filled = t.kind == TradeKind::kSellShort;
    } else {
      style.positionOffset = -step;
      style.colour = l.frameColour;
      style.filled = t.kind == TradeKind::kSell;
    }
    DrawTradeMarker(plot, WeekX(t.week), t.price, style);
  }
}

bool DrawVolume(const Plot& prices, const StockChartInput& input, const StockChartLayout& l,
                const std::function<bool()>& stop) {
  Graphics& g = prices.Gfx();
  double top = l.maxVolume;
  // The window is 4.3 times the top volume high, so the tallest bar ends 1.3 / 4.3, about 30%, of
  // the way up. The price range begins at 0.5 / 1.7, about 29%, so the bars stay almost wholly
  // under it.
  Plot volume = prices.WithY(Scale::Linear(0, top), -0.3 * top, 4 * top);
  GridLabels labels{2, kLabelColour, [&](double v) { return LabelText(input, v, "######"); }};
  std::vector<int> rows =
      DrawHorizontalGrid(volume, {top / 4, top / 2, 3 * top / 4}, input.firstWeek - 1, l.xMax,
                         Stroke{kDefaultColour, kOneDotInSixteen, PixelLayer::kGrid}, labels);
  Label(g, rows.back(), 10, "Volume ($T)", input.colourDisplay ? l.frameColour : kDefaultColour);
  YearMarkStyle years;
  years.line = Stroke{kDefaultColour, kOneDotInSixteen, PixelLayer::kGrid};
  years.valueFrom = -0.3 * top, years.valueTo = 3 * top;
  years.labelRow = l.yearLabelRow;
  years.labelColour = kLabelColour;
  years.labelLeft = l.xMin, years.labelRight = std::max(input.lastWeek, input.firstWeek);
  // On 80 columns this is 77, so a label starting there fills columns 77 to 80.
  years.lastLabelColumn = TextColumns(g) - 3;  // four digits fit
  int labelEnd = 0;
  for (size_t i = 0; i < input.weeks.size(); ++i) {
    const StockChartWeek& w = input.weeks[i];
    double x = WeekX(input.firstWeek + static_cast<int>(i));
    DrawBar(volume, x, 0, w.volume, Stroke{l.priceColour});
    if (w.yearBegins > 0) DrawYearMark(volume, x, w.yearBegins, years, labelEnd);
    if (stop && stop()) return false;
  }
  return true;
}

}  // namespace

bool DrawStockChart(Graphics& g, const StockChartInput& input, const std::function<bool()>& stop) {
  StockChartLayout l = LayOutStockChart(g, input);
  // Half a span is kept below the prices for the volume and a fifth above them. Prices from 10 to
  // 100 give a window from about 3.2 to 158.
  Plot prices(g, l.area, l.xMin, l.xMax, l.prices, l.prices.Beyond(-0.5), l.prices.Beyond(1.2));
  if (input.reportMode) prices.Clear(-1, l.frameColour);
  if (stop && stop()) return false;
  DrawPriceScale(prices, input, l);
  if (!DrawPriceBars(prices, input, l, stop)) return false;
  LabelUnlistedWeeks(prices, input, l);
  if (input.reportMode) DrawTrades(prices, input, l);
  // The result is held back so that viewport and window are reset even when the volume stage was
  // stopped.
  bool done = DrawVolume(prices, input, l, stop);
  g.ResetViewport();
  g.ResetWindow();
  return done;
}

}  // namespace vt::charts
