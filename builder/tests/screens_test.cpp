// The main screens of rulebild as golden screens (text and colours): the CREATE and dialogue
// menus, prompts, the construction window, the review and help, saving, the catalogue and the
// rule-modification screen, the tour's boxes.
#include <gtest/gtest.h>

#include "builder/tests/builder_fixture.h"

namespace vt {
namespace {

using BuilderScreens = BuilderFixture;

// A Buy rule (actual value) and a Sell super rule (crossover) built, reviewed and saved.
TEST_F(BuilderScreens, BuildingAndSavingASystem) {
  // The adjacent literals join into one script, so the line breaks only group the keys. The x
  // after {F1} and after {F7} is the key that dismisses the page just opened.
  const BuilderRun run = Run("",
                             "1{F1}x1{Up}11"
                             "4120{Enter}11{Enter}{F7}x"
                             "2111"
                             "32u39{Enter}12{Enter}5Golden{Enter}",
                             true);
  // ASSERT leaves the test here, so a failed run reports its own message instead of a row of
  // golden mismatches.
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  struct Shown {
    const char* text;  // on the screen
    // Counted from 1 among the screens that contain the text, because the same words can be up at
    // several key waits.
    int nth;
    const char* golden;
  };
  // "Hit Enter to Accept" is listed twice: its first screen belongs to the normal Buy rule, its
  // second to the super Sell rule.
  const Shown screens[] = {
      {"Choose Method of Creating System", 1, "create_menu"},
      {"Choose Type of Rule To Add", 1, "class_menu"},
      {"Any Key to continue", 1, "help_on_the_class_menu"},
      {"BUY RULE # 1", 2, "variable_menu_exit_item_dimmed"},  // after Up: item 6
      {"SELECT GROUP OF STOCKS", 1, "object_menu"},
      {"Enter target value of PRICE:", 1, "number_prompt"},
      {"LAGGING OF RULE", 1, "lag_menu"},
      {"SUPER/NORMAL STATUS", 1, "super_normal_menu"},
      {"Hit Enter to Accept or F10 to redo", 1, "accept_normal_rule"},
      {"BUY RULES", 1, "review_in_memory"},
      {"crosses Up or Down thru its moving average", 1, "letter_prompt"},
      {"Hit Enter to Accept or F10 to redo", 2, "accept_super_rule"},
      {"Enter New Title for System", 1, "save_title"},
  };
  for (const Shown& s : screens) {
    // An empty result means the screen matches. EXPECT keeps the loop going, so one run names
    // every golden that differs.
    EXPECT_EQ(CheckBuilderGolden(ScreenShowing(run, s.text, s.nth), s.golden), "") << s.golden;
  }
  // The save ends the key script, so this screen is taken from the state in which the run finished
  // rather than looked up by its text.
  EXPECT_EQ(CheckBuilderGolden(run.finalGolden, "system_saved"), "");
}

TEST_F(BuilderScreens, CatalogueAndRuleModification) {
  // The counts agree with the records: 2 + 1 for System A and 1 + 1 for System B make five rules,
  // stored system by system with buys before sells.
  WriteFiles({MakeSystem("System A", 2, 1), MakeSystem("System B", 1, 1)},
             {MakeStoredRule("A buy 1"), MakeStoredRule("A buy 2"), MakeStoredRule("A sell 1"),
              MakeStoredRule("B buy 1"), MakeStoredRule("B sell 1")});
  const BuilderRun modify = Run("M", "{Down}{Enter}{Down}{Esc}{Esc}", true);
  ASSERT_TRUE(modify.status.ok()) << modify.status.message();
  EXPECT_EQ(CheckBuilderGolden(ScreenShowing(modify, "Select System to Modify"), "catalogue"), "");
  // The first match is the screen as Enter opened it; the second is the one after the second
  // {Down}.
  EXPECT_EQ(CheckBuilderGolden(ScreenShowing(modify, "F5=SUPER/Normal", 2), "rule_modification"),
            "");
  const BuilderRun copy = Run("", "2{Enter}x{Esc}{Esc}", true);
  ASSERT_TRUE(copy.status.ok()) << copy.status.message();
  EXPECT_EQ(CheckBuilderGolden(ScreenShowing(copy, "This system will be copied"), "copy_confirm"),
            "");
}

TEST_F(BuilderScreens, TourBoxes) {
  // The same key is supplied 400 times, so the script need not follow the tour's waits one by one.
  const BuilderRun run = Run("D", std::string(400, 'x'), true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  EXPECT_EQ(CheckBuilderGolden(ScreenShowing(run, "You are about to observe"), "tour_introduction"),
            "");
  EXPECT_EQ(CheckBuilderGolden(ScreenShowing(run, "You are about to build a RULE"), "tour_rule"),
            "");
  EXPECT_EQ(CheckBuilderGolden(ScreenShowing(run, "You have just witnessed"), "tour_end"), "");
}

}  // namespace
}  // namespace vt
