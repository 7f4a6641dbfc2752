#include <gtest/gtest.h>

#include "data/results_files.h"
#include "mainmenu/tests/main_menu_fixture.h"
#include "systems/system_files.h"

namespace vt::testing {
namespace {

const std::string kTour = KeysTo(3, 5);

TEST_F(MainMenuTest, TourRunsTheThreeProgramsInTurn) {
  WriteSized(kSummaryFile, 133);
  Run(kTour + "go" + "12" + "3");
  EXPECT_EQ(ProgramsRun(), (std::vector<std::string>{"rulebild D", "simrun D", "reportgn D"}));
  EXPECT_TRUE(Saw("Q U I C K   T O U R"));
  EXPECT_TRUE(Saw("END OF QUICK TOUR"));
  // After the tour the bar opens on Create.
  EXPECT_EQ(HighlightedItem(29), 1);
  // The introduction page is the start of demo.txt with the two lines of what to press.
  const std::string intro = ScreenWith("V A N T R E L   Q U I C K   T O U R");
  EXPECT_EQ(RowOf(intro, 25).substr(0, 33), "any other key to begin your tour.");
}

// Each stage that fails waits for a key under what it said before the tour goes on.
TEST_F(MainMenuTest, TourStagesThatFailWaitUnderWhatTheySaid) {
  WriteSized(kSummaryFile, 133);
  childrenFail_ = true;
  Run(kTour + "go" + "12" + "3" + "4");
  EXPECT_EQ(ProgramsRun(), (std::vector<std::string>{"rulebild D", "simrun D", "reportgn D"}));
  EXPECT_EQ(Console().PausePrompts(), std::vector<std::string>(3, "Hit any key to continue"));
  EXPECT_TRUE(Saw("END OF QUICK TOUR"));
}

TEST_F(MainMenuTest, TourWithoutResultsPausesAndEndsOnTheTourItem) {
  HeadlessConsole inner(kTour + "go" + "12" + "{Idle}" + "x");
  // The screen at the first poll of the keyboard: the pause waits for a key without WaitKey.
  std::string firstPollScreen;
  inner.OnPollKey([&](long poll) {
    if (poll == 1) firstPollScreen = inner.GoldenScreen();
  });
  const MainMenuOptions options{.directory = dir_.Path(), .textDirectories = {}};
  EXPECT_THROW(RunMainMenu(inner, options), EndProgram);
  EXPECT_EQ(inner.ProgramsRun(), (std::vector<std::string>{"rulebild D", "simrun D"}));
  EXPECT_EQ(CheckGoldenText(firstPollScreen, VT_MAINMENU_GOLDEN_DIR "/tour_no_results.txt"), "");
  // The pause lasted its ten seconds (no key came), and the bar opens on the tour again.
  EXPECT_GE(inner.Time().MonotonicSeconds(), 10.0);
  EXPECT_EQ(inner.Screen().At(7, 29).attr, MakeAttribute(14, 6));
}

TEST_F(MainMenuTest, EscOrF10EndTheTourAtOnce) {
  for (const char* keys : {"{Esc}", "x{F10}", "xD"}) {
    SCOPED_TRACE(keys);
    Run(kTour + keys);
    EXPECT_TRUE(ProgramsRun().empty());
    EXPECT_TRUE(Saw("END OF QUICK TOUR"));
  }
}

TEST_F(MainMenuTest, EndOfTourScreen) {
  Run(kTour + "x{F10}");
  EXPECT_EQ(CheckGoldenText(ScreenWith("This completes your quick tour of Vantrel."),
                            VT_MAINMENU_GOLDEN_DIR "/end_of_tour.txt"),
            "");
  EXPECT_EQ(
      CheckGoldenText(ScreenWith("Q U I C K   T O U R"), VT_MAINMENU_GOLDEN_DIR "/tour_stage.txt"),
      "");
}

}  // namespace
}  // namespace vt::testing
