// The live test display: golden screens (text and picture) of a small test in the display's
// variants, the chart's rescaling, the pause after each trade with its chimes, the keys that stop
// a test, and the minutes-to-end estimate.
#include "simrun/interactive/live_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include "charts/labels.h"
#include "data/dates.h"
#include "data/settings_records.h"
#include "platform/cell_pictures.h"
#include "platform/golden_picture.h"
#include "platform/golden_screen.h"
#include "platform/headless_console.h"
#include "platform/picture_output.h"
#include "platform/screen_presenter.h"
#include "platform/terminal_replay.h"
#include "screen/views/screen_config.h"
#include "simrun/interactive/chart_range.h"
#include "simrun/interactive/live_panels.h"
#include "simrun/tests/interactive_fixture.h"
#include "tester/backtest_run.h"
#include "tester/result_sink.h"
#include "tester/tests/engine_harness.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

std::string Golden(const std::string& name) {
  return std::string(VT_SIMRUN_GOLDEN_DIR) + "/" + name;
}

ScreenConfig ConfigFor(int mode) {
  ConfigRecord config = DefaultConfig();
  ApplyGraphicsMode(config, mode);
  if (config.colourDisplay == 1) ApplyColourTable(config);
  return ScreenConfigOf(config);
}

// An account that stays at its balance in every week of the database.
AccountState FlatAccount(int weeks) {
  AccountState account;
  account.totalBalance = 25000;
  account.balanceHistory.assign(static_cast<std::size_t>(weeks) + 1, 25000);
  account.sp500Equivalent.assign(static_cast<std::size_t>(weeks) + 1, 25000);
  return account;
}

// A small test (6 stocks, 60 weeks from January 1986) run with the live display on a headless
// console playing keys; the end line's wait is played too.
struct DisplayedTest {
  TemporaryDirectory dir;
  MarketDatabase db;
  SystemRules system;
  std::unique_ptr<HeadlessConsole> console;
  std::unique_ptr<LiveDisplay> display;
  MemorySink sink;
  TestOutcome outcome;
  Status status;
  int endStatus = -1;
  std::vector<std::string> screens;  // at every key wait

  DisplayedTest(int mode, const std::string& keys, std::vector<int16_t> list = {},
                bool tour = false, int weeks = 60,
                const std::function<void(FixtureDatabase&)>& adjustMarket = {},
                bool keepStrokes = false) {
    FixtureDatabase market = MakeSyntheticMarket(6, weeks, 3, 2);
    if (adjustMarket) adjustMarket(market);
    db = OpenFixture(market, dir);
    system = MakeSystemRules(QuickSystem(), 1);
    console = std::make_unique<HeadlessConsole>(keys);
    console->Pixels().KeepStrokes(keepStrokes);
    const std::string dumps = dir.File("screens");
    std::filesystem::create_directories(dumps);
    console->DumpScreensAtWaitKeyTo(dumps);
    TestPlan plan;
    plan.system = &system;
    plan.universeMode = list.empty() ? 0 : 1;
    plan.testStocks = list;
    plan.firstWeek = 1;
    plan.lastWeek = weeks;
    plan.directory = dir.Path();
    const std::string label = list.empty() ? "ALL STOCKS" : std::to_string(list.size()) + " RANDOM";
    display = std::make_unique<LiveDisplay>(
        *console, db, ConfigFor(mode), TestHeading{1, system.system.title.Raw(), label},
        DisplayedUniverse{plan.universeMode, list, label,
                          " Retrieving data for random list of stocks"},
        tour);
    try {
      if (!list.empty()) display->ShowRetrievalScreen();
      status = RunBackTest(db, plan, *display, sink, outcome);
      if (status && !outcome.retrievalInterrupted) display->WaitForEnd();
    } catch (const EndProgram& end) {
      endStatus = end.status;
    }
    screens = TakeDumpedScreens(dumps);
  }
  std::string Row(int row) const { return console->Screen().RowText(row); }
  Framebuffer Picture() const {
    return ComposePicture(const_cast<HeadlessConsole&>(*console).Pixels(), console->Screen());
  }
};

