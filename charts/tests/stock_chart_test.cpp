// The stock chart's drawing: where it stops when asked to, and sound scales for prices that
// would give none. The whole chart as the programs show it is compared with golden pictures in
// the tests of the screen's stock chart view.
#include "charts/stock_chart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless_console.h"

namespace vt::charts {
namespace {

std::string OneDecimal(double value, std::string_view) {
  char text[32];
  std::snprintf(text, sizeof text, "%7.1f", value);
  return text;
}

StockChartInput Weeks(int count, double (*price)(int week)) {
  StockChartInput in;
  in.title = "A STOCK (AS) A GROUP";
  in.firstWeek = 1, in.lastWeek = count;
  for (int w = 1; w <= count; ++w) {
    double p = price(w);
    in.weeks.push_back({p * 1.05, p * 0.95, p, 100.0 + w, w == 30 ? 1999 : 0});
  }
  in.format = OneDecimal;
  return in;
}

double Wavy(int week) {
  return 20 + 5 * std::sin(week / 6.0);
}

// The text of the mode's text grid as the chart drew it.
std::string LayerRow(const Framebuffer& fb, int row) {
  std::string text;
  for (int c = 0; c < fb.TextColumns(); ++c) {
    uint8_t ch = fb.TextLayer()[static_cast<size_t>((row - 1) * fb.TextColumns() + c)].ch;
    text += ch == 0 ? ' ' : static_cast<char>(ch);
  }
  return text;
}

bool LayerHas(const Framebuffer& fb, const std::string& text) {
  for (int r = 1; r <= fb.TextRows(); ++r)
    if (LayerRow(fb, r).find(text) != std::string::npos) return true;
  return false;
}

// The price labels at column 2, top to bottom ("%" marks a figure too wide for its picture).
std::vector<double> PriceLabels(const Framebuffer& fb) {
  std::vector<double> values;
  for (int r = 1; r <= fb.TextRows(); ++r) {
    if (LayerRow(fb, r).find("Volume") != std::string::npos) break;  // the volume panel's labels
    std::string cell = LayerRow(fb, r).substr(1, 8);
    if (cell.find_first_of("0123456789") == std::string::npos) continue;
    values.push_back(std::strtod(cell.c_str() + cell.find_first_not_of(" %"), nullptr));
  }
  return values;
}

TEST(StockChart, StopsAtTheStageItIsAskedTo) {
  const int weeks = 40;
  struct Case {
    int stopAtCall;  // 0: never
    bool priceOfTheLastWeek, volumePanel, volumeOfTheLastWeek;
  } cases[] = {{0, true, true, true},
               {1, false, false, false},
               {1 + 10, false, false, false},
               {1 + weeks + 5, true, true, false}};
  for (const Case& c : cases) {
    HeadlessConsole console;
    Graphics& g = console.Gfx();
    g.SetMode(9);
    StockChartInput in = Weeks(weeks, Wavy);
    int calls = 0;
    bool done = DrawStockChart(g, in, [&] { return ++calls == c.stopAtCall; });
    EXPECT_EQ(done, c.stopAtCall == 0) << c.stopAtCall;
    EXPECT_EQ(calls, c.stopAtCall == 0 ? 1 + 2 * weeks : c.stopAtCall);
    StockChartLayout l = LayOutStockChart(g, in);
    Plot plot(g, l.area, l.xMin, l.xMax, l.prices, l.prices.Beyond(-0.5), l.prices.Beyond(1.2));
    Plot volume = plot.WithY(Scale::Linear(0, l.maxVolume), -0.3 * l.maxVolume, 4 * l.maxVolume);
    int x = plot.ScreenX(weeks + 2);
    int price = plot.ScreenY(Wavy(weeks) * 1.04), volumeTop = volume.ScreenY(100 + weeks - 1);
    EXPECT_EQ(console.Pixels().Pixel(x, price) == l.priceColour, c.priceOfTheLastWeek)
        << c.stopAtCall;
    EXPECT_EQ(LayerHas(console.Pixels(), "Volume ($T)"), c.volumePanel) << c.stopAtCall;
    EXPECT_EQ(console.Pixels().Pixel(x, volumeTop) == l.priceColour, c.volumeOfTheLastWeek)
        << c.stopAtCall;
  }
}

TEST(StockChart, PricesThatGiveNoScaleStillGetASoundOne) {
  struct Case {
    const char* what;
    double (*price)(int);
    double lowestLabelAtLeast;
  } cases[] = {
      {"the same price every week", [](int) { return 20.0; }, 15},
      {"no prices at all", [](int) { return 0.0; }, 0.9},
      {"a stock above $999 (the lowest price is not 999)", [](int w) { return 1500.0 + 20 * w; },
       1400},
  };
  for (const Case& c : cases) {
    HeadlessConsole console;
    console.Gfx().SetMode(9);
    StockChartInput in = Weeks(30, c.price);
    EXPECT_TRUE(DrawStockChart(console.Gfx(), in, {})) << c.what;
    std::vector<double> labels = PriceLabels(console.Pixels());
    ASSERT_EQ(labels.size(), 9u) << c.what;
    for (size_t i = 1; i < labels.size(); ++i) EXPECT_GT(labels[i - 1], labels[i]) << c.what;
    EXPECT_GE(labels.back(), c.lowestLabelAtLeast) << c.what;
    EXPECT_TRUE(std::isfinite(labels.front())) << c.what;
  }
  // Weeks with a zero low (no trading) count neither for the lowest price nor as a bar to zero.
  HeadlessConsole console;
  console.Gfx().SetMode(9);
  StockChartInput in = Weeks(30, Wavy);
  in.weeks[3].low = 0;
  in.weeks[4] = StockChartWeek{};
  EXPECT_TRUE(DrawStockChart(console.Gfx(), in, {}));
  EXPECT_NEAR(LayOutStockChart(console.Gfx(), in)
                  .prices.Value(LayOutStockChart(console.Gfx(), in).prices.Low()),
              (20 - 5) * 0.95, 0.2);
}

// Fifteen years on 80 columns leave about five columns a year, so two four-digit labels may
// fall next to each other ("19901991"): such a label is left out, and every label shown stands
// apart from the one before it, and at least every other year keeps its label.
TEST(StockChart, YearLabelsNeverRunTogether) {
  struct Case {
    int mode, firstYear, weeks;
  } cases[] = {{9, 1985, 783}, {12, 1985, 783}, {9, 1999, 1119}, {9, 1990, 261}};
  for (const Case& c : cases) {
    HeadlessConsole console;
    console.Gfx().SetMode(c.mode);
    StockChartInput in = Weeks(c.weeks, Wavy);
    // The first week of a year, as the calendar has it: the Friday of 1 to 7 January.
    std::chrono::sys_days friday{std::chrono::year{c.firstYear} / std::chrono::January / 1};
    while (std::chrono::weekday{friday} != std::chrono::Friday) friday += std::chrono::days{1};
    std::vector<int> years;
    for (StockChartWeek& w : in.weeks) {
      std::chrono::year_month_day day{friday};
      w.yearBegins = day.month() == std::chrono::January && day.day() <= std::chrono::day{7}
                         ? static_cast<int>(day.year())
                         : 0;
      if (w.yearBegins > 0) years.push_back(w.yearBegins);
      friday += std::chrono::days{7};
    }
    ASSERT_TRUE(DrawStockChart(console.Gfx(), in, {}));
    const std::string row =
        LayerRow(console.Pixels(), LayOutStockChart(console.Gfx(), in).yearLabelRow);
    size_t shown = 0;
    for (int year : years) {
      size_t at = row.find(std::to_string(year));
      if (at == std::string::npos) continue;
      ++shown;
      EXPECT_TRUE(at == 0 || row[at - 1] == ' ') << c.mode << " " << year << ": " << row;
      EXPECT_TRUE(at + 4 >= row.size() || row[at + 4] == ' ')
          << c.mode << " " << year << ": " << row;
    }
    EXPECT_GE(shown, years.size() / 2) << c.mode << ": " << row;  // every other year at least
  }
}

TEST(StockChart, LayoutOfAChartOfATestedStock) {
  HeadlessConsole console;
  Graphics& g = console.Gfx();
  g.SetMode(12);  // 640 x 480, 80 x 30
  StockChartInput in = Weeks(100, Wavy);
  in.firstWeek = 101, in.lastWeek = 200;
  in.reportMode = true;
  StockChartLayout l = LayOutStockChart(g, in);
  EXPECT_EQ(l.area.top, 19);  // 0.04 × 479 = 19.16
  EXPECT_EQ(l.area.bottom, 335);
  EXPECT_EQ(l.area.right, 638);
  EXPECT_DOUBLE_EQ(l.xMin, 91);  // 101 − 9.9
  EXPECT_DOUBLE_EQ(l.xMax, 202);
  EXPECT_EQ(l.yearLabelRow, 22);
  EXPECT_EQ(l.tradeListHeadingRow, 24);
  in.colourDisplay = false;
  l = LayOutStockChart(g, in);
  EXPECT_EQ(l.priceColour, 7);
  EXPECT_EQ(l.frameColour, 7);
  in.reportMode = false;
  g.SetMode(9);
  l = LayOutStockChart(g, in);
  EXPECT_EQ(l.yearLabelRow, 24);
  EXPECT_EQ(l.area.top, 0);
}

}  // namespace
}  // namespace vt::charts
