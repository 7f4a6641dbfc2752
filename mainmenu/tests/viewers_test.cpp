#include "mainmenu/viewers.h"

#include <gtest/gtest.h>

#include "data/dates.h"
#include "mainmenu/tests/main_menu_fixture.h"
#include "mainmenu/viewer_lines.h"

namespace vt::testing {
namespace {

class ViewerTest : public MainMenuTest {
 protected:
  ViewerTest() {
    database_ = MakeFixtureDatabase(4, 60, 2);
    // Week 45 of stock 2: no close and no earnings; week 46: a loss.
    database_.Weekly(45, 2).close = 0;
    database_.Quarterly(3, 2).earningsPerShare = 0;
    database_.GroupAverage(46, 1).earningsPerShare = -3;
    EXPECT_TRUE(WriteFixtureDatabase(dir_.Path(), database_));
    EXPECT_TRUE(OpenMarketDatabase(dir_.Path(), db_));
  }

  // Runs a viewer on keys; the screens at every key wait are kept.
  template <typename Viewer>
  void View(const std::string& keys, Viewer view) {
    console_ = std::make_unique<HeadlessConsole>(keys);
    KeepScreensAtWaitKey();
    ScreenContext ctx(*console_);
    ctx.config = vt::testing::ColourTableScreens();
    view(ctx);
  }

  // The date that starts row r of a screen.
  static std::string DateOnRow(const std::string& screen, int r) {
    return RowOf(screen, r).substr(0, 9);
  }
  std::string Date(int week) const { return FormatWeekDate(db_, week); }

