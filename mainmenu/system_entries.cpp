// SYSTEM / Create, Modify, Test and Report, and DATABASE / Add to Database: the child programs
// the main menu starts, with the checks of the system and results files that come first.
#include "mainmenu/main_menu_session.h"
#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

constexpr int kSystemLimit = 50;

}  // namespace

void CreateSystem(MainMenuSession& s) {
  if (SavedSystemCount(s) >= kSystemLimit) {
    ShowNotice(s.ctx, "Limit of 50 systems reached - please delete those no longer needed.");
    s.ctx.Screen().Locate(21, 1);
    PrintCentred(s.ctx, "Select MODIFY to display systems.");
    WaitKey(s.ctx);
    s.bar.item = kModifyItem;
  } else {
    s.RunChild("rulebild");
    s.bar.item = kTestItem;
  }
  ClearScreen(s.ctx);
}

void ModifySystem(MainMenuSession& s) {
  if (SavedSystemCount(s) == 0) {
    NoticeAndKey(s, "No systems saved.  You Must Create and save a system first.");
  } else {
    s.RunChild("rulebild M");
    ClearScreen(s.ctx);
  }
  s.bar.item = kTestItem;
}

void TestSystem(MainMenuSession& s) {
  if (SavedSystemCount(s) == 0) {
    NoticeAndKey(s, "No systems to test.  You Must Create and save a system first.");
  } else {
    s.RunChild("simrun");
    ClearScreen(s.ctx);
  }
  s.bar.item = kReportItem;
}

void ReportOnTest(MainMenuSession& s) {
  if (!TestResultsExist(s)) {
    NoticeAndKey(s, "No systems tested.  You Must Create and Test a system first.");
    return;
  }
  s.RunChild("reportgn");
  ClearScreen(s.ctx);
}

void AddToDatabase(MainMenuSession& s) {
  TextScreen& screen = s.ctx.Screen();
  for (int row = 17; row <= 19; ++row) {
    screen.Locate(row, 2);
    screen.Print(std::string(78, ' '));
  }
  // What dataload says stays on the terminal under the prompt until a key is pressed.
  s.RunChild("dataload", PauseWhen::kAlways);
  ClearScreen(s.ctx);
}

}  // namespace vt