TEST(SimrunLiveDisplay, GoldenScreensOfASmallTest) {
  struct Variant {
    int mode;
    const char* name;
  } variants[] = {
      {9, "live_80x25_colour"},   // EGA colour
      {10, "live_80x25_mono"},    // EGA monochrome: grey lines, the S&P 500 dotted
      {12, "live_80x30_colour"},  // VGA, 30 rows
      {7, "live_40x25_colour"},   // 40 columns
  };
  for (const Variant& v : variants) {
    DisplayedTest t(v.mode, "{Idle}{Enter}");
    ASSERT_TRUE(t.status.ok()) << v.name << ": " << t.status.message();
    ASSERT_EQ(t.endStatus, -1) << v.name;
    ASSERT_GT(t.sink.transactions.size(), 0u) << v.name;
    EXPECT_EQ(CheckGoldenFile(t.console->Screen(), Golden(std::string(v.name) + ".txt")), "")
        << v.name;
    EXPECT_EQ(CheckGoldenPicture(t.Picture(), Golden(std::string(v.name) + ".png")), "") << v.name;
  }
}

// Without a chart the display says why, where the chart would be.
TEST(SimrunLiveDisplay, WithoutAChartTheReasonIsShown) {
  DisplayedTest none(0, "{Idle}{Enter}");
  ASSERT_TRUE(none.status.ok());
  EXPECT_EQ(none.Row(15).rfind("No chart: Graphics adapter not found.", 0), 0u) << none.Row(15);
  EXPECT_EQ(none.console->Gfx().Mode(), 0);
}

// What reaches a terminal without pixels at the end of a small test: the balance chart in
// Braille and half-block cells, in colour and (the monochrome set-up on a terminal without
// colours) in attributes, where the S&P 500 equivalent stays dotted beside the solid balance; and
// the whole window of a 120 x 40 terminal as the bytes sent draw it.
TEST(SimrunLiveDisplay, CellCapturesOfTheLiveDisplay) {
  struct Variant {
    int mode;
    CellPictureStyle style;
    const char* name;
  } variants[] = {
      {9, {CellGlyphs::kBraille, false}, "cells_live_25_braille"},
      {10, {CellGlyphs::kBraille, true}, "cells_live_25_braille_mono"},
      {9, {CellGlyphs::kHalfBlocks, false}, "cells_live_25_blocks"},
      {10, {CellGlyphs::kHalfBlocks, true}, "cells_live_25_blocks_mono"},
      {12, {CellGlyphs::kBraille, false}, "cells_live_30_braille"},
      {7, {CellGlyphs::kBraille, false}, "cells_live_40_braille"},
  };
  for (const Variant& v : variants) {
    DisplayedTest t(v.mode, "{Idle}{Enter}");
    ASSERT_TRUE(t.status.ok()) << v.name;
    const Frame frame = CellPictureFrame(t.console->Pixels(), t.console->Screen(), v.style);
    EXPECT_EQ(CheckGoldenText(FormatGoldenFrame(frame), Golden(std::string(v.name) + ".txt")), "")
        << v.name;
    if (v.mode == 12 || v.mode == 7) continue;
    // The whole window of a larger terminal: the display centred in it, its panels whole.
    DisplayCapabilities window;
    window.columns = 120, window.rows = 40;
    window.cellGlyphs = v.style.glyphs;
    window.colourBits = v.style.monochrome ? 0 : 4;
    std::string large = v.name;
    large.replace(0, std::string("cells_live_25").size(), "window_live_120x40");
    EXPECT_EQ(CheckGoldenText(FormatGoldenWindow(t.console->Screen(), t.console->Pixels(), window),
                              Golden(large + ".txt")),
              "")
        << large;
  }
}

