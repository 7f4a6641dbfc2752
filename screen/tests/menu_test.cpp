// The menu engine: definition lists, drawing, the key loop and the quick tour.
#include <unistd.h>

#include "screen/menu_definitions.h"
#include "screen/menu_engine.h"
#include "screen/tests/screen_fixture.h"

namespace vt {
namespace {

using testing::ScreenTest;

// Three menus as a report-like program defines them: two tour pairs, then per menu three
// header lines and item, colour pairs.
constexpr const char* kTestMenus[] = {
    " 1,3, 3,2",
    " MAIN MENU, Select One, F1=Help,"
    " First,0, Second,0, Third,12, Fourth,0, Fifth,0",
    " TEN ITEMS,,Keys,"
    " I1,0,I2,0,I3,0,I4,0,I5,0,I6,0,I7,0,I8,0,I9,0,I10,0",
    " SUB MENU, Select, Keys,"
    " One,0, Two,0, Three,0, Four,0, Five,0",
};

class ScreenMenu : public ScreenTest {
 protected:
  void SetUp() override {
    ctx_.programTitle = "REPORTS";
    const Status loaded = LoadMenuDefinitions(
        ctx_, SplitDefinitionList({kTestMenus[0], kTestMenus[1], kTestMenus[2], kTestMenus[3]}), 2,
        {{1, 5}, {2, 10}, {3, 5}}, true);
    ASSERT_TRUE(loaded) << loaded.message();
  }
  int Choose(int menu, std::string_view keys) {
    Keys(keys);
    ctx_.currentMenu = menu;
    ctx_.highlightedItem = 1;
    DrawScreenFrame(ctx_);
    DrawMenu(ctx_);
    return MenuSelect(ctx_);
  }
};

TEST_F(ScreenMenu, DefinitionListValues) {
  EXPECT_EQ(SplitDefinitionList(" a, b ,,c "), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(ctx_.tourMenu[1], 1);
  EXPECT_EQ(ctx_.tourItem[1], 3);
  EXPECT_EQ(ctx_.tourMenu[2], 3);
  EXPECT_EQ(ctx_.tourMenu[3], 0);  // past the script
  EXPECT_EQ(ctx_.menuHeaderText[1][2], "Select One");
  EXPECT_EQ(ctx_.menuHeaderText[2][2], "");
  EXPECT_EQ(ctx_.menuItemText[2][10], "I10");
  EXPECT_EQ(ctx_.menuItemCount[3], 5);
  EXPECT_EQ(ctx_.menuItemColour[1][1], ctx_.config.textFg);  // 0 is the default colour
  EXPECT_EQ(ctx_.menuItemColour[1][3], 12);
}

TEST_F(ScreenMenu, DefinitionListFaultsAreReported) {
  ScreenContext other(console_);
  Status s = LoadMenuDefinitions(other, SplitDefinitionList("1,1, A,0, B"), 1, {{1, 2}}, false);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("menu 1 item 2"), std::string::npos) << s.message();
  s = LoadMenuDefinitions(other, SplitDefinitionList("1,x"), 1, {}, false);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("value 2"), std::string::npos) << s.message();
}

TEST_F(ScreenMenu, DrawsTheStandardScreen) {
  ctx_.currentMenu = 1;
  ctx_.highlightedItem = 2;
  DrawScreenFrame(ctx_);
  DrawMenu(ctx_);
  EXPECT_NE(Row(1).find(" REPORTS "), std::string::npos);
  EXPECT_NE(Row(3).find(" MAIN MENU "), std::string::npos);
  EXPECT_NE(Row(6).find(" Select One "), std::string::npos);
  EXPECT_EQ(Trimmed(25), "F1=Help");
  EXPECT_EQ(Trimmed(24), "Type choice or select with ↑↓ - then ENTER");
  EXPECT_EQ(Cells(8, 17, 28), " 1) First   ");
  EXPECT_EQ(Cells(9, 17, 26), " 2) Second");
  const ConfigRecord& c = ctx_.config;
  EXPECT_EQ(At(8, 17).attr, Attr(c.textFg, c.textBg));
  EXPECT_EQ(At(9, 17).attr, Attr(c.highlightFg, c.highlightBg));
  EXPECT_EQ(At(9, 60).attr, Attr(c.highlightFg, c.highlightBg));  // 40 characters of text
  EXPECT_EQ(At(10, 17).attr, Attr(12, c.textBg));                 // the item's own colour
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
    EXPECT_EQ(ctx_.highlightedItem, c.highlighted) << c.keys;
    EXPECT_EQ(ctx_.currentMenu, c.menuAfter) << c.keys;
    EXPECT_EQ(console_.KeysLeft(), 0u) << c.keys;
  }
}

