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
bool TourIntroduction(MainMenuSession& s) {
  ShowTextPage(s.ctx, s.TextFile("demo.txt"));
  TextScreen& screen = s.ctx.Screen();
  screen.Locate(24, 1);
  screen.Print("Hit Esc to return to main menu or");
  screen.Locate(25, 1);
  screen.Print("any other key to begin your tour.");
  return KeyCode(WaitKey(s.ctx)) != key::kEsc;
}

// The main screen with the tour's box and the stage to come highlighted; false for F10.
bool TourStage(MainMenuSession& s, int item) {
  s.bar = {kSystemMenu, item};
  DrawMainScreen(s.ctx);
  DrawMenuBar(s.ctx, s.bar, true);
  return KeyCode(WaitKey(s.ctx)) != key::kF10;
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

void ReportStage(MainMenuSession& s) {
  if (!TestResultsExist(s)) {
    ShowNotice(s.ctx, "You must complete the TEST tour in order to TOUR Reports.");
    TextScreen& screen = s.ctx.Screen();
    screen.Locate(20, 1);
    screen.Print(std::string(80, ' '));
    screen.Locate(20, 1);
    PrintCentred(s.ctx, "Please start Quick Tour again or make another selection");
    s.bar = {kSystemMenu, kQuickTourItem};
    PauseOrKey(s.ctx, kNoResultsPauseSeconds);
    ClearRows(s.ctx, 25, 25);
    return;
  }
  s.RunChild("reportgn D");
  ClearScreen(s.ctx);
  s.bar = {kSystemMenu, kCreateItem};
}

void EndOfTour(MainMenuSession& s) {
  s.tourRunning = false;
  DrawMainScreen(s.ctx);
  DrawMenuBar(s.ctx, s.bar, false);
  TextScreen& screen = s.ctx.Screen();
  SetFrameColours(s.ctx);
  screen.Locate(10, 2);
  screen.Print(std::string(30, cp::kHorizontal) + "END OF QUICK TOUR" +
               std::string(31, cp::kHorizontal));
  SetNormalColours(s.ctx);
  screen.Locate(18, 10);
  screen.Print(std::string(60, ' '));
  ShowMessageBox(s.ctx, "This completes your quick tour of Vantrel.  Your next keystroke",
                 "will return you to the Main Menu and put the controls in your hands.",
                 "Then you can explore ALL the features!  Good luck finding a winning system!");
  WaitKey(s.ctx);
}

}  // namespace

void RunQuickTour(MainMenuSession& s) {
  if (TourIntroduction(s)) {
    s.tourRunning = true;
    if (TourStage(s, kCreateItem)) {
      s.RunChild("rulebild D");
      if (TourStage(s, kTestItem)) {
        s.RunChild("simrun D");
        if (TourStage(s, kReportItem)) ReportStage(s);
      }
    }
  }
  EndOfTour(s);
}

}  // namespace vt
