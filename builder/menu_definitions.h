// The builder's menus as one constant definition list in the menu engine's form: the 23 pairs
// (menu, item) of the quick-tour script, then for menus 0 .. 20 in order the three heading lines
// (title on row 3, subtitle on row 6, key line on row 25) and each item text followed by its
// colour (0, the default item colour).
#pragma once

#include <array>
#include <string_view>

namespace vt {

inline constexpr int kBuilderMenuCount = 21;  // menus 0 .. 20
inline constexpr int kBuilderTourSteps = 23;

// The definition list, code page 437 (the key lines use the vertical bar, code 179).
std::string_view BuilderMenuDefinitions();

// Items of each menu; the definition list holds exactly this many item, colour pairs.
inline constexpr std::array<int, kBuilderMenuCount> kBuilderMenuItemCounts = {
    2, 5, 6, 5, 4, 2, 4, 3, 2, 2, 3, 5, 2, 2, 3, 2, 2, 4, 4, 4, 4};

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

}  // namespace vt