TEST_F(ScreenMenu, F10AsksAreYouSure) {
  RecordScreens();
  EXPECT_EQ(Choose(3, "{F10}n{Esc}"), 99);
  EXPECT_TRUE(Seen("Are You Sure?"));
  EXPECT_TRUE(Seen("Hit Y if ok or any other key to cancel."));
}

TEST_F(ScreenMenu, HelpAndReviewRedrawTheMenu) {
  testing::TemporaryDirectory dir;
  ctx_.helpFilePath = dir.File("test.hlp");
  testing::WriteTextFile(ctx_.helpFilePath, ":1\nHelp for menu one\n:3\nother\n");
  RecordScreens();
  EXPECT_EQ(Choose(1, "{F1}x{Down}{Enter}"), 2);
  EXPECT_TRUE(Seen("Help for menu one"));
  EXPECT_NE(Row(3).find(" MAIN MENU "), std::string::npos);  // the frame is drawn again
  EXPECT_EQ(Cells(9, 17, 26), " 2) Second");
}

TEST_F(ScreenMenu, BuilderRuleLineAndGreyExitItem) {
  ctx_.builderActive = true;
  ctx_.currentRuleNumber = 3;
  ctx_.ruleClassWord = "SELL";
  ctx_.currentRuleClass = 1;
  ctx_.currentMenu = 2;
  ctx_.highlightedItem = 6;
  DrawScreenFrame(ctx_);
  DrawMenu(ctx_);
  EXPECT_NE(Row(2).find(" SELL RULE # 3 "), std::string::npos);
  EXPECT_EQ(At(6 + 7, 17).attr, Attr(8, ctx_.config.textBg));
}

TEST_F(ScreenMenu, BackTesterFooter) {
  ctx_.menuFooterShown = true;
  ctx_.currentMenu = 1;
  DrawMenu(ctx_);
  EXPECT_NE(Row(24).find("Select with ↑↓ - Then ENTER"), std::string::npos);
  EXPECT_EQ(Trimmed(25), "F1=Help  │  Esc=Back Up");
}

TEST_F(ScreenMenu, QuickTourChoosesFromTheScript) {
  ctx_.programArgument = "D";
  ctx_.tourStep = 1;
  ctx_.reportActive = true;
  RecordScreens();
  EXPECT_EQ(Choose(1, "x"), 3);  // one key to advance, then the scripted item
  EXPECT_EQ(ctx_.tourStep, 2);
  EXPECT_EQ(ctx_.currentMenu, 3);  // the menu of the next step
  EXPECT_EQ(console_.KeysLeft(), 0u);
  EXPECT_TRUE(Seen("QUICK TOUR - PRESS ANY KEY TO MOVE TO NEXT SELECTION OR F10 TO JUMP AHEAD"));
  EXPECT_TRUE(Seen("3 example reports will be shown in the tour."));
  EXPECT_TRUE(At(25, 5).Blink());
  EXPECT_FALSE(At(25, 15).Blink());
  EXPECT_EQ(Cells(10, 17, 25), " 3) Third");
  EXPECT_EQ(At(10, 17).attr, Attr(ctx_.config.highlightFg, ctx_.config.highlightBg));
}

TEST_F(ScreenMenu, F10InTheTourEndsTheProgram) {
  ctx_.programArgument = "D";
  ctx_.tourStep = 1;
  try {
    Choose(1, "{F10}");
    FAIL() << "the tour went on";
  } catch (const EndProgram& end) {
    EXPECT_EQ(end.status, 0);
  }
}

}  // namespace
}  // namespace vt
