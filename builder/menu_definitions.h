// The builder's menus 0 .. 20 as typed tables (title on row 3, subtitle on row 6, the key table
// whose line shows on row 25, the items), and the script of the quick tour.
#pragma once

#include <array>
#include <vector>

#include "screen/menu.h"
#include "screen/screen_context.h"

namespace vt {

inline constexpr int kBuilderMenuCount = 21;  // menus 0 .. 20

// Menu ids of the dialogue.
enum BuilderMenu : int {
  kCreateMenu = 0,
  kClassMenu = 1,
  kVariableMenu = 2,
  kObjectMenu = 3,
  kExitPart1Menu = 4,
  kExitPart2Menu = 5,
  kCalculationMenu = 6,
  kMovingAverageMenu = 7,
  kDividendMenu = 8,
  kHiLoMenu = 9,
  kEarningsMenu = 10,
  kIndicatorMenu = 11,
  kStabilityMenu = 12,
  kTrailingStopMenu = 13,
  kTrendMenu = 14,
  kLagMenu = 15,
  kSuperNormalMenu = 16,
  kPercentChangeMenu = 17,
  kMovingAverageDetailsMenu = 18,
  kHiLoDetailsMenu = 19,
  kActualValueMenu = 20,
};

using BuilderMenus = std::array<Menu, kBuilderMenuCount>;

// Menu m at [m], as defined: the screens that show one copy it and dress the copy. Texts are code
// page 437 (the key lines use the vertical bar, code 179).
const BuilderMenus& BuilderMenuTable();
BuilderMenus MakeBuilderMenus();

// The tour's 23 steps: the system "BUY on weak relative strength" built by itself.
std::vector<TourStep> BuilderTourScript();

}  // namespace vt
