#include <gtest/gtest.h>

#include "data/results_files.h"
#include "mainmenu/tests/main_menu_fixture.h"
#include "systems/system_files.h"

namespace vt::testing {
namespace {

TEST_F(MainMenuTest, FirstStartOpensOnTheQuickTourAndTheNextOnCreate) {
  ConfigRecord fresh = DefaultConfig();
  ApplyColourTable(fresh);
  ASSERT_TRUE(WriteConfig(File(kConfigFile), fresh));
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(HighlightedMenu(), 3);
  EXPECT_EQ(HighlightedItem(29), 5);
  EXPECT_EQ(CheckGoldenFile(Screen(), VT_MAINMENU_GOLDEN_DIR "/main_screen_tour_item.txt"), "");
  ConfigRecord written;
  ASSERT_TRUE(ReadConfig(File(kConfigFile), written));
  EXPECT_EQ(written.tourOffered, 1);
  // A default account was made: 45 bytes, borrowing NONE, 7% and 6%.
  AccountSettings account;
  ASSERT_TRUE(ReadAccount(File(kAccountFile), account));
  EXPECT_EQ(ReadText(kAccountFile).size(), AccountSettings::kSize);
  EXPECT_EQ(account.borrowText.Trimmed(), "NONE");

  EXPECT_FALSE(Run(""));
  EXPECT_EQ(HighlightedMenu(), 3);
  EXPECT_EQ(HighlightedItem(29), 1);
}

TEST_F(MainMenuTest, ExitLeavesAClearedScreenInWhiteOnBlack) {
  EXPECT_TRUE(Run(KeysTo(4, 1)));
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Row(r), std::string(80, ' ')) << r;
  EXPECT_EQ(Screen().At(12, 40).attr, 0x07);
}

// Every entry of the bar, from SYSTEM / Create, with what shows it was carried out.
TEST_F(MainMenuTest, EveryEntryDoesItsPart) {
  WriteDatabase();
  struct Case {
    int menu, item;
    const char* seen;     // a text on some screen at a key wait ("" = none asked)
    const char* program;  // the child program started ("" = none)
  };
  const Case cases[] = {
      {1, 1, "Set up Account", ""},
      {1, 2, "VANTREL - design trading systems", ""},
      {1, 3, "CHANGE ACTIVE PRINTER", ""},
      {1, 4, "CHANGE DISPLAY TYPE", ""},
      {2, 1, "", "dataload"},
      {2, 2, "Stock Selection Menu", ""},
      {2, 3, "Industry Selection Menu", ""},
      {2, 4, "Market Indexes", ""},
      {2, 5, "Stock Selection Menu", ""},
      {3, 1, "", "rulebild"},
      {3, 2, "No systems saved.  You Must Create and save a system first.", ""},
      {3, 3, "No systems to test.  You Must Create and save a system first.", ""},
      {3, 4, "No systems tested.  You Must Create and Test a system first.", ""},
      {3, 5, "Hit Esc to return to main menu or", ""},
      {5, 1, "ORDER FORM FOR MARKET DATA", ""},
      {5, 2, "The order form was printed to LPT1:", ""},
      {5, 3, "VANTREL - design trading systems", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.menu) + "/" + std::to_string(c.item));
    Run(KeysTo(c.menu, c.item));
    if (*c.seen) {
      EXPECT_TRUE(Saw(c.seen));
    }
    if (*c.program) {
      ASSERT_EQ(ProgramsRun().size(), 1u);
      EXPECT_EQ(ProgramsRun()[0].substr(0, std::string(c.program).size()), c.program);
    } else {
      EXPECT_TRUE(ProgramsRun().empty());
    }
  }
}

