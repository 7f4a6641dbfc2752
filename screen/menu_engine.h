// The menu engine: numbered vertical menus drawn in the centre of the standard screen, the key
// loop that returns the user's choice, and the quick tour in which the engine makes the
// choices of the program's script while the user only presses keys to advance.
//
// Calling order: set currentMenu and highlightedItem, DrawScreenFrame (or a frame of the
// program's own), DrawMenu, then MenuSelect, and act on the choice.
#pragma once

#include "screen/screen_context.h"

namespace vt {

inline constexpr int kMenuBack = 99;  // MenuSelect: Esc (and F10 on menus 0 and 1)

// The full standard screen of the current menu without its items: title, header lines and
// the row-24 hint.
void DrawScreenFrame(ScreenContext& ctx);
// The title, the rule line of the builder, the footer of the back-tester and the items of
// currentMenu; in the quick tour also the banner, the narration and a wait for a key.
void DrawMenu(ScreenContext& ctx);
// The key loop on the menu last drawn: 1 .. n for an item, 0 for a key that selects nothing
// or a confirmed F10 (currentMenu is then 1), 99 for Esc. The choice is also left in
// highlightedItem. In the quick tour the item of the current step, without reading a key.
int MenuSelect(ScreenContext& ctx);

}  // namespace vt
