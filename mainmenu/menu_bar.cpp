/*
 * Keeps the bar's texts, actions and keys in constant tables and works out where the highlight
 * goes. MoveOfKey turns a key code into a BarMove, and Moved applies it to a position and returns
 * the new one; the caller keeps the position, as nothing here does. Positions count from 1 and the
 * tables from 0, so lookups subtract 1.
 */
#include "mainmenu/menu_bar.h"

#include "platform/console.h"

namespace vt {

namespace {

constexpr BarItem kSetUpItems[] = {
    {"Set Up Account", MainAction::kSetUpAccount},
    {"Help/Info", MainAction::kHelpInfo},
    {"Change Printer", MainAction::kChangePrinter},
    {"Change Display", MainAction::kChangeDisplay},
};
constexpr BarItem kDatabaseItems[] = {
    {"Add to Database", MainAction::kAddToDatabase},
    {"View Individual Stock Data", MainAction::kViewStockData},
    {"View Industry Group Data", MainAction::kViewIndustryData},
    {"View Stock Indexes", MainAction::kViewIndexes},
    {"Graph Individual Stock Data", MainAction::kGraphStockData},
};
constexpr BarItem kSystemItems[] = {
    {"Create", MainAction::kCreateSystem},
    {"Modify", MainAction::kModifySystem},
    {"Test", MainAction::kTestSystem},
    {"Report", MainAction::kReportOnTest},
    {"Demo (Quick Tour)", MainAction::kQuickTour},
};
constexpr BarItem kExitItems[] = {
    {"Exit to Dos", MainAction::kExit},
};
constexpr BarItem kOrderItems[] = {
    {"View Order Form", MainAction::kViewOrderForm},
    {"Print Order Form", MainAction::kPrintOrderForm},
    {"Help/Info", MainAction::kHelpInfo},
};

// MenuBarHint joins the symbols in row order, so moving a row also changes the arrows on the
// screen.
constexpr BarKey kBarKeys[] = {
    {key::kRight, "\x1A", BarMove::kNextMenu},  {key::kLeft, "\x1B", BarMove::kPreviousMenu},
    {key::kUp, "\x18", BarMove::kPreviousItem}, {key::kDown, "\x19", BarMove::kNextItem},
    {key::kEnter, "ENTER", BarMove::kChoose},
};

}  // namespace

const std::array<BarMenu, kBarMenuCount>& MainMenuBar() {
  // The spans point at the constexpr arrays above, which last as long as the program.
  static const std::array<BarMenu, kBarMenuCount> kBar = {{
      {"SET UP", kSetUpItems},
      {"DATABASE", kDatabaseItems},
      {"SYSTEM", kSystemItems},
      {"EXIT", kExitItems},
      {"ORDER", kOrderItems},
  }};
  return kBar;
}

// Needs a menu from 1 to kBarMenuCount; nothing checks it, and 0 would wrap to a huge index.
int ItemCount(int menu) {
  return static_cast<int>(MainMenuBar()[static_cast<std::size_t>(menu - 1)].items.size());
}

const BarItem& ItemAt(BarPosition p) {
  return MainMenuBar()[static_cast<std::size_t>(p.menu - 1)]
      .items[static_cast<std::size_t>(p.item - 1)];
}

std::span<const BarKey> MenuBarKeys() {
  return kBarKeys;
}

std::string MenuBarHint() {
  std::string arrows, choose;
  for (const BarKey& k : kBarKeys) (k.move == BarMove::kChoose ? choose : arrows) += k.symbol;
  return "Select with " + arrows + " - then " + choose;
}

std::optional<BarMove> MoveOfKey(int keyCode) {
  for (const BarKey& k : kBarKeys) {
    if (k.code == keyCode) return k.move;
  }
  return std::nullopt;
}

BarPosition Moved(BarPosition p, BarMove move) {
  switch (move) {
    case BarMove::kNextMenu:
      // From menu 3, 3 % 5 + 1 gives 4; from 5, 5 % 5 + 1 gives 1.
      return {p.menu % kBarMenuCount + 1, 1};
    case BarMove::kPreviousMenu:
      return {p.menu == 1 ? kBarMenuCount : p.menu - 1, 1};
    case BarMove::kNextItem:
      // Item 0 goes to 1, and EXIT's only item stays put, as 1 % 1 + 1 is 1.
      return {p.menu, p.item % ItemCount(p.menu) + 1};
    case BarMove::kPreviousItem:
      return {p.menu, p.item <= 1 ? ItemCount(p.menu) : p.item - 1};
    case BarMove::kChoose:
      // Item 0 has no table entry, so Enter on it chooses the first item.
      return {p.menu, p.item == 0 ? 1 : p.item};
  }
  return p;
}

}  // namespace vt