TEST_F(MainMenuTest, ChildProgramsByTheirCommandLinesAndTheHighlightAfterThem) {
  WriteSized(kCatalogueFile, 68);
  WriteSized(kSummaryFile, 133);
  struct Case {
    int item;
    const char* command;
    int highlightAfter;
  };
  const Case cases[] = {
      {1, "rulebild", 3}, {2, "rulebild M", 3}, {3, "simrun", 4}, {4, "reportgn", 4}};
  for (const Case& c : cases) {
    Run(KeysTo(3, c.item));
    EXPECT_EQ(ProgramsRun(), std::vector<std::string>{c.command});
    EXPECT_EQ(HighlightedItem(29), c.highlightAfter) << c.command;
  }
  // Without systems, Modify and Test move on as well; Report without results stays.
  std::filesystem::remove(File(kCatalogueFile));
  std::filesystem::remove(File(kSummaryFile));
  for (const Case& c : {Case{2, "", 3}, Case{3, "", 4}, Case{4, "", 4}}) {
    Run(KeysTo(3, c.item) + "x");
    EXPECT_TRUE(ProgramsRun().empty());
    EXPECT_EQ(HighlightedItem(29), c.highlightAfter) << c.item;
  }
}

// A replacement of the results that a killed simrun left half done is finished or discarded
// before Report looks at the summary; a set that cannot be judged is left to the report
// program, which says what is wrong with it.
TEST_F(MainMenuTest, ReportLooksAtTheResultsOnceAnInterruptedReplacementIsSettled) {
  const std::string committedTest = "+reptin2.vtd\n-reptin3.vtd\n-reptin4.vtd\n+reptin.vtd\n";
  const std::string committedRemoval = "-reptin2.vtd\n-reptin3.vtd\n-reptin4.vtd\n-reptin.vtd\n";
  struct Case {
    const char* name;
    std::size_t summary;     // bytes of reptin.vtd (0: none)
    std::size_t newSummary;  // bytes of reptin.vtd.new (0: none)
    std::string marker;      // reptin.set ("": none)
    bool reports;            // reportgn started
    std::size_t summaryAfter;
  };
  const Case cases[] = {
      {"a test committed, its summary not yet in place", 0, 133, committedTest, true, 133},
      {"a removal committed, the old summary still there", 133, 0, committedRemoval, false, 0},
      {"a test not committed", 0, 133, "", false, 0},
      {"a damaged marker", 0, 133, "?reptin.vtd\n", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {kSummaryFile, "reptin.vtd.new", kResultsMarker}) {
      std::filesystem::remove(File(name));
    }
    if (c.summary > 0) WriteSized(kSummaryFile, c.summary);
    if (c.newSummary > 0) WriteSized("reptin.vtd.new", c.newSummary);
    if (!c.marker.empty()) WriteText(kResultsMarker, c.marker);
    Run(KeysTo(3, 4) + "x");
    EXPECT_EQ(ProgramsRun(),
              c.reports ? std::vector<std::string>{"reportgn"} : std::vector<std::string>{});
    EXPECT_EQ(Saw("No systems tested."), !c.reports);
    EXPECT_EQ(ReadText(kSummaryFile).size(), c.summaryAfter);
  }
  // The quick tour's report step judges the results the same way.
  std::filesystem::remove(File(kSummaryFile));
  WriteSized("reptin.vtd.new", 133);
  WriteText(kResultsMarker, committedTest);
  Run(KeysTo(3, 5) + "go" + "12" + "3");
  EXPECT_EQ(ProgramsRun(), (std::vector<std::string>{"rulebild D", "simrun D", "reportgn D"}));
}

TEST_F(MainMenuTest, FiftySystemsAreTheLimit) {
  WriteSized(kCatalogueFile, 49 * 68);
  Run(KeysTo(3, 1));
  EXPECT_EQ(ProgramsRun(), std::vector<std::string>{"rulebild"});

  WriteSized(kCatalogueFile, 50 * 68);
  Run(KeysTo(3, 1));
  EXPECT_TRUE(ProgramsRun().empty());
  const std::string limit =
      ScreenWith("Limit of 50 systems reached - please delete those no longer needed.");
  EXPECT_NE(limit.find("Select MODIFY to display systems."), std::string::npos);
  EXPECT_EQ(HighlightedItem(29), 2);
}

