// SYSTEM / Create, Modify, Test and Report, and DATABASE / Add to Database: the child programs
// the main menu starts, with the checks of the system and results files that come first.
#include "mainmenu/main_menu_session.h"
#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

constexpr int kSystemLimit = 50;

}  // namespace

int CreateSystem(ScreenContext& ctx, const MenuFolders& folders) {
  int next = kTestItem;
  if (SavedSystemCount(folders) >= kSystemLimit) {
    ShowNotice(ctx, "Limit of 50 systems reached - please delete those no longer needed.");
    ctx.Screen().Locate(21, 1);
    PrintCentred(ctx, "Select MODIFY to display systems.");
    WaitKey(ctx);
    next = kModifyItem;
  } else {
    RunChild(ctx, "rulebild");
  }
  ClearScreen(ctx);
  return next;
}

int ModifySystem(ScreenContext& ctx, const MenuFolders& folders) {
  if (SavedSystemCount(folders) == 0) {
    NoticeAndKey(ctx, "No systems saved.  You Must Create and save a system first.");
  } else {
    RunChild(ctx, "rulebild M");
    ClearScreen(ctx);
  }
  return kTestItem;
}

int TestSystem(ScreenContext& ctx, const MenuFolders& folders) {
  if (SavedSystemCount(folders) == 0) {
    NoticeAndKey(ctx, "No systems to test.  You Must Create and save a system first.");
  } else {
    RunChild(ctx, "simrun");
    ClearScreen(ctx);
  }
  return kReportItem;
}

void ReportOnTest(ScreenContext& ctx, const MenuFolders& folders) {
  if (!TestResultsExist(folders)) {
    NoticeAndKey(ctx, "No systems tested.  You Must Create and Test a system first.");
    return;
  }
  RunChild(ctx, "reportgn");
  ClearScreen(ctx);
}

void AddToDatabase(ScreenContext& ctx) {
  TextScreen& screen = ctx.Screen();
  for (int row = 17; row <= 19; ++row) {
    screen.Locate(row, 2);
    screen.Print(std::string(78, ' '));
  }
  // What dataload says stays on the terminal under the prompt until a key is pressed.
  RunChild(ctx, "dataload", PauseWhen::kAlways);
  ClearScreen(ctx);
}

}  // namespace vt
