/*
 * Builds the set-up menus as plain data; drawing them and reading keys is left to the menu engine,
 * which gets a Menu together with the MenuProgram made here. The menus share one key table and
 * differ in it only by what F10 does. StockScreen acts on the number of the chosen item, so
 * reordering items changes what a choice means.
 */
#include "simrun/interactive/setup_menus.h"

#include "platform/console.h"

namespace vt {

namespace {

using Action = MenuKeyAction;

// F7 reviews the system's rules on every set-up menu; only F1 and Esc are shown.
KeyTable SetupKeys(Action f10) {
  return {{{key::kF1, "F1=Help", Action::kHelp},
           {key::kEsc, "Esc=Back Up", Action::kBack},
           {key::kF10, "", f10},
           {key::kF7, "", Action::kReview}},
          kWideKeySeparator};
}

}  // namespace

Menu GroupMenu() {
  return {.number = kGroupMenu,
          .title = "SELECT ANY INDUSTRY GROUP RESTRICTIONS...",
          .items = {{"Include all industry groups"},
                    {"Exclude certain industry groups"},
                    {"Include only certain industry groups"},
                    {"Include one stock only"}},
          .keys = SetupKeys(Action::kBack)};
}

// The count only fills the text of item 1: 120 gives "All available stocks (120)".
Menu StockMenu(int available) {
  return {.number = kStockMenu,
          .title = "SELECT ALL OR A RANDOM SUBSET OF AVAILABLE STOCKS",
          .subtitle = "TEST SYSTEM ON...",
          .items = {{"All available stocks (" + std::to_string(available) + ")"},
                    {"Random list of stocks"}},
          .keys = SetupKeys(Action::kConfirmFirstMenu)};
}

Menu TimeFrameMenu() {
  return {.number = kTimeFrameMenu,
          .title = "SELECT METHOD OF CHOOSING TIME FRAME...",
          .items = {{"Use entire span of data base"},
                    {"Use all weeks except final year"},
                    {"Specify beginning and end weeks"}},
          .keys = SetupKeys(Action::kConfirmFirstMenu)};
}

MenuProgram SetupMenuProgram(std::string helpFile, std::function<void()> review) {
  MenuProgram program;
  program.titlePlace = {3, 1};
  program.subtitlePlace = {6, 1};
  program.keyLinePlace = {25, 0};
  // Added to the item number: item 1 stands on row 6 + 1 = 7.
  program.itemRowOffset = 6;
  program.footer = true;
  program.helpFile = std::move(helpFile);
  // Kept for later calls, so whatever it captures by reference must outlive the returned program.
  program.review = std::move(review);
  return program;
}

std::vector<TourStep> SimrunTourScript() {
  // Each pair is a menu and the item taken; after item 2 of the stock menu, StockScreen draws 2
  // stocks from the standard seed without asking.
  return {{kGroupMenu, 1}, {kStockMenu, 2}, {kTimeFrameMenu, 1}};
}

}  // namespace vt
