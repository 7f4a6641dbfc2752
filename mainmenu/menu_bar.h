// The main menu's bar: five pull-down menus whose items name what the main menu does. One
// table holds the titles, the items and the action of each item, so that what the bar shows and
// what Enter does cannot drift apart; a second table holds the keys that move along the bar and
// their symbols for the line that tells the user how to choose.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vt {

// What an item of the bar does.
enum class MainAction {
  kSetUpAccount,
  kHelpInfo,
  kChangePrinter,
  kChangeDisplay,
  kAddToDatabase,
  kViewStockData,
  kViewIndustryData,
  kViewIndexes,
  kGraphStockData,
  kCreateSystem,
  kModifySystem,
  kTestSystem,
  kReportOnTest,
  kQuickTour,
  kExit,
  kViewOrderForm,
  kPrintOrderForm,
};

struct BarItem {
  std::string_view text;
  MainAction action;
};

struct BarMenu {
  std::string_view title;
  std::span<const BarItem> items;
};

inline constexpr int kBarMenuCount = 5;
// The five menus of the bar in order: SET UP, DATABASE, SYSTEM, EXIT, ORDER.
const std::array<BarMenu, kBarMenuCount>& MainMenuBar();

// The highlighted entry: menu 1 .. 5 and item 1 .. its item count.
struct BarPosition {
  int menu = 3;
  int item = 1;
  bool operator==(const BarPosition&) const = default;
};
// The menu numbers of the bar.
inline constexpr int kSetUpMenu = 1, kDatabaseMenu = 2, kSystemMenu = 3, kExitMenu = 4,
                     kOrderMenu = 5;
// The items of the SYSTEM menu the main menu moves the highlight to.
inline constexpr int kCreateItem = 1, kModifyItem = 2, kTestItem = 3, kReportItem = 4,
                     kQuickTourItem = 5;

const BarItem& ItemAt(BarPosition position);
int ItemCount(int menu);
// The entry's number in the menu's dispatch list: 10 × menu + item (11 Set Up Account ..
// 53 Help/Info).
inline int DispatchCode(BarPosition p) {
  return 10 * p.menu + p.item;
}

// How a key moves the highlight along the bar.
enum class BarMove { kNextMenu, kPreviousMenu, kNextItem, kPreviousItem, kChoose };
struct BarKey {
  int code;                 // the key's code (vt::key)
  std::string_view symbol;  // how the choosing line names it
  BarMove move;
};
std::span<const BarKey> MenuBarKeys();
// "Select with →←↑↓ - then ENTER" (code page 437), built from the key table.
std::string MenuBarHint();

// The move of a key, or nothing for a key the bar ignores.
std::optional<BarMove> MoveOfKey(int keyCode);
// The highlight after a move: along the bar to the first item of the next or previous menu (5
// wraps to 1 and back), or up and down the items (the last wraps to the first and back).
BarPosition Moved(BarPosition position, BarMove move);

}  // namespace vt
