// The menu engine: definition lists, drawing, the key loop and the quick tour.
#include <unistd.h>

#include "screen/menu_engine.h"
#include "screen/tests/screen_fixture.h"
#include "screen/zones.h"

namespace vt {
namespace {

using testing::ScreenTest;

// Three menus as a report-like program defines them, and a tour script of two steps.
KeyTable TestKeys() {
  return {{{key::kF1, "F1=Help", MenuKeyAction::kHelp},
           {key::kF7, "", MenuKeyAction::kReview},
           {key::kEsc, "", MenuKeyAction::kBack},
           {key::kF10, "", MenuKeyAction::kConfirmFirstMenu}}};
}

const Menu kMainMenu = {
    .number = 1,
    .title = "MAIN MENU",
    .subtitle = "Select One",
    .items = {{"First"}, {"Second"}, {"Third", 12}, {"Fourth"}, {"Fifth"}},
    .keys = {{{key::kF1, "F1=Help", MenuKeyAction::kHelp},
              {key::kF7, "", MenuKeyAction::kReview},
              {key::kEsc, "", MenuKeyAction::kBack},
              {key::kF10, "", MenuKeyAction::kBack}}},
};
const Menu kTenItems = {
    .number = 2,
    .title = "TEN ITEMS",
    .items = {{"I1"}, {"I2"}, {"I3"}, {"I4"}, {"I5"}, {"I6"}, {"I7"}, {"I8"}, {"I9"}, {"I10"}},
    .keys = TestKeys(),
};
const Menu kSubMenu = {
    .number = 3,
    .title = "SUB MENU",
    .subtitle = "Select",
    .items = {{"One"}, {"Two"}, {"Three"}, {"Four"}, {"Five"}},
    .keys = TestKeys(),
};
const Menu* const kMenus[] = {nullptr, &kMainMenu, &kTenItems, &kSubMenu};

class ScreenMenu : public ScreenTest {
 protected:
  void SetUp() override {
    ctx_.programTitle = "REPORTS";
    ctx_.tour.script = {{1, 3}, {3, 2}};
  }
  const Menu& MenuNumber(int menu) { return *kMenus[menu]; }
  // The choice as the menu's result code: the item, 0 for nothing or a confirmed F10 (which
  // also makes menu 1 the current menu), 99 for Esc.
  int Choose(int menu, std::string_view keys) {
    Keys(keys);
    highlighted_ = 1;
    menuAfter_ = menu;
    const MenuChoice choice = ShowMenu(ctx_, program_, MenuNumber(menu), highlighted_);
    if (ctx_.QuickTour()) menuAfter_ = ctx_.tour.NextMenu();
    switch (choice.kind) {
      case MenuChoice::Kind::kItem:
        return choice.item;
      case MenuChoice::Kind::kNothing:
        return 0;
      case MenuChoice::Kind::kBack:
        return 99;
      case MenuChoice::Kind::kFirstMenu:
        menuAfter_ = 1;
        return 0;
    }
    return -1;
  }
  MenuProgram program_;
  int highlighted_ = 1;
  int menuAfter_ = 1;
};

TEST_F(ScreenMenu, MenuTablesAndKeyLines) {
  EXPECT_EQ(ctx_.tour.MenuOfStep(1), 1);
  EXPECT_EQ(ctx_.tour.ItemOfStep(1), 3);
  EXPECT_EQ(ctx_.tour.MenuOfStep(2), 3);
  EXPECT_EQ(ctx_.tour.MenuOfStep(3), 0);  // past the script
  EXPECT_EQ(kTenItems.items[9].text, "I10");
  EXPECT_EQ(kSubMenu.ItemCount(), 5);
  // Only the labelled keys are shown, in table order.
  EXPECT_EQ(TestKeys().Line(), "F1=Help");
  const KeyTable bar = {{{key::kF1, "F1=Help", MenuKeyAction::kHelp},
                         {key::kF10, "", MenuKeyAction::kBack},
                         {key::kEsc, "Esc=Back Up", MenuKeyAction::kBack}},
                        kWideKeySeparator};
  EXPECT_EQ(Cp437ToUtf8(bar.Line()), "F1=Help  │  Esc=Back Up");
  EXPECT_EQ(bar.Find(key::kF10)->action, MenuKeyAction::kBack);
  EXPECT_EQ(bar.Find(key::kF7), nullptr);
}

TEST_F(ScreenMenu, DrawsTheStandardScreen) {
  int highlighted = 2;
  DrawScreenFrame(ctx_, program_, kMainMenu);
  DrawMenu(ctx_, program_, kMainMenu, highlighted);
  EXPECT_NE(Row(1).find(" REPORTS "), std::string::npos);
  EXPECT_NE(Row(3).find(" MAIN MENU "), std::string::npos);
  EXPECT_NE(Row(6).find(" Select One "), std::string::npos);
  EXPECT_EQ(Trimmed(25), "F1=Help");
  EXPECT_EQ(Trimmed(24), "Type choice or select with ↑↓ - then ENTER");
  EXPECT_EQ(Cells(8, 17, 28), " 1) First   ");
  EXPECT_EQ(Cells(9, 17, 26), " 2) Second");
  const ScreenConfig& c = ctx_.config;
  EXPECT_EQ(At(8, 17).attr, Attr(c.textFg, c.textBg));
  EXPECT_EQ(At(9, 17).attr, Attr(c.highlightFg, c.highlightBg));
  EXPECT_EQ(At(9, 60).attr, Attr(c.highlightFg, c.highlightBg));  // 40 characters of text
  EXPECT_EQ(At(10, 17).attr, Attr(12, c.textBg));                 // the item's own colour
  EXPECT_EQ(Golden("menu"), "");
}

TEST_F(ScreenMenu, KeysOnMenus) {
  struct Case {
    int menu;
    const char* keys;
    int choice;
    int highlighted;  // highlightedItem afterwards
    int menuAfter;
  };
  const Case cases[] = {
      {1, "3", 3, 3, 1},  // a digit selects at once
      {1, "7", 0, 1, 1},  // no item 7
      {1, "{Down}{Enter}", 2, 2, 1},
      {1, "{Down*5}{Enter}", 1, 1, 1},  // Down on item 5 wraps to item 1
      {1, "{Up}{Enter}", 5, 5, 1},
      {1, "P{Enter}", 2, 2, 1},  // capital P acts as Down
      {1, "{Esc}", 99, 1, 1},
      {1, "{F10}", 99, 1, 1},  // F10 on menu 1 backs up without a question
      {3, "{Esc}", 99, 1, 3},
      {3, "{F10}y", 0, 1, 1},        // confirmed: back to menu 1
      {3, "{F10}n{Esc}", 99, 1, 3},  // not confirmed: the menu stays
      {3, "Dy", 0, 1, 1},            // capital D acts as F10
      {2, "0", 10, 10, 2},           // with ten items 0 selects item 10
      {2, "1", 1, 1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Choose(c.menu, c.keys), c.choice) << "menu " << c.menu << " keys " << c.keys;
    EXPECT_EQ(highlighted_, c.highlighted) << c.keys;
    EXPECT_EQ(menuAfter_, c.menuAfter) << c.keys;
    EXPECT_EQ(console_.KeysLeft(), 0u) << c.keys;
  }
}

TEST_F(ScreenMenu, F10AsksAreYouSure) {
  RecordScreens();
  EXPECT_EQ(Choose(3, "{F10}n{Esc}"), 99);
  EXPECT_EQ(GoldenAtWait(2, "menu_are_you_sure"), "");
  EXPECT_TRUE(Seen("Are You Sure?"));
  EXPECT_TRUE(Seen("Hit Y if ok or any other key to cancel."));
}

TEST_F(ScreenMenu, HelpAndReviewRedrawTheMenu) {
  testing::TemporaryDirectory dir;
  program_.helpFile = dir.File("test.hlp");
  testing::WriteTextFile(program_.helpFile, ":1\nHelp for menu one\n:3\nother\n");
  RecordScreens();
  EXPECT_EQ(Choose(1, "{F1}x{Down}{Enter}"), 2);
  EXPECT_TRUE(Seen("Help for menu one"));
  EXPECT_NE(Row(3).find(" MAIN MENU "), std::string::npos);  // the frame is drawn again
  EXPECT_EQ(Cells(9, 17, 26), " 2) Second");
}

TEST_F(ScreenMenu, ContextLineAndDimmedItem) {
  Menu menu = kTenItems;
  menu.contextLine = "SELL RULE # 3";
  menu.items[5].dimmed = true;
  int highlighted = 6;
  DrawScreenFrame(ctx_, program_, menu);
  DrawMenu(ctx_, program_, menu, highlighted);
  EXPECT_NE(Row(2).find(" SELL RULE # 3 "), std::string::npos);
  EXPECT_EQ(At(6 + 7, 17).attr, Attr(8, ctx_.config.textBg));
  EXPECT_EQ(Golden("menu_context_line_dimmed_item"), "");
}

TEST_F(ScreenMenu, BackTesterFooter) {
  program_.footer = true;
  Menu menu = kMainMenu;
  menu.keys = {{{key::kF1, "F1=Help", MenuKeyAction::kHelp},
                {key::kEsc, "Esc=Back Up", MenuKeyAction::kBack}},
               kWideKeySeparator};
  int highlighted = 1;
  DrawMenu(ctx_, program_, menu, highlighted);
  EXPECT_NE(Row(24).find("Select with ↑↓ - Then ENTER"), std::string::npos);
  EXPECT_EQ(Trimmed(25), "F1=Help  │  Esc=Back Up");
  EXPECT_EQ(Golden("menu_footer"), "");
}

TEST_F(ScreenMenu, QuickTourChoosesFromTheScript) {
  ctx_.tour.active = true;
  ctx_.tour.step = 1;
  // The program's introduction, shown on the first step.
  program_.tourNarration = [](ScreenContext& ctx, const Menu&) {
    if (ctx.tour.step != 1) return;
    ShowMessageBox(ctx, "While the bottom-line results of the system were shown during testing,",
                   "the REPORTS module allows quantitative breakdown of the results by year,",
                   "industry group, stock, etc.  3 example reports will be shown in the tour.");
  };
  RecordScreens();
  EXPECT_EQ(Choose(1, "x"), 3);  // one key to advance, then the scripted item
  EXPECT_EQ(ctx_.tour.step, 2);
  EXPECT_EQ(menuAfter_, 3);  // the menu of the next step
  EXPECT_EQ(console_.KeysLeft(), 0u);
  EXPECT_TRUE(Seen("QUICK TOUR - PRESS ANY KEY TO MOVE TO NEXT SELECTION OR F10 TO JUMP AHEAD"));
  EXPECT_TRUE(Seen("3 example reports will be shown in the tour."));
  EXPECT_TRUE(At(25, 5).Blink());
  EXPECT_FALSE(At(25, 15).Blink());
  EXPECT_EQ(Cells(10, 17, 25), " 3) Third");
  EXPECT_EQ(At(10, 17).attr, Attr(ctx_.config.highlightFg, ctx_.config.highlightBg));
  EXPECT_EQ(GoldenAtWait(1, "menu_tour"), "");  // the tour's wait on the drawn menu
}

TEST_F(ScreenMenu, F10InTheTourEndsTheProgram) {
  ctx_.tour.active = true;
  ctx_.tour.step = 1;
  try {
    Choose(1, "{F10}");
    FAIL() << "the tour went on";
  } catch (const EndProgram& end) {
    EXPECT_EQ(end.status, 0);
  }
}

}  // namespace
}  // namespace vt