// The wait is inside the frame: its bottom line on row 25 stays whole.
TEST_F(MainMenuTest, EmptyFileMessagesWaitInsideTheFrame) {
  Run(KeysTo(3, 4));
  const std::string message = ScreenWith("No systems tested.");
  EXPECT_EQ(RowOf(message, 24).substr(0, 26), "\u2502Hit any key to continue");
  EXPECT_EQ(RowOf(message, 25).rfind("\u2514\u2500", 0), 0u);
  EXPECT_EQ(CheckGoldenText(message, VT_MAINMENU_GOLDEN_DIR "/no_results.txt"), "");
}

TEST_F(MainMenuTest, AddToDatabaseKeepsWhatDataloadSaysUntilAKey) {
  Run(KeysTo(2, 1));
  EXPECT_EQ(ProgramsRun(), std::vector<std::string>{"dataload"});
  EXPECT_EQ(Console().PausePrompts(), std::vector<std::string>{"Hit any key to continue"});
}

TEST_F(MainMenuTest, GraphShowsTheChosenStocksChartOverEveryWeek) {
  WriteDatabase();
  console_ = std::make_unique<HeadlessConsole>(KeysTo(2, 5) + "{Enter}{Idle}x{Esc}");
  int chartMode = 0;
  std::string bottomRow;
  console_->OnWaitKey([&](int) {
    if (console_->Pixels().Mode() == 0) return;
    chartMode = console_->Pixels().Mode();
    bottomRow = console_->Screen().RowText(console_->Screen().Rows());
  });
  const MainMenuOptions options{.directory = dir_.Path(), .textDirectories = {}};
  EXPECT_THROW(RunMainMenu(*console_, options), EndProgram);
  EXPECT_EQ(chartMode, 9);
  EXPECT_NE(bottomRow.find("Press <Shift-PrSc> to print or any other key to continue"),
            std::string::npos);
  EXPECT_EQ(console_->Pixels().Mode(), 0);  // back in text mode afterwards
}

// A child program that fails (simrun without a database, say) leaves what it said on the
// terminal under the pause prompt until a key; one that ends well hands back at once. Only
// dataload's text waits every time.
TEST_F(MainMenuTest, AFailedChildProgramWaitsUnderWhatItSaid) {
  WriteSized(kCatalogueFile, 68);
  WriteSized(kSummaryFile, 133);
  for (const bool fail : {false, true}) {
    childrenFail_ = fail;
    for (int item = 1; item <= 4; ++item) {
      Run(KeysTo(3, item));
      EXPECT_EQ(Console().PausePrompts().size(), fail ? 1u : 0u) << item;
    }
    Run(KeysTo(2, 1));
    EXPECT_EQ(Console().PausePrompts(), std::vector<std::string>{"Hit any key to continue"});
  }
}

TEST_F(MainMenuTest, ChildThatCannotStartIsReported) {
  console_ = std::make_unique<HeadlessConsole>(KeysTo(3, 1));
  console_->SetRunResult(false);
  KeepScreensAtWaitKey();
  const MainMenuOptions options{.directory = dir_.Path(), .textDirectories = {}};
  EXPECT_THROW(RunMainMenu(*console_, options), EndProgram);
  EXPECT_TRUE(Saw("rulebild could not be started"));
}

TEST_F(MainMenuTest, DatabaseEntryWithoutADatabaseSaysWhyInFull) {
  // No database in the directory: the reason is too long for a one-line notice and is shown
  // whole, with what to do.
  Run(KeysTo(2, 4));
  const std::string screen = ScreenWith("The market database cannot be opened");
  ASSERT_NE(screen, "");
  // The box's three rows as one text, without the frame.
  std::string shown;
  for (int r = 20; r <= 22; ++r) {
    std::string row = RowOf(screen, r);
    row = row.substr(row.find("\u2502") + 3);
    row = row.substr(0, row.rfind("\u2502"));
    shown += row.substr(0, row.find_last_not_of(' ') + 1) + " ";
  }
  EXPECT_NE(shown.find("wkly.vtd: file not found; the market database is not installed. "
                       "DATABASE / Add to Database tells how to import one."),
            std::string::npos)
      << screen;
  EXPECT_EQ(RowOf(screen, 24).substr(0, 26), "\u2502Hit any key to continue");
}

}  // namespace
}  // namespace vt::testing
