// The stock chart as the programs show it, through the headless console: the chart of a
// database stock over every week and of a tested stock with its trades, compared with golden
// pictures; the trade list's lines (worked out by hand below), its pages and their
// wrap-around; the quick tour's keys; Esc while drawing; the year labels of a test crossing
// 1999/2000 on the modern sample.
#include "screen/views/stock_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/dates.h"
#include "data/tests/fixture_database.h"
#include "data/ticker_index.h"
#include "platform/cell_pictures.h"
#include "platform/golden_picture.h"
#include "platform/golden_screen.h"
#include "platform/headless_console.h"
#include "platform/picture_output.h"
#include "platform/screen_presenter.h"
#include "platform/terminal_replay.h"
#include "screen/views/screen_config.h"
#include "screen/views/trade_list.h"
#include "tools/dataload/importer.h"

namespace vt {
namespace {

// The screen configuration of a new record in a graphics mode, in the colour table or the
// monochrome one.
ScreenConfig ConfigOfMode(int mode, bool colour) {
  ConfigRecord config = DefaultConfig();
  if (colour) ApplyColourTable(config);
  ApplyGraphicsMode(config, mode);
  return ScreenConfigOf(config);
}

std::string GoldenPath(const std::string& name) {
  return std::string(VT_SOURCE_DIR) + "/screen/views/tests/golden/" + name;
}

TransactionRecord Trade(int week, int position, int action, int shares, float price,
                        float netProfit = 0, float invested = 0) {
  TransactionRecord t;
  t.week = static_cast<int16_t>(week);
  t.stockPosition = static_cast<int16_t>(position);
  t.action = static_cast<int16_t>(action);
  t.shares = static_cast<int16_t>(shares);
  t.price = price;
  t.netProfit = netProfit;
  t.amountInvested = invested;
  return t;
}

// Two stocks over 110 weeks from Friday 2 January 1998 (week 53 is 1 January 1999, week 106
// 7 January 2000). Stock 1 moves in waves and splits two for one in week 60.
class StockChartView : public ::testing::Test {
 protected:
  void SetUp() override {
    FixtureDatabase f = MakeFixtureDatabase(2, 110, 1, -1, FixtureDate{1998, 1, 2});
    f.Stock(1).companyName.Assign("WAVE INDUSTRIES");
    f.Stock(1).ticker.Assign("WAVE");
    f.Industry(1).name.Assign("MACHINERY");
    for (int w = 1; w <= 110; ++w) {
      WeeklyRecord& r = f.Weekly(w, 1);
      r.close = static_cast<int16_t>(std::lround(200 + 60 * std::sin(w / 7.0)));
      r.high = static_cast<int16_t>(r.close + 8);
      r.low = static_cast<int16_t>(r.close - 8);
      r.volume = static_cast<int16_t>(50 + (37 * w) % 60);
      r.splitDivisor = w < 60 ? 10 : 20;
    }
    ASSERT_TRUE(WriteFixtureDatabase(dir_.Path(), f).ok());
    ASSERT_TRUE(OpenMarketDatabase(dir_.Path(), db_).ok());
    ctx_.config = ConfigOfMode(9, true);
    positions_.recordOf = {0, 1, 2};
    transactions_ = {
        Trade(5, 1, 1, 100, 212.5f),
        Trade(12, 1, 2, 100, 230, 1750, 21250),
        Trade(15, 1, 3, 50, 180),
        Trade(20, 2, 1, 10, 150),  // another stock's
        Trade(22, 1, 4, 50, 170, 480, 9000),
        Trade(30, 1, 1, 40, 250.25f),
        Trade(40, 1, 2, 40, 240, -430, 10010),
        Trade(50, 1, 3, 60, 200),
        Trade(65, 1, 4, 120, 95, 1000, 12000),  // after the split: twice the shares
        Trade(70, 1, 1, 10, 100),
        Trade(80, 1, 2, 10, 110, 100, 0),  // nothing invested: 0 percent
        Trade(95, 1, 3, 30, 120),          // still open at the end
    };
  }

