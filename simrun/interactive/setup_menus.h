// The three menus of the set-up screens, how the back-tester draws its menus, and the script of
// the quick tour.
#pragma once

#include <string>
#include <vector>

#include "screen/menu.h"
#include "screen/menu_engine.h"
#include "screen/screen_context.h"

namespace vt {

inline constexpr int kGroupMenu = 1;
inline constexpr int kStockMenu = 2;
inline constexpr int kTimeFrameMenu = 3;

// Menu 1, the industry-group restrictions: Esc and F10 leave the program.
Menu GroupMenu();
// Menu 2, all available stocks (with their number) or a random list.
Menu StockMenu(int available);
// Menu 3, the time frame.
Menu TimeFrameMenu();

// The back-tester's menus: items from row 7, the prompt and key lines drawn with the items,
// F1 from simrun.hlp, F7 the review of the system chosen.
MenuProgram SetupMenuProgram(std::string helpFile, std::function<void()> review);

// The quick tour: all groups, a random list, the entire span of the database.
std::vector<TourStep> SimrunTourScript();

}  // namespace vt
