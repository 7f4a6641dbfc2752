// The menu engine: numbered vertical menus (menu.h) drawn in the centre of the standard screen,
// the key loop that returns the user's choice, and the quick tour, in which the engine makes the
// choices of the tour script (ScreenContext::tour) while the user only presses keys to advance.
//
// A program describes itself once in a MenuProgram (layout, help file, hooks) and then, for each
// menu it shows:
//
//   int highlighted = 1;
//   DrawScreenFrame(ctx, program, menu);   // or a frame of the program's own
//   DrawMenu(ctx, program, menu, highlighted);
//   const MenuChoice choice = MenuSelect(ctx, program, menu, highlighted);
//
// or ShowMenu(ctx, program, menu, highlighted), which makes the three calls.
#pragma once

#include <functional>
#include <string>

#include "screen/help_viewer.h"
#include "screen/menu.h"
#include "screen/screen_context.h"

namespace vt {

// Where a header line goes: its row (0 = not drawn) and alignment (0 left, 1 centred).
struct HeaderPlace {
  int row = 0;
  int align = 0;
};

// What a program tells the engine about itself, the same for all its menus.
struct MenuProgram {
  // Header lines 1 .. 3 (title, subtitle, key line).
  HeaderPlace titlePlace{3, 1}, subtitlePlace{6, 1}, keyLinePlace{25, 0};
  int itemRowOffset = 7;  // item i is drawn on row i + itemRowOffset
  // The back-tester's menus: DrawMenu writes the prompt line ("Select with ↑↓ - Then ENTER",
  // centred) and the key line on row 25 itself, and the redraw after F1 or F7 clears rows 2 .. 25
  // instead of drawing the frame again.
  bool footer = false;
  // F1 (MenuKeyAction::kHelp) shows the section of the menu's number of this file.
  std::string helpFile;
  int helpTopRow = kHelpTopRow;
  // F7 (MenuKeyAction::kReview): the program's review of its rules; the caller redraws.
  std::function<void()> review;
  // In the tour, what DrawMenu shows after the items and the banner and before its wait (the
  // program's introduction boxes).
  std::function<void(ScreenContext&, const Menu&)> tourNarration;
};

// The full standard screen of a menu without its items: row 1 the screen title, the header lines
// at their places, row 24 the hint "Type choice or select with ↑↓ - then ENTER".
void DrawScreenFrame(ScreenContext& ctx, const MenuProgram& program, const Menu& menu);
// The title, the menu's context line, the footer (program.footer) and the items, `highlighted`
// in the highlight colours; in the tour also the banner, the narration and a wait for a key (F10
// there ends the program), and `highlighted` becomes the item of the tour step.
void DrawMenu(ScreenContext& ctx, const MenuProgram& program, const Menu& menu, int& highlighted);
// The key loop on the menu last drawn. Up and Down move `highlighted` (wrapping), Enter chooses
// it, a digit chooses its item at once (with ten items 0 is item 10); the menu's key table
// decides every other key; any other key selects nothing. In the tour: the item of the current
// step without reading a key; the step advances (ctx.tour.NextMenu() is then the menu to show).
MenuChoice MenuSelect(ScreenContext& ctx, const MenuProgram& program, const Menu& menu,
                      int& highlighted);
// DrawScreenFrame, DrawMenu and MenuSelect.
MenuChoice ShowMenu(ScreenContext& ctx, const MenuProgram& program, const Menu& menu,
                    int& highlighted);

}  // namespace vt
