// The parts of a run of the main menu that its entries use: the screen, where the files are
// (MenuFolders) and where the bar stands. Each entry is handed the screen and the folders; one
// that moves the bar returns where it goes.
#pragma once

#include <string>
#include <string_view>

#include "data/status.h"
#include "mainmenu/main_menu.h"
#include "mainmenu/menu_bar.h"
#include "screen/screen_context.h"

namespace vt {

// Where the main menu finds its files.
struct MenuFolders {
  const MainMenuOptions& options;

  // The working directory ("" = current).
  const std::string& Directory() const { return options.directory; }
  // A file of the working directory.
  std::string Path(const char* name) const;
  // A delivered text (readme.txt, order.frm, demo.txt): the working directory's copy, else the
  // first of the text directories that has one; the working directory's path when none has.
  std::string TextFile(const char* name) const;
};

// What an entry of the bar leaves: where the bar stands, and whether the main menu ends (EXIT).
struct EntryResult {
  BarPosition bar;
  bool finished = false;
};

// Starts a child program and waits for it. When it fails (or always, when asked: dataload's
// text is meant to be read), what it said stays on the terminal under "Hit any key to continue"
// until a key. One that cannot be started is reported on the screen (a notice and a key); the
// main screen is drawn again by the main loop either way.
void RunChild(ScreenContext& ctx, const std::string& commandLine,
              PauseWhen pause = PauseWhen::kOnFailure);

// The entries of the bar, from the bar as it stands.
EntryResult Dispatch(ScreenContext& ctx, const MenuFolders& folders, BarPosition bar,
                     MainAction action);
// Create, Modify and Test: the item of the SYSTEM menu the bar goes to next.
int CreateSystem(ScreenContext& ctx, const MenuFolders& folders);
int ModifySystem(ScreenContext& ctx, const MenuFolders& folders);
int TestSystem(ScreenContext& ctx, const MenuFolders& folders);
void ReportOnTest(ScreenContext& ctx, const MenuFolders& folders);
void AddToDatabase(ScreenContext& ctx);
// The quick tour from the bar as it stands: where the bar is left.
BarPosition RunQuickTour(ScreenContext& ctx, const MenuFolders& folders, BarPosition bar);
// View ... / Graph Individual Stock
void ViewDatabase(ScreenContext& ctx, const MenuFolders& folders, MainAction action);
void ChangePrinter(ScreenContext& ctx, const MenuFolders& folders);
void ChangeDisplay(ScreenContext& ctx, const MenuFolders& folders);
void ShowInformation(ScreenContext& ctx, const MenuFolders& folders);  // readme.txt
// The order form on the screen: the item of the menu the bar goes to next.
int ViewOrderForm(ScreenContext& ctx, const MenuFolders& folders);
void PrintOrderForm(ScreenContext& ctx, const MenuFolders& folders);

// The number of systems saved (sys1db.vtd holds 68 bytes per system) and whether the last test
// left results (reptin.vtd not empty once an interrupted replacement of the results is settled;
// true as well for results that cannot be settled, which the report program then explains).
int SavedSystemCount(const MenuFolders& folders);
bool TestResultsExist(const MenuFolders& folders);

// What the main menu says on a start in a folder it cannot write, before the reason.
inline constexpr const char* kSettingsNotSaved = "Settings cannot be saved in this folder: ";

// A message for the user on the standard screen: a notice box (the three-line box for a text
// longer than a row) and "Hit any key to continue" at row 25; row 25 is blanked again after the
// key.
void NoticeAndKey(ScreenContext& ctx, std::string_view text);

}  // namespace vt