// A terminal with pixels that reports cells of 10 x 20 (a window of 120 x 40) gets the display's
// picture drawn again at 800 x 500 from what the display drew week by week (rescales included),
// centred; drawn again at the mode's own size it is the mode's picture, pixel for pixel.
TEST(SimrunLiveDisplay, APixelTerminalGetsThePictureDrawnAtItsOwnSize) {
  DisplayedTest t(9, "{Idle}{Enter}", {}, false, 60, {}, true);
  ASSERT_TRUE(t.status.ok());
  const Framebuffer& pixels = t.console->Pixels();
  ASSERT_TRUE(pixels.StrokesComplete());
  Framebuffer again(9, 640, 350);
  again.DrawStrokes(pixels.Strokes(), 0, 640, 350);
  EXPECT_TRUE(again.Pixels() == pixels.Pixels());
  DisplayCapabilities display;
  display.kittyGraphics = true, display.cellWidth = 10, display.cellHeight = 20;
  display.columns = 120, display.rows = 40;
  ScreenPresenter presenter;
  const ShownTerminal shown =
      ReplayTerminal(presenter.Render(t.console->Screen(), pixels, display), 120, 40);
  ASSERT_EQ(shown.pictures.size(), 1u);
  EXPECT_EQ(shown.pictures[0].width, 800);
  EXPECT_EQ(shown.pictures[0].height, 500);
  EXPECT_EQ(shown.pictures[0].row, 8);  // centred in the window
  EXPECT_EQ(shown.pictures[0].column, 21);
  EXPECT_EQ(CheckGoldenPicture(VgaPicture(9, shown.pictures[0]), Golden("live_sharp_800x500.png")),
            "");
}

TEST(SimrunLiveDisplay, TheEndLineWaitsForEnterOnly) {
  DisplayedTest t(9, "{Idle}x{Esc}{F10}{Enter}");
  ASSERT_TRUE(t.status.ok());
  EXPECT_EQ(t.endStatus, -1);
  EXPECT_EQ(t.console->KeysLeft(), 0u);
  EXPECT_EQ(
      t.Row(25).rfind("FINISHED TESTING - Press <Shift-PrSc> to print or <Enter> to continue.", 0),
      0u);
}

// A week's lowest and highest figure of the two lines (balance and S&P 500 equivalent).
TEST(SimrunLiveDisplay, TheChartRangeWidensByDoublingTheDistanceFromTheInitialBalance) {
  ChartRange r = StartingChartRange(25000);
  EXPECT_EQ(r.bottom, 12500);
  EXPECT_EQ(r.top, 50000);
  EXPECT_FALSE(WidenChartRange(r, 20000, 49000, 25000));
  EXPECT_TRUE(WidenChartRange(r, 30000, 60000, 25000));
  EXPECT_EQ(r.top, 95000);
  EXPECT_EQ(r.bottom, 12500);
  EXPECT_TRUE(WidenChartRange(r, 10000, 40000, 25000));
  EXPECT_EQ(r.bottom, -5000);
  EXPECT_EQ(r.top, 95000);
  EXPECT_TRUE(WidenChartRange(r, -15000, 135000, 25000));  // both sides at once
  EXPECT_EQ(r.bottom, -55000);
  EXPECT_EQ(r.top, 245000);
  // Figures that are not finite change nothing; one beyond the largest single stops there.
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(WidenChartRange(r, std::nanf(""), inf, 25000));
  EXPECT_FALSE(WidenChartRange(r, -inf, std::nanf(""), 25000));
  EXPECT_TRUE(WidenChartRange(r, 0, 3e38f, 25000));
  EXPECT_EQ(r.top, std::numeric_limits<float>::max());
}

// The grid labels of the chart as drawn into the picture (its text layer).
std::string PictureRow(Framebuffer& f, int row) {
  std::string text;
  for (int c = 1; c <= f.TextColumns(); ++c) {
    const Cell cell = f.TextLayer()[static_cast<std::size_t>((row - 1) * f.TextColumns() + c - 1)];
    text += cell.ch == 0 ? ' ' : static_cast<char>(cell.ch);
  }
  return text;
}

