// The weekly chart of one stock: a log price scale with its grid and labels, a high–low bar
// with a close mark for every week, a volume panel under the prices, year marks with their
// labels and, for a chart of a tested stock, a marker for every trade. The drawing only: the
// caller gathers the weeks and trades, shows the trade list and reads the keys.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "charts/plot.h"

namespace vt::charts {

struct StockChartWeek {
  double high = 0, low = 0, close = 0;  // split-adjusted dollars; 0 where the week has none
  double volume = 0;                    // thousands of dollars
  int yearBegins = 0;                   // the four-digit year when a year begins this week
  // False for a week outside the stock's listing span (before it was listed or after it was
  // delisted): it has no prices, and its weeks are named "not listed" on the chart.
  bool listed = true;
};

enum class TradeKind { kBuy, kSell, kSellShort, kCoverShort };

struct StockChartTrade {
  int week = 0;
  double price = 0;  // the traded price on the chart's split-adjusted basis
  TradeKind kind = TradeKind::kBuy;
};

struct StockChartInput {
  // The title, code page 437: "company (ticker) group".
  std::string title;
  int firstWeek = 1, lastWeek = 1;  // the weeks charted; weeks[i] is week firstWeek + i
  std::vector<StockChartWeek> weeks;
  // A chart of a tested stock: the upper part of the screen, framed, with its trades marked and
  // room for a trade list below.
  bool reportMode = false;
  std::vector<StockChartTrade> trades;
  bool colourDisplay = true;
  // The text of a number written by a picture ("###.#", "######"); whole numbers without it.
  std::function<std::string(double value, std::string_view picture)> format;
};

// Where the chart's parts lie, worked out from the weeks before anything is drawn.
struct StockChartLayout {
  PixelArea area;
  double xMin = 0, xMax = 1;
  Scale prices = Scale::Log(1, 10);
  double maxVolume = 1;
  int priceColour = 14, frameColour = 12;
  int yearLabelRow = 24;
  int tradeListHeadingRow = 20;  // report mode: the heading of the trade list
};
StockChartLayout LayOutStockChart(const Graphics& g, const StockChartInput& input);

// Draws the chart on the current graphics mode in stages; between the weeks of each stage
// `stop` is asked, and when it answers true the drawing ends there and false is returned.
bool DrawStockChart(Graphics& g, const StockChartInput& input, const std::function<bool()>& stop);

}  // namespace vt::charts
