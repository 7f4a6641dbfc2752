// What every screen of a program needs: the console, the colours and the display facts of the
// configuration, the screen title of row 1 and the state of the quick tour. Each program owns one
// and passes it to every screen procedure; everything else a screen shows or chooses is passed in
// and returned.
#pragma once

#include <string>
#include <vector>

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

// What the screens read of the configuration: the graphics mode and whether it shows colour, the
// text grid, and the colour pairs every screen is drawn in. The programs fill it from the
// configuration file (screen/views/screen_config.h); the defaults are those of a new
// configuration (mode 0, 80 by 25, the monochrome table).
struct ScreenConfig {
  int graphicsMode = 0;   // 0 = no graphics adapter
  int colourDisplay = 0;  // 1 = the graphics mode shows colour
  int textColumns = 80;
  int textRows = 25;
  int frameFg = 7, frameBg = 0;
  int statusFg = 0, statusBg = 7;
  int textFg = 7, textBg = 0;
  int highlightFg = 0, highlightBg = 7;
  int titleFg = 0, titleBg = 7;
  int bannerBg = 0, bannerFg = 7;
  int headingFg = 0, headingBg = 7;

  bool operator==(const ScreenConfig&) const = default;
};

struct ScreenContext {
  explicit ScreenContext(Console& console) : console(console) {}

  Console& console;
  ScreenConfig config;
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