  MarketDatabase db_;
};

TEST_F(ViewerTest, IndexPagesForwardBackAndRound) {
  View("{PgDn}{PgUp}{PgUp}{PgDn}{PgDn}{Esc}", [&](ScreenContext& ctx) { ViewIndexes(ctx, db_); });
  const std::vector<std::string> pages = Screens();
  ASSERT_EQ(pages.size(), 6u);
  struct Page {
    int first;  // the week on the first line, and the week on the last
    int last;
  };
  // 1 .. 21, PgDn 22 .. 42, PgUp 1 .. 21 again; PgUp on the first page shows weeks 39 .. 59,
  // and PgDn past the last week goes on with week 1 on the same page.
  const Page expected[] = {{1, 21}, {22, 42}, {1, 21}, {39, 59}, {60, 20}, {21, 41}};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(DateOnRow(pages[i], 4), Date(expected[i].first)) << "page " << i + 1;
    EXPECT_EQ(DateOnRow(pages[i], 24), Date(expected[i].last)) << "page " << i + 1;
  }
  EXPECT_EQ(CheckGoldenText(pages[0], VT_MAINMENU_GOLDEN_DIR "/market_indexes.txt"), "");
  // Esc leaves a cleared screen.
  EXPECT_EQ(console_->Screen().RowText(1), std::string(80, ' '));
}

TEST_F(ViewerTest, YieldsFromWeekFortyAndNothingDividesByZero) {
  for (int week = 1; week < kFirstYieldWeek; ++week) {
    EXPECT_EQ(IndexLine(db_, week).substr(20, 6), "  NA  ") << week;
    EXPECT_EQ(IndustryLine(db_, 1, week).substr(37, 6), "  NA  ") << week;
    EXPECT_EQ(StockLine(db_, 1, week).substr(43, 6), "  NA  ") << week;
  }
  EXPECT_EQ(IndexLine(db_, 40).substr(20, 6), " 1.8% ");
  EXPECT_EQ(StockLine(db_, 1, 40).substr(43, 6), " 5.3% ");
  // A week with no close shows no yield; no earnings and losses show no P/E.
  EXPECT_EQ(StockLine(db_, 2, 45).substr(43, 6), "  NA  ");
  EXPECT_EQ(StockLine(db_, 2, 45).substr(55, 6), " ---- ");
  EXPECT_EQ(IndustryLine(db_, 1, 46).substr(49, 6), " ---- ");
}

TEST_F(ViewerTest, GroupAndStockPages) {
  View("{Enter}{Esc}", [&](ScreenContext& ctx) { ViewIndustryData(ctx, db_, 1); });
  std::vector<std::string> pages = Screens();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(DateOnRow(pages[1], 4), Date(22));  // Enter turns the page like PgDn
  EXPECT_EQ(CheckGoldenText(pages[0], VT_MAINMENU_GOLDEN_DIR "/industry_group.txt"), "");

  View("{PgUp}{Esc}", [&](ScreenContext& ctx) { ViewStockData(ctx, db_, 2); });
  pages = Screens();
  EXPECT_EQ(DateOnRow(pages[0], 3), Date(1));
  EXPECT_EQ(DateOnRow(pages[0], 23), Date(21));
  EXPECT_EQ(DateOnRow(pages[1], 3), Date(39));
  EXPECT_EQ(CheckGoldenText(pages[0], VT_MAINMENU_GOLDEN_DIR "/stock.txt"), "");
}

// A stock listed from week 5 to week 50 of the 60: its other weeks hold the prices the import
// filled in, and the viewer shows them as not listed, the listed weeks as always. The market
// and the group viewers are unchanged (the group's averages are the import's).
TEST_F(ViewerTest, WeeksOutsideAStocksListingSpanShowAsNotListed) {
  ASSERT_TRUE(WriteListingSpans(dir_.Path(), {{1, 60}, {5, 50}, {1, 60}, {1, 60}}));
  ASSERT_TRUE(OpenMarketDatabase(dir_.Path(), db_));
  const std::string notListed = Date(4) + "     -- not listed --";
  EXPECT_EQ(StockLine(db_, 2, 4), notListed);
  EXPECT_EQ(StockLine(db_, 2, 51).substr(0, 9), Date(51));
  EXPECT_EQ(StockLine(db_, 2, 51).substr(9), notListed.substr(9));
  EXPECT_EQ(StockLine(db_, 1, 4).find("not listed"), std::string::npos);
  View("{PgDn}{PgDn}{Esc}", [&](ScreenContext& ctx) { ViewStockData(ctx, db_, 2); });
  const std::vector<std::string> pages = Screens();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(CheckGoldenText(pages[0], VT_MAINMENU_GOLDEN_DIR "/stock_listed_from_week_5.txt"), "");
  // Weeks 43 .. 60 and then 1 .. 3: 51 .. 60 and 1 .. 3 are not listed.
  for (int row = 3; row <= 23; ++row) {
    const int week = row - 3 + 43 > 60 ? row - 3 + 43 - 60 : row - 3 + 43;
    const bool listed = week >= 5 && week <= 50;
    EXPECT_EQ(RowOf(pages[2], row).find("not listed") == std::string::npos, listed) << week;
  }
}

// A carriage return or line feed in a group's name (a record written by another program) shows
// as its glyph on the title row of both viewers; the header row below stays whole.
TEST_F(ViewerTest, ControlCharactersOfANameStayOnTheTitleRow) {
  database_.Industry(1).name.Assign("FOOD\rDRINK\n");
  ASSERT_TRUE(WriteFixtureDatabase(dir_.Path(), database_));
  ASSERT_TRUE(OpenMarketDatabase(dir_.Path(), db_));
  View("{Esc}", [&](ScreenContext& ctx) { ViewStockData(ctx, db_, 1); });
  std::string page = Screens().at(0);
  EXPECT_EQ(RowOf(page, 1).rfind("STOCK 1 (S1) FOOD\u266ADRINK\u25D9 ", 0), 0u) << page;
  EXPECT_EQ(RowOf(page, 2).rfind("DATE        HIGH", 0), 0u) << page;
  View("{Esc}", [&](ScreenContext& ctx) { ViewIndustryData(ctx, db_, 1); });
  page = Screens().at(0);
  EXPECT_EQ(RowOf(page, 1).rfind("FOOD\u266ADRINK\u25D9 ", 0), 0u) << page;
  EXPECT_EQ(RowOf(page, 2), std::string(80, ' ') + "|") << page;
}

TEST_F(MainMenuTest, StockViewerFromTheMenuAndBackToTheList) {
  WriteDatabase();
  // The first stock of the list, its figures, back to the list, and out.
  Run(KeysTo(2, 2) + "{Enter}{Esc}{Esc}");
  EXPECT_TRUE(Saw("STOCK 1 (S1) GROUP 1"));
  EXPECT_EQ(HighlightedMenu(), 2);
}

}  // namespace
}  // namespace vt::testing