  TemporaryDirectory dir_;
  MarketDatabase db_;
  HeadlessConsole console_;
  ScreenContext ctx_{console_};
  PositionMap positions_;
  std::vector<TransactionRecord> transactions_;
  std::vector<std::vector<std::string>> listAtWait_;
};

// The lines: "##)" trade number, open date, action word, shares " ####", price " $$###.##  ";
// then close date, price " $$###.##", net profit " $$######,.##", percent " ###.#%".
// 1750 / 21250 = 8.24 %; 480 / 9000 = 5.33 %; -430 / 10010 = -4.30 %; 1000 / 12000 = 8.33 %.
TEST_F(StockChartView, TradeListLinesOfTheChartedStock) {
  StockTrades trades = GatherStockTrades(db_, 1, transactions_, positions_);
  const std::vector<std::string> expected = {
      " 1)30-JAN-98 Buy    100  $212.50  20-MAR-98   $230.00    $1,750.00   8.2%",
      " 2)10-APR-98 Short   50  $180.00  29-MAY-98   $170.00      $480.00   5.3%",
      " 3)24-JUL-98 Buy     40  $250.25  02-OCT-98   $240.00     -$430.00  -4.3%",
      " 4)11-DEC-98 Short   60  $200.00  26-MAR-99    $95.00    $1,000.00   8.3%",
      " 5)30-APR-99 Buy     10  $100.00  09-JUL-99   $110.00      $100.00   0.0%",
      " 6)22-OCT-99 Short   30  $120.00  ",
  };
  EXPECT_EQ(trades.lines, expected);
  EXPECT_EQ(std::string(kTradeListHeading).size(), expected[0].size());
  ASSERT_EQ(trades.marks.size(), 11u);  // not the other stock's
  // On the chart a trade is drawn at the split-adjusted price: 95 traded after the 2:1 split
  // is 190 (price × splitDivisor 20 / priceDivisor 10).
  EXPECT_DOUBLE_EQ(trades.marks[7].price, 190);
  EXPECT_DOUBLE_EQ(trades.marks[0].price, 212.5);
  EXPECT_EQ(trades.marks[2].kind, charts::TradeKind::kSellShort);
}

TEST(TradeListPages, PagesEndAtTheLastLineAndStartAgain) {
  std::vector<std::string> lines = {"1", "2", "3", "4", "5", "6"};
  TradeListPages pages(lines, 4);
  using Page = std::vector<std::string>;
  EXPECT_EQ(pages.Next(), (Page{"1", "2", "3", "4"}));
  EXPECT_EQ(pages.Next(), (Page{"5", "6"}));
  EXPECT_EQ(pages.Next(), (Page{"1", "2", "3", "4"}));
  std::vector<std::string> four = {"a", "b", "c", "d"};
  TradeListPages exact(four, 4);
  EXPECT_EQ(exact.Next(), four);
  EXPECT_EQ(exact.Next(), four);
  std::vector<std::string> none;
  TradeListPages empty(none, 4);
  EXPECT_EQ(empty.Next(), Page{});
  EXPECT_EQ(empty.Next(), Page{});
}

TEST_F(StockChartView, ADatabaseStockOverEveryWeek) {
  console_.AddKeys("{Idle}x");
  int waits = 0;
  console_.OnWaitKey([&](int) {
    ++waits;
    EXPECT_EQ(console_.Screen().RowText(25).substr(0, 56),
              "Press <Shift-PrSc> to print or any other key to continue");
    EXPECT_EQ(CheckGoldenPicture(ComposePicture(console_.Pixels(), console_.Screen()),
                                 GoldenPath("stock_chart_all_weeks.png")),
              "");
  });
  ShowStockChart(ctx_, db_, 1);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(console_.Gfx().Mode(), 0);  // back in text mode, 80 × 25, cleared
  EXPECT_EQ(console_.Screen().Rows(), 25);
  EXPECT_EQ(console_.Screen().RowText(25), std::string(80, ' '));
}

// A stock listed from week 20 to week 90 of the 110: the weeks before and after hold the prices
// the import filled in; the chart draws no price or volume there and names both runs "not
// listed" across the middle of the price panel. Without a span file the chart is the one above.
TEST_F(StockChartView, WeeksOutsideTheListingSpanAreChartedAsNotListed) {
  ASSERT_TRUE(WriteListingSpans(dir_.Path(), {{20, 90}, {1, 110}}).ok());
  ASSERT_TRUE(OpenMarketDatabase(dir_.Path(), db_).ok());
  console_.AddKeys("{Idle}x");
  int labels = 0;
  console_.OnWaitKey([&](int) {
    const Framebuffer& f = console_.Pixels();
    for (int r = 0; r < f.TextRows(); ++r) {
      std::string row;
      for (int c = 0; c < f.TextColumns(); ++c) {
        const uint8_t ch = f.TextLayer()[static_cast<std::size_t>(r * f.TextColumns() + c)].ch;
        row += ch == 0 ? ' ' : static_cast<char>(ch);
      }
      for (std::size_t at = row.find("not listed"); at != std::string::npos;
           at = row.find("not listed", at + 1)) {
        ++labels;
      }
    }
    EXPECT_EQ(CheckGoldenPicture(ComposePicture(console_.Pixels(), console_.Screen()),
                                 GoldenPath("stock_chart_listed_weeks_20_to_90.png")),
              "");
  });
  ShowStockChart(ctx_, db_, 1);
  EXPECT_EQ(labels, 2);
}

TEST_F(StockChartView, ATestedStockWithItsTradesAndTheListPagedRoundAgain) {
  console_.AddKeys("{Idle}xy{Esc}");
  console_.OnWaitKey([&](int wait) {
    std::vector<std::string> rows;  // the list under the chart of mode 9
    for (int r = 21; r <= 24; ++r) rows.push_back(console_.Screen().RowText(r).substr(0, 73));
    listAtWait_.push_back(rows);
    if (wait == 1) {
      EXPECT_EQ(console_.Screen().RowText(20).substr(0, 73), kTradeListHeading);
      EXPECT_EQ(console_.Screen().RowText(25).find(
                    "Esc= Menu \u2502 Any Key= More Trades \u2502 Shift-PrSc= Print Screen"),
                0u);
      EXPECT_EQ(CheckGoldenPicture(ComposePicture(console_.Pixels(), console_.Screen()),
                                   GoldenPath("stock_chart_report_mode.png")),
                "");
    }
  });
  ChartedTest test{1, 110, transactions_, positions_};
  ShowStockChart(ctx_, db_, 1, &test);
  StockTrades trades = GatherStockTrades(db_, 1, transactions_, positions_);
  auto line = [&](int n) { return (trades.lines[n - 1] + std::string(73, ' ')).substr(0, 73); };
  const std::string blank(73, ' ');
  ASSERT_EQ(listAtWait_.size(), 3u);
  EXPECT_EQ(listAtWait_[0], (std::vector<std::string>{line(1), line(2), line(3), line(4)}));
  EXPECT_EQ(listAtWait_[1], (std::vector<std::string>{line(5), line(6), blank, blank}));
  EXPECT_EQ(listAtWait_[2], listAtWait_[0]);  // round again from the first trade
  EXPECT_EQ(console_.Gfx().Mode(), 0);
}

TEST_F(StockChartView, QuickTourWaitsForTwoKeysAndF10AtTheSecondEndsTheProgram) {
  ctx_.tour.active = true;
  ChartedTest test{1, 110, transactions_, positions_};
  console_.AddKeys("{Idle}xy");
  std::string lastRow;
  console_.OnWaitKey([&](int) { lastRow = console_.Screen().RowText(25).substr(0, 21); });
  ShowStockChart(ctx_, db_, 1, &test);
  EXPECT_EQ(lastRow, "ANY KEY FOR NEXT STEP");
  EXPECT_EQ(console_.KeysLeft(), 0u);
  console_.AddKeys("{Idle}xd");
  EXPECT_THROW(ShowStockChart(ctx_, db_, 1, &test), EndProgram);
}

TEST_F(StockChartView, EscWhileDrawingReturnsAtOnce) {
  ChartedTest test{1, 110, transactions_, positions_};
  for (const char* keys : {"{Esc}", "{Wait*30}{Esc}", "{Wait*150}{Esc}"}) {
    console_.AddKeys(keys);
    int waits = 0;
    console_.OnWaitKey([&](int) { ++waits; });
    ShowStockChart(ctx_, db_, 1, &test);
    EXPECT_EQ(waits, 0) << keys;
    EXPECT_EQ(console_.Gfx().Mode(), 0) << keys;
    EXPECT_EQ(console_.KeysLeft(), 0u) << keys;
  }
}

TEST_F(StockChartView, WithoutGraphicsTheUserIsTold) {
  ctx_.config = ConfigOfMode(0, true);
  console_.AddKeys("x");
  // The prompt of the list the chart was chosen from is still on row 24.
  console_.Screen().Locate(24, 1);
  console_.Screen().Print("Select with arrows, PgUp, PgDn or enter Ticker Symbol - Then ENTER");
  std::string box, prompt;
  console_.OnWaitKey([&](int) {
    box = console_.Screen().RowText(20);
    prompt = console_.Screen().RowText(24);
  });
  ShowStockChart(ctx_, db_, 1);
  EXPECT_NE(box.find("Graphics adapter not found. May not be able to Graph."), std::string::npos);
  EXPECT_EQ(prompt, "Hit any key to continue" + std::string(57, ' '));
  EXPECT_EQ(console_.Gfx().Mode(), 0);
  // A mode of 30 rows in a window of 25: the reason, not a missing adapter.
  ctx_.config = ConfigOfMode(12, true);
  DisplayCapabilities display = console_.Capabilities();
  display.rows = 25;
  console_.SetCapabilities(display);
  console_.AddKeys("x");
  ShowStockChart(ctx_, db_, 1);
  EXPECT_NE(box.find("The chart needs a window of 80 x 30 characters; this one is 80 x 25."),
            std::string::npos)
      << box;
  EXPECT_EQ(console_.Gfx().Mode(), 0);
}

// In a mode of 40 text columns a trade's line (73 characters) does not fit a row: each trade
// takes two rows, its opening and its closing, and so does the heading, one row higher; the key
// line keeps what fits. Nothing wraps, so nothing scrolls away.
TEST_F(StockChartView, FortyColumnsGiveEachTradeTwoRows) {
  ctx_.config = ConfigOfMode(7, true);
  // Figures too wide for their pictures keep their width on the screen (compact forms).
  transactions_[0].shares = 12000;
  transactions_[0].price = 10000.5f;
  console_.AddKeys("{Idle}xyz{Esc}");
  std::vector<std::vector<std::string>> rowsAtWait;
  console_.OnWaitKey([&](int wait) {
    std::vector<std::string> rows;
    for (int r = 19; r <= 25; ++r) rows.push_back(console_.Screen().RowText(r));
    rowsAtWait.push_back(rows);
    if (wait == 1) {
      EXPECT_EQ(CheckGoldenPicture(ComposePicture(console_.Pixels(), console_.Screen()),
                                   GoldenPath("stock_chart_40_columns.png")),
                "");
    }
  });
  ChartedTest test{1, 110, transactions_, positions_};
  ShowStockChart(ctx_, db_, 1, &test);
  auto row = [](std::string text) {
    text.resize(40, ' ');
    return text;
  };
  const std::string heading = kTradeListHeading;
  const std::string keys = "Esc= Menu \u2502 Any Key= More Trades        ";  // 40 wide
  ASSERT_EQ(rowsAtWait.size(), 4u);
  EXPECT_EQ(rowsAtWait[0],
            (std::vector<std::string>{row(heading.substr(0, 33)), row(heading.substr(33)),
                                      row(" 1)30-JAN-98 Buy    12K   $10001  "),
                                      row("20-MAR-98   $230.00    $1,750.00   8.2%"),
                                      row(" 2)10-APR-98 Short   50  $180.00  "),
                                      row("29-MAY-98   $170.00      $480.00   5.3%"), keys}));
  EXPECT_EQ(rowsAtWait[2],
            (std::vector<std::string>{row(heading.substr(0, 33)), row(heading.substr(33)),
                                      row(" 5)30-APR-99 Buy     10  $100.00  "),
                                      row("09-JUL-99   $110.00      $100.00   0.0%"),
                                      row(" 6)22-OCT-99 Short   30  $120.00  "), row(""), keys}));
  EXPECT_EQ(rowsAtWait[3], rowsAtWait[0]);  // round again from the first trade
}

// A test on the modern sample, which begins in November 1999, from its first week into 2002:
// the year labels are 2000 and 2001 in four digits (not "1900"), on the row under the chart.
TEST(StockChartModern, YearLabelsAcrossTheCentury) {
  TemporaryDirectory dir;
  dataload::ImportReport report;
  ASSERT_TRUE(dataload::ImportMarketData(std::string(VT_SOURCE_DIR) + "/sample/modern", dir.Path(),
                                         report));
  MarketDatabase db;
  ASSERT_TRUE(OpenMarketDatabase(dir.Path(), db).ok());
  ASSERT_EQ(FormatCalendarDate(db.Calendar(1)).substr(3), "NOV-99");
  HeadlessConsole console("{Idle}{Esc}");
  ScreenContext ctx(console);
  ctx.config = ConfigOfMode(12, true);
  std::vector<TransactionRecord> none;
  PositionMap positions;
  ChartedTest test{1, 130, none, positions};
  std::string labels;
  console.OnWaitKey([&](int) {
    const Framebuffer& fb = console.Pixels();
    for (int c = 0; c < fb.TextColumns(); ++c) {
      uint8_t ch = fb.TextLayer()[static_cast<size_t>(21 * fb.TextColumns() + c)].ch;
      labels += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    EXPECT_EQ(CheckGoldenPicture(ComposePicture(console.Pixels(), console.Screen()),
                                 GoldenPath("stock_chart_modern_1999_2000.png")),
              "");
  });
  // AAPL, listed in every week of the sample.
  const int stock = FindTicker(db, "AAPL");
  ASSERT_GE(stock, 1);
  ShowStockChart(ctx, db, stock, &test);
  EXPECT_NE(labels.find("2000"), std::string::npos) << labels;
  EXPECT_NE(labels.find("2001"), std::string::npos) << labels;
  EXPECT_EQ(labels.find("1900"), std::string::npos);
}

// What reaches a terminal without pixels: the chart in Braille and half-block cells, in colour
// and (the monochrome set-up on a terminal without colours) in attributes, for the chart of a
// database stock and of a tested stock with its trades, at 80 x 25 (mode 9) and 80 x 30 (12);
// and the whole window of a 120 x 40 terminal as the bytes sent draw it.
TEST_F(StockChartView, CellCapturesOfTheCharts) {
  struct Variant {
    const char* name;
    CellPictureStyle style;
  };
  const Variant variants[] = {
      {"braille", {CellGlyphs::kBraille, false}},
      {"braille_mono", {CellGlyphs::kBraille, true}},
      {"blocks", {CellGlyphs::kHalfBlocks, false}},
      {"blocks_mono", {CellGlyphs::kHalfBlocks, true}},
  };
  for (int mode : {9, 12}) {
    for (bool tested : {false, true}) {
      for (const Variant& v : variants) {
        if (mode == 12 && v.style.monochrome) continue;  // the finer grid: colour suffices
        ctx_.config =
            ConfigOfMode(v.style.monochrome ? (mode == 9 ? 10 : 11) : mode, !v.style.monochrome);
        const std::string name = std::string("cells_") + (tested ? "report_" : "stock_") +
                                 std::to_string(mode == 9 ? 25 : 30) + "_" + v.name + ".txt";
        console_.AddKeys(tested ? "{Idle}{Esc}" : "{Idle}x");
        bool seen = false;
        console_.OnWaitKey([&](int) {
          if (seen) return;  // the first wait: the chart drawn
          seen = true;
          const Frame frame = CellPictureFrame(console_.Pixels(), console_.Screen(), v.style);
          EXPECT_EQ(CheckGoldenText(FormatGoldenFrame(frame), GoldenPath(name)), "") << name;
          if (mode != 9) return;
          // The whole window of a larger terminal: the screen centred in it.
          DisplayCapabilities window;
          window.columns = 120, window.rows = 40;
          window.cellGlyphs = v.style.glyphs;
          window.colourBits = v.style.monochrome ? 0 : 4;
          const std::string large = std::string("window_") + (tested ? "report_" : "stock_") +
                                    "120x40_" + v.name + ".txt";
          EXPECT_EQ(
              CheckGoldenText(FormatGoldenWindow(console_.Screen(), console_.Pixels(), window),
                              GoldenPath(large)),
              "")
              << large;
        });
        ChartedTest test{1, 110, transactions_, positions_};
        ShowStockChart(ctx_, db_, 1, tested ? &test : nullptr);
        EXPECT_TRUE(seen) << name;
        console_.OnWaitKey(nullptr);
      }
    }
  }
}

// A terminal that shows pixels and says how large its cells are (10 x 20 here, in a window of
// 120 x 40) gets the chart drawn again at the size of its grid there, 800 x 500, centred in the
// window, by each of the three protocols alike; the mode's own picture, which F12 saves, stays
// 640 x 350, and drawn again at that size from its strokes it is the same picture.
TEST_F(StockChartView, APixelTerminalGetsTheChartDrawnAtItsOwnSize) {
  console_.Pixels().KeepStrokes(true);
  console_.AddKeys("{Idle}{Esc}");
  bool seen = false;
  console_.OnWaitKey([&](int) {
    if (seen) return;
    seen = true;
    const Framebuffer& pixels = console_.Pixels();
    ASSERT_TRUE(pixels.StrokesComplete());
    Framebuffer again(9, 640, 350);
    again.DrawStrokes(pixels.Strokes(), 0, 640, 350);
    EXPECT_TRUE(again.Pixels() == pixels.Pixels());
    EXPECT_TRUE(again.Layers() == pixels.Layers());
    std::vector<uint8_t> first;
    for (int protocol = 0; protocol < 3; ++protocol) {
      SCOPED_TRACE(protocol);
      DisplayCapabilities window;
      window.columns = 120, window.rows = 40, window.cellWidth = 10, window.cellHeight = 20;
      window.kittyGraphics = protocol == 0, window.inlineImages = protocol == 1;
      window.sixel = protocol == 2, window.sixelWidth = 1000, window.sixelHeight = 1000;
      ScreenPresenter presenter;
      const ShownTerminal shown =
          ReplayTerminal(presenter.Render(console_.Screen(), pixels, window), 120, 40);
      ASSERT_EQ(shown.pictures.size(), 1u);
      const PlacedPicture& picture = shown.pictures[0];
      EXPECT_EQ(picture.width, 800);
      EXPECT_EQ(picture.height, 500);
      EXPECT_EQ(picture.row, 8);
      EXPECT_EQ(picture.column, 21);
      if (protocol == 0) {
        first = VgaIndexes(picture);
        EXPECT_EQ(CheckGoldenPicture(VgaPicture(9, picture),
                                     GoldenPath("stock_chart_report_sharp_800x500.png")),
                  "");
      } else {
        EXPECT_TRUE(VgaIndexes(picture) == first);
      }
    }
    EXPECT_EQ(pixels.Width(), 640);
  });
  ChartedTest test{1, 110, transactions_, positions_};
  ShowStockChart(ctx_, db_, 1, &test);
  EXPECT_TRUE(seen);
}

// In the Braille cells of the classic sample's IBM chart every week's price is seen in its own
// column of dots, and the grid is never brighter than the prices (the grid and year lines of the
// picture once filled whole cells as bright as the bars).
TEST(StockChartClassic, CellsOfTheIbmChartShowEveryWeekAboveAFaintGrid) {
  TemporaryDirectory dir;
  dataload::ImportReport report;
  ASSERT_TRUE(dataload::ImportMarketData(std::string(VT_SOURCE_DIR) + "/sample/classic", dir.Path(),
                                         report));
  MarketDatabase db;
  ASSERT_TRUE(OpenMarketDatabase(dir.Path(), db).ok());
  int ibm = 0;
  for (int s = 1; s <= db.stockCount; ++s)
    if (db.Stock(s).ticker.Trimmed() == "IBM") ibm = s;
  ASSERT_GT(ibm, 0);
  for (bool colour : {true, false}) {
    HeadlessConsole console("{Idle}x");
    DisplayCapabilities display = console.Capabilities();
    display.rows = 25;
    console.SetCapabilities(display);
    ScreenContext ctx(console);
    ctx.config = ConfigOfMode(colour ? 9 : 10, colour);
    int checked = 0;
    console.OnWaitKey([&](int) {
      const Framebuffer& fb = console.Pixels();
      const Frame frame = CellPictureFrame(fb, console.Screen(), {CellGlyphs::kBraille, !colour});
      const int cw = fb.Width() / frame.columns, ch = fb.Height() / frame.rows;
      auto cellAt = [&](int x, int y) -> const TermCell& {
        return frame.cells[static_cast<size_t>((y / ch) * frame.columns + x / cw)];
      };
      // The Braille bit of the dot that shows pixel (x, y), as the cells are divided.
      auto dotBit = [&](int x, int y) {
        static constexpr int kBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
        const int left = (x / cw) * cw, top = (y / ch) * ch;
        const int dx = (x - left) < cw / 2 ? 0 : 1;
        int dy = 3;
        while (dy > 0 && y - top < dy * ch / 4) --dy;
        return kBits[dy][dx];
      };
      auto lit = [&](int x, int y) {
        const TermCell& cell = cellAt(x, y);
        return cell.ch >= 0x2800 && cell.ch <= 0x28FF && ((cell.ch - 0x2800) & dotBit(x, y));
      };
      const int priceColour = colour ? 14 : 15;
      // Every pixel column holding a week's bar (price or volume) shows a lit dot of the price
      // colour somewhere down that column.
      for (int x = 0; x < fb.Width(); ++x) {
        bool bar = false, shown = false;
        for (int y = 0; y < fb.Height(); ++y) {
          if (fb.LayerAt(x, y) != PixelLayer::kData) continue;
          bar = true;
          shown = shown || (lit(x, y) && cellAt(x, y).fg == priceColour);
        }
        if (bar) ++checked;
        EXPECT_TRUE(!bar || shown) << "pixel column " << x << (colour ? " (colour)" : " (mono)");
      }
      // No cell that shows the grid alone is brighter than a price cell.
      auto brightness = [](int c) {
        const Rgb& rgb = VgaPalette()[static_cast<size_t>(c & 0x0F)];
        return 299 * rgb.r + 587 * rgb.g + 114 * rgb.b;
      };
      int gridCells = 0;
      for (int r = 0; r < frame.rows; ++r)
        for (int c = 0; c < frame.columns; ++c) {
          PixelLayer top = PixelLayer::kEmpty;
          for (int y = r * ch; y < (r + 1) * ch; ++y)
            for (int x = c * cw; x < (c + 1) * cw; ++x)
              if (fb.LayerAt(x, y) != PixelLayer::kText) top = std::max(top, fb.LayerAt(x, y));
          const TermCell& cell = frame.cells[static_cast<size_t>(r * frame.columns + c)];
          if (top != PixelLayer::kGrid || cell.ch < 0x2801 || cell.ch > 0x28FF) continue;
          ++gridCells;
          EXPECT_LT(brightness(cell.fg), brightness(priceColour))
              << "grid cell at row " << r + 1 << ", column " << c + 1 << " in colour "
              << int(cell.fg) << (colour ? " (colour)" : " (mono)");
        }
      EXPECT_GT(gridCells, 50);
    });
    ShowStockChart(ctx, db, ibm);
    EXPECT_GT(checked, 500) << "the weeks of the classic sample";
  }
}

}  // namespace
}  // namespace vt
