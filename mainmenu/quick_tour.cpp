// SYSTEM / Demo (Quick Tour): the introduction page, then the builder, the back-tester and the
// report program in their scripted mode, one after the other, with a key between the stages.
#include <string>

#include "mainmenu/main_menu_session.h"
#include "mainmenu/main_screen.h"
#include "mainmenu/text_pages.h"
#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

constexpr double kNoResultsPauseSeconds = 10;

// The introduction page; false when the user backs out with Esc.
bool TourIntroduction(ScreenContext& ctx, const MenuFolders& folders) {
  ShowTextPage(ctx, folders.TextFile("demo.txt"));
  TextScreen& screen = ctx.Screen();
  screen.Locate(24, 1);
  screen.Print("Hit Esc to return to main menu or");
  screen.Locate(25, 1);
  screen.Print("any other key to begin your tour.");
  return KeyCode(WaitKey(ctx)) != key::kEsc;
}

// The main screen with the tour's box and the stage to come highlighted; false for F10.
bool TourStage(ScreenContext& ctx, BarPosition& bar, int item) {
  bar = {kSystemMenu, item};
  DrawMainScreen(ctx);
  DrawMenuBar(ctx, bar, true);
  return KeyCode(WaitKey(ctx)) != key::kF10;
}

// Until a key is pressed, at most `seconds`.
void PauseOrKey(ScreenContext& ctx, double seconds) {
  Clock& clock = ctx.console.Time();
  const double end = clock.MonotonicSeconds() + seconds;
  while (clock.MonotonicSeconds() < end) {
    if (!ctx.console.Keys().PollKey().empty()) return;
    clock.Sleep(0.05);
  }
}

// The report program's stage; the bar is left where the main menu goes on.
BarPosition ReportStage(ScreenContext& ctx, const MenuFolders& folders) {
  if (!TestResultsExist(folders)) {
    ShowNotice(ctx, "You must complete the TEST tour in order to TOUR Reports.");
    TextScreen& screen = ctx.Screen();
    screen.Locate(20, 1);
    screen.Print(std::string(80, ' '));
    screen.Locate(20, 1);
    PrintCentred(ctx, "Please start Quick Tour again or make another selection");
    PauseOrKey(ctx, kNoResultsPauseSeconds);
    ClearRows(ctx, 25, 25);
    return {kSystemMenu, kQuickTourItem};
  }
  RunChild(ctx, "reportgn D");
  ClearScreen(ctx);
  return {kSystemMenu, kCreateItem};
}

void EndOfTour(ScreenContext& ctx, BarPosition bar) {
  DrawMainScreen(ctx);
  DrawMenuBar(ctx, bar, false);
  TextScreen& screen = ctx.Screen();
  SetFrameColours(ctx);
  screen.Locate(10, 2);
  screen.Print(std::string(30, cp::kHorizontal) + "END OF QUICK TOUR" +
               std::string(31, cp::kHorizontal));
  SetNormalColours(ctx);
  screen.Locate(18, 10);
  screen.Print(std::string(60, ' '));
  ShowMessageBox(ctx, "This completes your quick tour of Vantrel.  Your next keystroke",
                 "will return you to the Main Menu and put the controls in your hands.",
                 "Then you can explore ALL the features!  Good luck finding a winning system!");
  WaitKey(ctx);
}

}  // namespace

BarPosition RunQuickTour(ScreenContext& ctx, const MenuFolders& folders, BarPosition bar) {
  if (TourIntroduction(ctx, folders)) {
    if (TourStage(ctx, bar, kCreateItem)) {
      RunChild(ctx, "rulebild D");
      if (TourStage(ctx, bar, kTestItem)) {
        RunChild(ctx, "simrun D");
        if (TourStage(ctx, bar, kReportItem)) bar = ReportStage(ctx, folders);
      }
    }
  }
  EndOfTour(ctx, bar);
  return bar;
}

}  // namespace vt
