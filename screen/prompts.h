// The small dialogues every program shares: waiting for a key, the "hit any key" pause, the
// "Are You Sure?" confirmation, the choice of one key from a set, the number entry on the
// prompt line and the chime. In the quick tour they show the tour banner and answer for the
// user after one key; F10 there ends the program (EndProgram is thrown).
#pragma once

#include <string>
#include <string_view>

#include "screen/screen_context.h"

namespace vt {

// Waits for a key and returns its text.
std::string WaitKey(ScreenContext& ctx);
// Prints "Hit any key to continue" (40 columns: "Hit any key") at the cursor and waits.
void HitAnyKey(ScreenContext& ctx);
// Asks "Are You Sure?"; returns the key upper-cased (the caller compares it with "Y").
std::string AskAreYouSure(ScreenContext& ctx);
// "This feature not yet available", a pause, then a cleared screen.
void ShowNotAvailable(ScreenContext& ctx);
// The 1-based position in keys of the key pressed (case-insensitive), 0 for Esc; other keys
// are ignored. In the quick tour: 1 after one key.
int ChooseKey(ScreenContext& ctx, std::string_view keys);
// Reads a number in low .. high on row 24 from the cursor's column. Returns −99 for Esc, −98
// for Enter on an empty entry while menuFooterShown is set; in the quick tour 1.
double InputNumber(ScreenContext& ctx, double low, double high);
// The two-note figure: rising during the tour and for Buy and Sell Short rules, else falling.
void Chime(ScreenContext& ctx);

inline double Larger(double a, double b) {
  return a > b ? a : b;
}
inline double Smaller(double a, double b) {
  return a < b ? a : b;
}

// The quick-tour banner on row 25.
void ShowTourBanner(ScreenContext& ctx);
// The tour's wait for one key: F10 ends the program at once; with upperCase the key is
// upper-cased first, so that d acts as F10 too. Returns the key.
std::string TourWaitKey(ScreenContext& ctx, bool upperCase = false);

// The key upper-cased (plain characters only).
std::string UpperKey(std::string key);

}  // namespace vt