TEST(SimrunLiveDisplay, ARescaleRedrawsTheGridForTheNewRange) {
  TemporaryDirectory dir;
  const MarketDatabase db = OpenFixture(MakeSyntheticMarket(2, 60, 3, 1), dir);
  HeadlessConsole console;
  console.Gfx().SetMode(9);
  TestScreenLayout layout;
  BalanceChart chart(console.Gfx(), console.Screen(), db, layout, TestHeading{1, "T", "ALL"},
                     ChartWeeks{1, 60, 25000});
  chart.Start();
  auto labels = [&] {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += PictureRow(console.Pixels(), row) + "\n";
    return all;
  };
  EXPECT_NE(labels().find("$50,000"), std::string::npos) << labels();
  EXPECT_NE(labels().find("$12,500"), std::string::npos);
  AccountState account = FlatAccount(60);
  auto rescale = [&](float balance) {
    account.balanceHistory[1] = balance;
    return chart.Rescale(1, account);
  };
  EXPECT_FALSE(rescale(40000));
  EXPECT_TRUE(rescale(60000));
  EXPECT_NE(labels().find("$95,000"), std::string::npos) << labels();
  EXPECT_TRUE(rescale(10000));
  EXPECT_NE(labels().find("-$5,000"), std::string::npos) << labels();
}

// Pixels of the chart's two lines (in a colour mode the balance is yellow, the S&P 500 red)
// inside the chart's viewport (its border is red too) in the pixel rows from .. to.
int LinePixels(const Framebuffer& f, const charts::PixelArea& area, int from, int to) {
  int n = 0;
  for (int y = std::max(from, area.top); y <= std::min(to, area.bottom); ++y)
    for (int x = area.left; x <= area.right; ++x) n += f.Pixel(x, y) == 14 || f.Pixel(x, y) == 12;
  return n;
}

// An index that gains 4% a week takes the S&P 500 equivalent ten times above the balance: the range
// widens for it as for the balance, so both lines stay under the top grid line (and far from the
// panels).
TEST(SimrunLiveDisplay, TheRangeWidensForTheSp500EquivalentToo) {
  DisplayedTest t(9, "{Idle}{Enter}", {}, false, 60, [](FixtureDatabase& market) {
    float index = 100;
    for (CalendarRecord& week : market.calendar) week.sp500 = index *= 1.04f;
  });
  ASSERT_TRUE(t.status.ok()) << t.status.message();
  const BalanceChart& chart = *t.display->Chart();
  const charts::Plot plot = chart.MakePlot();
  const int topLine = plot.ScreenY(chart.Range().top);
  Framebuffer& pixels = t.console->Pixels();
  EXPECT_EQ(LinePixels(pixels, plot.Area(), 0, topLine - 1), 0) << "top " << chart.Range().top;
  EXPECT_GT(LinePixels(pixels, plot.Area(), topLine, plot.Area().bottom), 0);
  EXPECT_EQ(CheckGoldenPicture(t.Picture(), Golden("live_sp500_above_balance.png")), "");
}

// Whatever the figures, the lines never leave the chart's rows under the panels.
TEST(SimrunLiveDisplay, TheLinesAreClippedToTheRowsUnderThePanels) {
  TemporaryDirectory dir;
  const MarketDatabase db = OpenFixture(MakeSyntheticMarket(2, 60, 3, 1), dir);
  HeadlessConsole console;
  console.Gfx().SetMode(9);
  BalanceChart chart(console.Gfx(), console.Screen(), db, TestScreenLayout{},
                     TestHeading{1, "T", "ALL"}, ChartWeeks{1, 60, 25000});
  chart.Start();
  AccountState account = FlatAccount(60);
  for (int week = 1; week <= 60; ++week) {
    account.balanceHistory[static_cast<std::size_t>(week)] = 25000.0f * static_cast<float>(week);
    account.sp500Equivalent[static_cast<std::size_t>(week)] = -5000.0f * static_cast<float>(week);
    chart.PlotWeek(week, account);  // never widened
  }
  Framebuffer& pixels = console.Pixels();
  const int underPanels = (12 * pixels.Height() + 24) / 25;  // the first pixel row of text row 13
  EXPECT_EQ(charts::TextRowOfPixel(pixels, underPanels), 13);
  EXPECT_EQ(charts::TextRowOfPixel(pixels, underPanels - 1), 12);
  const charts::PixelArea area = chart.MakePlot().Area();
  ASSERT_LT(area.top, underPanels);  // the viewport reaches up into the panels' last rows
  EXPECT_EQ(LinePixels(pixels, area, 0, underPanels - 1), 0);
  EXPECT_GT(LinePixels(pixels, area, underPanels, area.bottom), 0);
}

