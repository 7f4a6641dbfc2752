// What every screen of a program needs: the console, the colours of the configuration, the
// screen title of row 1 and the state of the quick tour. Each program owns one and passes it to
// every screen procedure; everything else a screen shows or chooses is passed in and returned.
#pragma once

#include <string>
#include <vector>

#include "data/settings_records.h"
#include "platform/console.h"

namespace vt {

// One step of the quick-tour script: the menu shown and the item the tour chooses on it.
struct TourStep {
  int menu = 0;
  int item = 0;
};

// The quick tour: the program runs as one stage of the guided tour (started with "D"). Menus
// then choose from the script after one key, and prompts answer for the user.
struct TourState {
  bool active = false;
  int step = 0;                  // the step being played, 1 .. ; 0 = none
  std::vector<TourStep> script;  // step k at [k − 1]

  // The menu and item of step k; 0 outside the script.
  int MenuOfStep(int k) const;
  int ItemOfStep(int k) const;
  // After a menu choice in the tour: the menu of the step that is now current (0 = the end).
  int NextMenu() const { return MenuOfStep(step); }
};

struct ScreenContext {
  explicit ScreenContext(Console& console) : console(console) {}

  Console& console;
  ConfigRecord config = DefaultConfig();
  std::string programTitle;  // row 1 of the standard screen
  TourState tour;

  bool QuickTour() const { return tour.active; }
  TextScreen& Screen() { return console.Screen(); }
};

// The colour pairs of the configuration.
void SetNormalColours(ScreenContext& ctx);     // textFg on textBg
void SetTitleColours(ScreenContext& ctx);      // titleFg on titleBg
void SetFrameColours(ScreenContext& ctx);      // frameFg on frameBg
void SetStatusColours(ScreenContext& ctx);     // statusFg on statusBg
void SetHighlightColours(ScreenContext& ctx);  // highlightFg on highlightBg

// Clears the whole screen in the current colours (the print area becomes the whole screen).
void ClearScreen(ScreenContext& ctx);

}  // namespace vt
