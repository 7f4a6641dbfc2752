/*
 * Checks the menu bar against tables written out by hand: the number, text and action of its
 * items, the position a key leads to, the hint, and the colours of a pulled-down menu. A position
 * is a menu and an item, and an entry's two-digit code is the one followed by the other. The first
 * three tests call the bar's functions directly; the last draws on a headless console and reads
 * the cells back.
 */
#include "mainmenu/menu_bar.h"

#include <gtest/gtest.h>

#include "data/settings_records.h"
#include "mainmenu/main_screen.h"
#include "mainmenu/tests/main_menu_fixture.h"
#include "platform/headless_console.h"

namespace vt {
namespace {

TEST(MenuBar, EveryEntryHasItsNumberAndAction) {
  struct Entry {
    int code;
    const char* text;
    MainAction action;
  };
  const Entry entries[] = {
      {11, "Set Up Account", MainAction::kSetUpAccount},
      {12, "Help/Info", MainAction::kHelpInfo},
      {13, "Change Printer", MainAction::kChangePrinter},
      {14, "Change Display", MainAction::kChangeDisplay},
      {21, "Add to Database", MainAction::kAddToDatabase},
      {22, "View Individual Stock Data", MainAction::kViewStockData},
      {23, "View Industry Group Data", MainAction::kViewIndustryData},
      {24, "View Stock Indexes", MainAction::kViewIndexes},
      {25, "Graph Individual Stock Data", MainAction::kGraphStockData},
      {31, "Create", MainAction::kCreateSystem},
      {32, "Modify", MainAction::kModifySystem},
      {33, "Test", MainAction::kTestSystem},
      {34, "Report", MainAction::kReportOnTest},
      {35, "Demo (Quick Tour)", MainAction::kQuickTour},
      {41, "Exit to Dos", MainAction::kExit},
      {51, "View Order Form", MainAction::kViewOrderForm},
      {52, "Print Order Form", MainAction::kPrintOrderForm},
      {53, "Help/Info", MainAction::kHelpInfo},
  };
  // The sum over the menus, 4 + 5 + 5 + 1 + 3 = 18, makes an item added to the bar but not to the
  // table fail here; the loop below only visits entries of the table.
  int count = 0;
  for (int m = 1; m <= kBarMenuCount; ++m) count += ItemCount(m);
  EXPECT_EQ(count, static_cast<int>(std::size(entries)));
  for (const Entry& e : entries) {
    // Code 35 splits into menu 3, item 5. One decimal digit for the item is enough while no menu
    // has more than nine.
    const BarPosition p{e.code / 10, e.code % 10};
    EXPECT_EQ(DispatchCode(p), e.code);
    EXPECT_EQ(ItemAt(p).text, e.text) << e.code;
    EXPECT_EQ(ItemAt(p).action, e.action) << e.code;
  }
  const char* titles[] = {"SET UP", "DATABASE", "SYSTEM", "EXIT", "ORDER"};
  // The bar's array counts from 0, while menu numbers in positions and in ItemCount count from 1.
  for (int m = 0; m < kBarMenuCount; ++m) EXPECT_EQ(MainMenuBar()[m].title, titles[m]);
}

TEST(MenuBar, KeysMoveAndWrap) {
  struct Case {
    BarPosition from;
    int key;
    BarPosition to;
  };
  const Case cases[] = {
      {{5, 2}, key::kRight, {1, 1}},  // Right on ORDER wraps to SET UP, item 1
      {{3, 1}, key::kUp, {3, 5}},     // Up on Create highlights Demo (Quick Tour)
      {{1, 3}, key::kLeft, {5, 1}},  {{2, 4}, key::kRight, {3, 1}}, {{3, 5}, key::kDown, {3, 1}},
      {{4, 1}, key::kDown, {4, 1}},  {{2, 2}, key::kDown, {2, 3}},  {{2, 0}, key::kEnter, {2, 1}},
      {{2, 3}, 'M', {3, 1}},  // capital M has the code of Right
  };
  for (const Case& c : cases) {
    const std::optional<BarMove> move = MoveOfKey(c.key);
    // An empty move must end the test here, since the next line dereferences it.
    ASSERT_TRUE(move) << c.key;
    EXPECT_EQ(Moved(c.from, *move), c.to) << c.from.menu << "/" << c.from.item << " key " << c.key;
  }
  for (int ignored : {key::kEsc, key::kF10, key::kPgDn, int{'1'}, int{' '}})
    EXPECT_FALSE(MoveOfKey(ignored));
}

TEST(MenuBar, HintNamesTheKeysOfTheTable) {
  EXPECT_EQ(MenuBarHint(), "Select with \x1A\x1B\x18\x19 - then ENTER");
}

TEST(MenuBar, PulledDownItemsFillTheirFieldsInsideTheFrame) {
  // Each item is printed in its 30-character field, so the highlight is one bar as wide as the
  // field; under ORDER the field stops at column 79, before the frame.
  HeadlessConsole console("");
  ScreenContext ctx(console);
  ctx.config = vt::testing::ColourTableScreens();
  const uint8_t highlight = MakeAttribute(14, 6), text = MakeAttribute(14, 0);
  for (int menu = 1; menu <= kBarMenuCount; ++menu) {
    DrawMainScreen(ctx);
    DrawMenuBar(ctx, {menu, 1}, false);
    const TextScreen& s = console.Screen();
    // Menu 1 gives columns 5 .. 34 and menu 4 gives 41 .. 70; menu 5 starts at 53 and would reach
    // 82, so it is cut to 79.
    const int first = 12 * menu - 7, last = std::min(first + 29, 79);
    for (int c = first; c <= last; ++c) {
      EXPECT_EQ(s.At(3, c).attr, highlight) << "menu " << menu << " column " << c;
      // A menu with a single item, such as EXIT, has no second item on row 4 to compare.
      if (ItemCount(menu) > 1) {
        EXPECT_EQ(s.At(4, c).attr, text) << "menu " << menu << " column " << c;
      }
    }
    EXPECT_NE(s.At(3, last + 1).attr, highlight) << "menu " << menu;
    EXPECT_EQ(s.At(3, 80).ch, 179) << "menu " << menu;  // the frame is kept
  }
}

}  // namespace
}  // namespace vt