// F5 while the working copy is built turns the pause on for the test; then every trade waits for
// a key (x, each after {Idle} so that the test's polling does not take it).
std::string PausedTestKeys() {
  std::string keys = "{F5}";
  for (int i = 0; i < 30; ++i) keys += "{Idle}x";
  return keys + "{Idle}{Enter}";
}

TEST(SimrunLiveDisplay, PauseAfterEachTradeChimesAndWaitsForAKey) {
  DisplayedTest t(9, PausedTestKeys(), {1, 3, 5});
  ASSERT_TRUE(t.status.ok()) << t.status.message();
  ASSERT_EQ(t.endStatus, -1);
  const auto& trades = t.sink.transactions;
  ASSERT_GT(trades.size(), 2u);
  ASSERT_LE(trades.size(), 30u);
  // Opening trades chime rising, closing ones falling.
  const std::vector<std::string>& tunes = t.console->TunesPlayed();
  ASSERT_EQ(tunes.size(), trades.size());
  for (std::size_t i = 0; i < trades.size(); ++i) {
    const bool opening = trades[i].action == 1 || trades[i].action == 3;
    EXPECT_EQ(tunes[i], opening ? "o4 L32 C L24 F" : "O4 L32 F L24 C") << i;
  }
  // A wait at every trade, the prompt on the bottom row; no estimate of the minutes. (The keys
  // left over are read by the end line's wait.)
  ASSERT_GT(t.screens.size(), trades.size());
  for (std::size_t i = 0; i < trades.size(); ++i) {
    EXPECT_NE(t.screens[i].find("Pause After Each Trade is ON (F5 to change) -- Hit any key to "
                                "continue"),
              std::string::npos)
        << t.screens[i];
  }
  EXPECT_EQ(FirstScreenWith(t.screens, "Minutes to End"), "");
}

// With trades close together the test is nearly always at a pause when a key comes: there Esc
// and F10 still stop the test and F5 still switches the pause off (any other key goes on).
TEST(SimrunLiveDisplay, AtThePauseEscAndF10StopTheTestAndF5SwitchesThePauseOff) {
  for (const char* stop : {"{Esc}", "{F10}"}) {
    DisplayedTest t(9, std::string("{F5}{Idle}x{Idle}") + stop + "{Idle}{Enter}", {1, 3, 5});
    ASSERT_TRUE(t.status.ok()) << stop;
    EXPECT_TRUE(t.outcome.stopped) << stop;
    EXPECT_EQ(t.console->TunesPlayed().size(), 2u) << stop;  // two trades waited, then the end
    EXPECT_EQ(t.Row(25).rfind("FINISHED TESTING", 0), 0u) << stop;
  }
  DisplayedTest t(9, "{F5}{Idle}{F5}{Idle}{Enter}", {1, 3, 5});
  ASSERT_TRUE(t.status.ok());
  EXPECT_FALSE(t.outcome.stopped);
  EXPECT_EQ(t.console->TunesPlayed().size(), 1u);  // only the first trade waited
  EXPECT_GT(t.sink.transactions.size(), 2u);
  EXPECT_EQ(t.console->KeysLeft(), 0u);
}

TEST(SimrunLiveDisplay, InTheQuickTourEveryTradeChimesRising) {
  DisplayedTest t(9, PausedTestKeys(), {1, 3, 5}, true);
  ASSERT_TRUE(t.status.ok());
  ASSERT_FALSE(t.console->TunesPlayed().empty());
  for (const std::string& tune : t.console->TunesPlayed()) EXPECT_EQ(tune, "o4 L32 C L24 F");
}

