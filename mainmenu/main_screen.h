// The main menu's screen: the frame with "M a i n   M e n u" and the suite's name at the
// bottom, the bar of five menus with the items of the highlighted one pulled down, the box of
// the quick tour, and the key loop that moves the highlight until Enter.
#pragma once

#include "mainmenu/menu_bar.h"
#include "screen/screen_context.h"

namespace vt {

// Clears the screen and draws the frame of the main menu and the line that tells how to choose.
void DrawMainScreen(ScreenContext& ctx);

// Draws the bar with the highlighted menu pulled down, and the quick tour's box while the tour
// runs.
void DrawMenuBar(ScreenContext& ctx, BarPosition position, bool tourRunning);

// Moves the highlight with the arrow keys (redrawing the bar) until Enter; every other key is
// ignored. Returns the entry chosen.
BarPosition MenuBarSelect(ScreenContext& ctx, BarPosition position, bool tourRunning);

}  // namespace vt
