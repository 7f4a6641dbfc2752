// The state of a run of the main menu and the entries of its bar, shared by the files that
// carry them out.
#pragma once

#include <string>

#include "data/status.h"
#include "mainmenu/main_menu.h"
#include "mainmenu/menu_bar.h"
#include "screen/screen_context.h"

namespace vt {

struct MainMenuSession {
  MainMenuSession(Console& console, const MainMenuOptions& options)
      : ctx(console), options(options) {}

  ScreenContext ctx;
  const MainMenuOptions& options;
  BarPosition bar;
  bool tourRunning = false;
  bool finished = false;  // EXIT

  // A file of the working directory.
  std::string Path(const char* name) const;
  // A delivered text (readme.txt, order.frm, demo.txt): the working directory's copy, else the
  // first of the text directories that has one; the working directory's path when none has.
  std::string TextFile(const char* name) const;
  // Starts a child program and waits for it. When it fails (or always, when asked: dataload's
  // text is meant to be read), what it said stays on the terminal under "Hit any key to
  // continue" until a key. One that cannot be started is reported on the screen (a notice and a
  // key); the main screen is drawn again by the main loop either way.
  void RunChild(const std::string& commandLine, PauseWhen pause = PauseWhen::kOnFailure);
};

// The entries of the bar.
void Dispatch(MainMenuSession& s, MainAction action);
void CreateSystem(MainMenuSession& s);
void ModifySystem(MainMenuSession& s);
void TestSystem(MainMenuSession& s);
void ReportOnTest(MainMenuSession& s);
void AddToDatabase(MainMenuSession& s);
void RunQuickTour(MainMenuSession& s);
void ViewDatabase(MainMenuSession& s, MainAction action);  // View ... / Graph Individual Stock
void ChangePrinter(MainMenuSession& s);
void ChangeDisplay(MainMenuSession& s);
void ShowInformation(MainMenuSession& s);  // readme.txt
void ViewOrderForm(MainMenuSession& s);
void PrintOrderForm(MainMenuSession& s);

// The number of systems saved (sys1db.vtd holds 68 bytes per system) and whether the last test
// left results (reptin.vtd not empty once an interrupted replacement of the results is settled;
// true as well for results that cannot be settled, which the report program then explains).
int SavedSystemCount(const MainMenuSession& s);
bool TestResultsExist(const MainMenuSession& s);

// What the main menu says on a start in a folder it cannot write, before the reason.
inline constexpr const char* kSettingsNotSaved = "Settings cannot be saved in this folder: ";

// A message for the user on the standard screen: a notice box (the three-line box for a text
// longer than a row) and "Hit any key to continue" at row 25; row 25 is blanked again after the
// key.
void NoticeAndKey(MainMenuSession& s, std::string_view text);

}  // namespace vt