TEST(SimrunLiveDisplay, EscAndF10StopTheTestAfterTheLastCompletedWeek) {
  for (const char* stop : {"{Esc}", "{F10}"}) {
    // Six stocks are polled a week: the 16th poll falls in the third trading week.
    DisplayedTest t(9, std::string("{Wait*15}") + stop + "{Idle}{Enter}");
    ASSERT_TRUE(t.status.ok()) << stop;
    EXPECT_TRUE(t.outcome.stopped) << stop;
    EXPECT_EQ(t.outcome.summary.lastWeek, t.outcome.prepared.firstTradingWeek + 1) << stop;
  }
  // Esc while the working copy is built: no test.
  DisplayedTest t(9, "{Esc}", {1, 2});
  ASSERT_TRUE(t.status.ok());
  EXPECT_TRUE(t.outcome.retrievalInterrupted);
  EXPECT_FALSE(t.sink.written);
}

// The system row of the header: a title of all 40 characters keeps a blank before the universe
// label ("trail s10 RANDOM" ran together); a shorter title is padded as before.
TEST(SimrunLiveDisplay, TheTitleNeverRunsIntoTheUniverseLabel) {
  const std::string full = "LONG TRAIL: BUY 10-WEEK HIGH, STOP trail";  // 40 characters
  const struct {
    std::string title, label, shown;
  } cases[] = {
      {full, "12 RANDOM", full + " 12 RANDOM"},
      {full, "ALL STOCKS", full + " ALL STOCKS"},
      {"SHORT TITLE" + std::string(29, ' '), "ALL STOCKS",
       "SHORT TITLE" + std::string(29, ' ') + "ALL STOCKS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HeadlessConsole console;
    TestPanels panels(console.Screen(), TestScreenLayout{}, TestHeading{7, c.title, c.label});
    panels.DrawHeader();
    std::string inside = "    System #7) " + c.shown;
    inside.resize(78, ' ');
    EXPECT_EQ(console.Screen().RowText(2), "\u2502" + inside + "\u2502");
  }
}

// Drives the display through the events of a test of 101 trading weeks from week 10 without the
// engine, setting the clock between weeks.
TEST(SimrunLiveDisplay, TheMinutesToTheEndAreMeasuredAcrossMidnight) {
  TemporaryDirectory dir;
  const MarketDatabase db = OpenFixture(MakeSyntheticMarket(2, 120, 3, 1), dir);
  HeadlessConsole console;
  console.SetTime(23 * 3600 + 59 * 60);  // 23:59:00
  LiveDisplay display(console, db, ConfigFor(9), TestHeading{1, "T", "ALL STOCKS"},
                      DisplayedUniverse{0, {}, "ALL STOCKS", ""}, false);
  AccountState account = FlatAccount(120);
  TestStart start;
  start.positions = 2;
  start.firstWeek = 10;
  start.firstTradingWeek = 10;
  start.lastWeek = 110;
  start.account = &account;
  display.OnTestStarted(start);
  auto week = [&](int w) {
    display.OnWeekStarted(w);
    display.OnStockTested(w, 1);
    display.OnStockTested(w, 2);
    display.OnWeekClosed(w, account);
    return console.Screen().RowText(25);
  };
  week(10);  // the timer starts again at its close: 23:59:00
  week(11);
  EXPECT_NE(week(12).find("Initializing Timer"), std::string::npos);
  console.SetTime(60);  // 00:01:00, two minutes later, after two weeks counted
  // 100 weeks left × 2 minutes / 2 weeks counted − 2 minutes gone.
  EXPECT_NE(week(13).find("   Minutes to End: 98 "), std::string::npos)
      << console.Screen().RowText(25);
  EXPECT_NE(console.Screen().RowText(22).find("Esc to end test"), std::string::npos);
}

TEST(SimrunLiveDisplay, ATestOfTwoTradingWeeksNeverShowsTheMinutes) {
  DisplayedTest t(9, "{Idle}{Enter}", {}, false, 6);  // warm-up 5 weeks: trading in weeks 5, 6
  ASSERT_TRUE(t.status.ok());
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(t.Row(row).find("Minutes to End"), std::string::npos);
    EXPECT_EQ(t.Row(row).find("Initializing Timer"), std::string::npos);
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(SimrunLiveDisplay, F5DuringTheTestTurnsThePauseOnFromThen) {
  // The pause is off at the start; F5 after the 60th stock turns it on.
  std::string keys = "{Wait*60}{F5}";
  for (int i = 0; i < 30; ++i) keys += "{Idle}x";
  DisplayedTest t(9, keys + "{Idle}{Enter}");
  ASSERT_TRUE(t.status.ok());
  ASSERT_EQ(t.endStatus, -1);
  const std::size_t chimes = t.console->TunesPlayed().size();
  EXPECT_GT(chimes, 0u);
  EXPECT_LT(chimes, t.sink.transactions.size());  // the trades before F5 did not wait
  EXPECT_NE(FirstScreenWith(t.screens, "Pause After Each Trade is ON (F5 to change) -- "), "");
}

TEST(SimrunLiveDisplay, InFortyColumnsF1ShowsTheOtherPanel) {
  DisplayedTest t(7, "{Wait*340}{F1}{Idle}{Enter}");  // after the last rescale
  ASSERT_TRUE(t.status.ok());
  EXPECT_NE(t.Row(3).find("LAST TRANSACTION"), std::string::npos) << t.Row(3);
  EXPECT_NE(t.Row(4).find("Stock, Date"), std::string::npos) << t.Row(4);
  // Nothing of the account panel is left in the rows below the transaction's labels.
  EXPECT_EQ(t.Row(10).rfind("\u2502% Profit ", 0), 0u) << t.Row(10);
  EXPECT_EQ(t.Row(10).find("rofit", 10), std::string::npos) << t.Row(10);
  EXPECT_EQ(t.Row(11), "\u2502" + std::string(38, ' ') + "\u2502") << t.Row(11);
}

// In 40 columns the trade's figures stand in the panel, inside its right border: a closing
// trade's net and percent profit (figures too wide for their fields in their compact forms), and
// the blanked rows of an opening trade that follows.
TEST(SimrunLiveDisplay, InFortyColumnsTheTradeFiguresStayInsideThePanel) {
  HeadlessConsole console;
  console.Screen().SetMode(40, 25);
  TestScreenLayout layout;
  layout.columns = 40;
  TestPanels panels(console.Screen(), layout,
                    TestHeading{1, "QUICK: UP 2% IN 4 WEEKS, HELD 3 WEEKS   ", "ALL STOCKS"});
  panels.DrawHeader();
  panels.DrawHeader();  // the second drawing brings up LAST TRANSACTION
  ASSERT_TRUE(panels.TransactionPanelShown());
  TradeFigures close;
  close.action = 4;
  close.shares = 12345;
  close.price = 1297;
  close.cashFlow = -1234567890;
  close.netProfit = -98765432;
  close.percentProfit = 123456;
  close.closing = true;
  panels.ShowTransaction("ABCDE", "06-FEB-87", close);
  EXPECT_EQ(CheckGoldenFile(console.Screen(), Golden("panels_40_closing_trade.txt")), "");

  TradeFigures open;
  open.action = 1;
  open.shares = 50;
  open.price = 12.5;
  open.cashFlow = -625;
  panels.ShowTransaction("S3", "13-FEB-87", open);
  for (int row = 4; row <= 11; ++row) {
    const std::string text = console.Screen().RowText(row);
    EXPECT_EQ(text.rfind("\u2502"), text.size() - std::string("\u2502").size()) << row << text;
  }
  EXPECT_EQ(console.Screen().RowText(9), "\u2502Net Profit" + std::string(28, ' ') + "\u2502");
}

TEST(SimrunLiveDisplay, YearMarksAreLabelledWithFourDigitYears) {
  // 150 weeks from Friday 1 January 1999: marks at the first weeks of 1999, 2000 and 2001.
  TemporaryDirectory dir;
  FixtureDatabase market = MakeSyntheticMarket(2, 150, 3, 1);
  const FixtureDatabase dates = MakeFixtureDatabase(2, 150, 1, -1, FixtureDate{1999, 1, 1});
  market.calendar = dates.calendar;
  const MarketDatabase db = OpenFixture(market, dir);
  HeadlessConsole console;
  console.Gfx().SetMode(9);
  TestScreenLayout layout;
  BalanceChart chart(console.Gfx(), console.Screen(), db, layout, TestHeading{1, "T", "ALL"},
                     ChartWeeks{1, 150, 25000});
  chart.Start();
  const AccountState account = FlatAccount(150);
  for (int week = 1; week <= 150; ++week) chart.PlotWeek(week, account);
  EXPECT_EQ(chart.YearMarks().size(), 3u);
  const std::string labels = PictureRow(console.Pixels(), 23);
  EXPECT_NE(labels.find("1999"), std::string::npos) << labels;
  EXPECT_NE(labels.find("2000"), std::string::npos) << labels;
  EXPECT_NE(labels.find("2001"), std::string::npos) << labels;
}

// Fifteen years across 80 columns leave less than five columns to a year and across 40 less
// than three: a label that would run into the one before it is left out (its mark stays).
TEST(SimrunLiveDisplay, YearLabelsNeverRunIntoOneAnother) {
  TemporaryDirectory dir;
  FixtureDatabase market = MakeSyntheticMarket(2, 783, 3, 1);
  market.calendar = MakeFixtureDatabase(2, 783, 1, -1, FixtureDate{1985, 1, 4}).calendar;
  const MarketDatabase db = OpenFixture(market, dir);
  for (const int mode : {9, 7}) {
    HeadlessConsole console;
    console.Gfx().SetMode(mode);
    TestScreenLayout layout;
    layout.columns = charts::TextColumns(console.Gfx());
    BalanceChart chart(console.Gfx(), console.Screen(), db, layout, TestHeading{1, "T", "ALL"},
                       ChartWeeks{12, 783, 25000});
    chart.Start();
    const AccountState account = FlatAccount(783);
    for (int week = 12; week <= 783; ++week) chart.PlotWeek(week, account);
    chart.Redraw();
    EXPECT_EQ(chart.YearMarks().size(), 14u) << mode;  // 1986 .. 1999
    const std::string labels = PictureRow(console.Pixels(), 23);
    std::size_t shown = 0;
    for (std::size_t at = labels.find_first_not_of(' '); at != std::string::npos;
         at = labels.find_first_not_of(' ', at)) {
      const std::size_t end = std::min(labels.find(' ', at), labels.size());
      const std::string word = labels.substr(at, end - at);
      EXPECT_EQ(word.size(), 4u) << mode << ": " << labels;
      EXPECT_TRUE(word >= "1986" && word <= "1999") << mode << ": " << labels;
      ++shown;
      at = end;
    }
    EXPECT_GE(shown, mode == 9 ? 9u : 5u) << labels;
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(SimrunLiveDisplay, TheDataRetrievalScreen) {
  TemporaryDirectory dir;
  const MarketDatabase db = OpenFixture(MakeSyntheticMarket(2, 20, 3, 1), dir);
  HeadlessConsole console;
  LiveDisplay display(console, db, ConfigFor(9), TestHeading{1, "T", "S2"},
                      DisplayedUniverse{1, {2}, "S2", " Retrieving data for S2..."}, false);
  display.ShowRetrievalScreen();
  display.OnRetrieval(42);
  // F5 shows the setting the test will start with.
  display.SetPauseAfterTrade(true);
  EXPECT_EQ(CheckGoldenFile(console.Screen(), Golden("retrieval.txt")), "");
}

}  // namespace
}  // namespace vt
