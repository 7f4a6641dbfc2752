// The pieces of the chart library drawn through the headless console and compared with golden
// pictures, and the placing of labels by the text grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "charts/grid.h"
#include "charts/labels.h"
#include "charts/series.h"
#include "charts/tests/golden_path.h"
#include "charts/year_marks.h"
#include "platform/golden_picture.h"
#include "platform/headless_console.h"

namespace vt::charts {
namespace {

std::string Dollars(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%6.0f", value);
  return text;
}

// Every piece once: axes, a labelled grid on a log scale, range bars with closes, a line, the
// four trade markers, a volume panel under the prices with its bars, year marks and a legend in
// pieces of colour.
void DrawSampler(Graphics& g) {
  const int weeks = 60;
  PixelArea area{1, 14, g.MaxX() - 1, 245};
  Scale prices = Scale::Log(8, 80);
  Plot plot(g, area, -6, weeks + 2, prices, prices.Beyond(-0.5), prices.Beyond(1.2));
  plot.Clear(0, 12);
  DrawAxes(plot, Axes{0, 8, 80, 8, 0, weeks + 2}, Stroke{15});
  DrawHorizontalGrid(plot, prices.Steps(4), -1, weeks + 2, Stroke{15, kOneDotInSixteen},
                     GridLabels{2, 15, [](double v) { return Dollars(v); }});
  LineSeries trend(Stroke{10});
  for (int w = 1; w <= weeks; ++w) {
    double close = 8 * std::pow(10.0, w / 60.0);
    DrawRangeBar(plot, w, close * 0.9, close * 1.1, close, 0.15, 14);
    trend.Add(w, close * 0.8);
    trend.DrawNewest(plot);
  }
  double step = prices.Span() / 4;
  DrawTradeMarker(plot, 10, 11, {-5, step, 0.6, 15, false});   // buy
  DrawTradeMarker(plot, 20, 17, {-5, -step, 0.6, 12, true});   // sell
  DrawTradeMarker(plot, 30, 25, {-5, step, 0.6, 15, true});    // sell short
  DrawTradeMarker(plot, 40, 38, {-5, -step, 0.6, 12, false});  // cover short
  Plot volume = plot.WithY(Scale::Linear(0, 100), -30, 430);
  DrawHorizontalGrid(volume, {25, 50, 75}, -1, weeks + 2, Stroke{15, kOneDotInSixteen},
                     GridLabels{2, 7, [](double v) { return Dollars(v); }});
  for (int w = 1; w <= weeks; ++w) DrawBar(volume, w, 0, 20 + (w * 37) % 80, Stroke{14});
  YearMarkStyle years{Stroke{15, kOneDotInSixteen}, -30, 300, 19, 15, -6, weeks, 77};
  DrawYearMark(volume, 5, 1999, years);
  DrawYearMark(volume, 57, 2000, years);  // too far right for its label
  LabelPieces(g, 1, 12,
              {{"TOTAL BALANCE (", 15},
               {"____", 14},
               {"), S&P 500 EQUIVALENT (", 15},
               {"____", 12},
               {")", 15}});
}

TEST(ChartPieces, SamplerInColourAndOnTwoColours) {
  for (int mode : {9, 11}) {
    HeadlessConsole console;
    console.Gfx().SetMode(mode);
    DrawSampler(console.Gfx());
    EXPECT_EQ(CheckGoldenPicture(console.Pixels(),
                                 GoldenPath("sampler_mode" + std::to_string(mode) + ".png")),
              "");
  }
}

// A live chart drawn a segment at a time ends up as the same picture as one drawn whole.
TEST(ChartPieces, ALineGrownPointByPointEqualsTheLineDrawnWhole) {
  HeadlessConsole grown, whole;
  LineSeries a(Stroke{14}), b(Stroke{12, kOneDotInFour});
  for (HeadlessConsole* c : {&grown, &whole}) c->Gfx().SetMode(12);
  Plot p1(grown.Gfx(), WholeScreen(grown.Gfx()), 0, 100, Scale::Linear(0, 1), -0.2, 1.2);
  Plot p2(whole.Gfx(), WholeScreen(whole.Gfx()), 0, 100, Scale::Linear(0, 1), -0.2, 1.2);
  for (int x = 0; x <= 100; ++x) {
    a.Add(x, 0.5 + 0.4 * std::sin(x / 7.0));
    b.Add(x, 0.5 + 0.4 * std::cos(x / 5.0));
    a.DrawNewest(p1);
    b.DrawNewest(p1);
  }
  a.DrawAll(p2);
  b.DrawAll(p2);
  EXPECT_EQ(grown.Pixels().Pixels(), whole.Pixels().Pixels());
  EXPECT_EQ(a.Points().size(), 101u);
}

// A plot on a part of its area draws on the same pixels as the whole one, and nothing outside
// that part.
TEST(ChartPieces, APlotWithinAPartOfItsAreaIsClippedToIt) {
  HeadlessConsole full, part;
  for (HeadlessConsole* c : {&full, &part}) c->Gfx().SetMode(9);
  const PixelArea area{1, 125, 638, 321}, inner{1, 168, 600, 321};
  Plot p1(full.Gfx(), area, -117, 783, Scale::Linear(-11000, 140000), -11000, 140000);
  Plot p2 = Plot(part.Gfx(), area, -117, 783, Scale::Linear(-11000, 140000), -11000, 140000)
                .Within(inner);
  EXPECT_EQ(p2.Area().top, 168);
  LineSeries a(Stroke{14}), b(Stroke{12});
  for (int x = 0; x <= 783; ++x) {
    a.Add(x, 25000 + 150 * x + 20000 * std::sin(x / 9.0));
    b.Add(x, 25000 - 60 * x);
  }
  for (LineSeries* s : {&a, &b}) s->DrawAll(p1), s->DrawAll(p2);
  // (On the part's top row a line that crosses it starts where it enters, a pixel off.)
  int inside = 0;
  for (int y = 0; y <= full.Pixels().MaxY(); ++y)
    for (int x = 0; x <= full.Pixels().MaxX(); ++x) {
      const bool within =
          x >= inner.left && x <= inner.right && y >= inner.top && y <= inner.bottom;
      if (within && y == inner.top) continue;
      const int expected = within ? full.Pixels().Pixel(x, y) : 0;
      ASSERT_EQ(part.Pixels().Pixel(x, y), expected) << x << ", " << y;
      inside += expected != 0;
    }
  EXPECT_GT(inside, 1000);
  // A part larger than the area is kept inside it.
  EXPECT_EQ(p1.Within(PixelArea{-5, 0, 900, 400}).Area().top, area.top);
}

TEST(ChartPieces, LabelsLandOnTheTextRowOfTheirLine) {
  HeadlessConsole console;
  Graphics& g = console.Gfx();
  g.SetMode(9);  // 640 x 350, 80 x 25 cells of 8 x 14
  EXPECT_EQ(TextColumns(g), 80);
  EXPECT_EQ(TextRows(g), 25);
  EXPECT_EQ(TextRowOfPixel(g, 0), 1);
  EXPECT_EQ(TextRowOfPixel(g, 13), 1);
  EXPECT_EQ(TextRowOfPixel(g, 14), 2);    // 25 × 14 / 349 = 1.003
  EXPECT_EQ(TextRowOfPixel(g, 349), 25);  // kept on the grid
  EXPECT_EQ(TextColumnOfPixel(g, 639), 80);
  Plot plot(g, PixelArea{1, 14, 638, 245}, 0, 10, Scale::Linear(0, 100), 0, 100);
  EXPECT_EQ(plot.ScreenY(100), 14);
  EXPECT_EQ(plot.ScreenY(0), 245);
  EXPECT_EQ(plot.TextRow(100), 2);
  EXPECT_EQ(plot.TextRow(0), 18);  // 25 × 245 / 349 = 17.55
  EXPECT_EQ(plot.ScreenX(10), 638);
  std::vector<int> rows = DrawHorizontalGrid(
      plot, {0, 50, 100}, 0, 10, Stroke{7}, GridLabels{3, 15, [](double v) { return Dollars(v); }});
  EXPECT_EQ(rows, (std::vector<int>{18, 10, 2}));
  g.SetMode(7);
  EXPECT_EQ(TextColumns(g), 40);
  g.SetMode(0);
  EXPECT_EQ(TextRows(g), 25);  // text mode: the usual grid
}

TEST(ChartPieces, YearLabelsInFourDigitsAndNeverInTheLastColumns) {
  EXPECT_EQ(YearLabel(1999), "1999");
  EXPECT_EQ(YearLabel(2000), "2000");
  EXPECT_EQ(YearLabel(2021), "2021");
  HeadlessConsole console;
  Graphics& g = console.Gfx();
  g.SetMode(9);
  Plot plot(g, WholeScreen(g), -78, 782, Scale::Linear(0, 1), 0, 1);
  YearMarkStyle style;
  style.labelLeft = -78, style.labelRight = 780, style.labelRow = 24, style.lastLabelColumn = 77;
  // the label's x (mark + 26 weeks) from -78 across 858 weeks onto 80 columns, rounded down
  EXPECT_EQ(YearLabelColumn(plot, 1, style), 9);
  EXPECT_EQ(YearLabelColumn(plot, 730, style), 77);
  EXPECT_EQ(YearLabelColumn(plot, 740, style), 78);
  EXPECT_TRUE(DrawYearMark(plot, 730, 2014, style));
  EXPECT_EQ(console.Pixels().TextLayer()[23 * 80 + 76].ch, '2');
  EXPECT_FALSE(DrawYearMark(plot, 740, 2015, style));             // within the last three columns
  EXPECT_EQ(console.Pixels().TextLayer()[23 * 80 + 79].ch, '4');  // 2014's label only
  style.labelRight = style.labelLeft;  // no stretch to lay labels on: no label
  EXPECT_FALSE(DrawYearMark(plot, 100, 1990, style));
}

}  // namespace
}  // namespace vt::charts
