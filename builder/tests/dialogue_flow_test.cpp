// How the dialogue moves: backing up, abandoning, the class limit, leaving with the save
// question, and the markers of a rule whose leaf was changed on the way.
#include <gtest/gtest.h>

#include "builder/tests/builder_fixture.h"

namespace vt {
namespace {

using BuilderDialogueFlow = BuilderFixture;

const char kSellTimeLimit[] =
    "264"
    "1{Enter}"
    "11{Enter}";  // a Sell time limit of 1 week

TEST_F(BuilderDialogueFlow, BackingUpFromSuperKeepsTheKindAndALeafChangeDerivesItAnew) {
  // 16 → Esc → 15, then a lag: still kind 72.
  BuilderRun run = Run("",
                       "1"
                       "11113"
                       "2D39{Enter}"
                       "1{Esc}"
                       "22{Enter}"
                       "1{Enter}"
                       "5A{Enter}");
  ASSERT_TRUE(run.status.ok());
  ASSERT_EQ(Rules().size(), 1u);
  EXPECT_EQ(Rules()[0].kind, 72);
  EXPECT_EQ(Rules()[0].lag, 2);
  EXPECT_EQ(Rules()[0].text.Trimmed(),
            "(Lagged 2 weeks) Current PRICE of STOCK crosses DOWN thru its 39 week moving avg");

  // 15 → Esc → menu 7, where another item makes a kind-73 rule.
  std::filesystem::remove(Path(kCatalogueFile));
  std::filesystem::remove(Path(kRuleFile));
  run = Run("",
            "1"
            "11113"
            "2D39{Enter}"
            "{Esc}"
            "34{Enter}9{Enter}U"
            "11{Enter}"
            "5B{Enter}");
  ASSERT_TRUE(run.status.ok());
  ASSERT_EQ(Rules().size(), 1u);
  EXPECT_EQ(Rules()[0].kind, 73);
  EXPECT_EQ(Rules()[0].length, 4);
  EXPECT_EQ(Rules()[0].length2, 9);
  EXPECT_EQ(Systems()[0].averageCount, 1);
}

TEST_F(BuilderDialogueFlow, EscAtAPromptAbandonsTheLeafAndTheMenuStays) {
  // Esc at the length prompt of leaf 72: menu 7 again, then leaf 73 is completed.
  const BuilderRun run = Run("",
                             "1"
                             "11113"
                             "2U{Esc}"
                             "32{Enter}3{Enter}D"
                             "11{Enter}"
                             "5C{Enter}");
  ASSERT_TRUE(run.status.ok());
  ASSERT_EQ(Rules().size(), 1u);
  EXPECT_EQ(Rules()[0].kind, 73);
  EXPECT_EQ(Rules()[0].sense, 2);
}

TEST_F(BuilderDialogueFlow, F10AtAcceptanceDropsTheRuleAndTheNextOneTakesItsPlace) {
  const BuilderRun run =
      Run("", std::string("1") + "2641{Enter}11{F10}" + kSellTimeLimit + "5D{Enter}");
  ASSERT_TRUE(run.status.ok());
  ASSERT_EQ(Rules().size(), 1u);
  EXPECT_EQ(Systems()[0].ruleCount[2], 1);
}

TEST_F(BuilderDialogueFlow, F10OnARuleMenuAsksAndYAbandonsTheRule) {
  // F10 on menu 3, a key other than Y keeps the menu; F10 again and Y goes to menu 1.
  const BuilderRun run =
      Run("", std::string("1") + "11{F10}x{F10}Y" + kSellTimeLimit + "5E{Enter}", true);
  ASSERT_TRUE(run.status.ok());
  EXPECT_TRUE(run.Shown("Are You Sure?"));
  ASSERT_EQ(Rules().size(), 1u);
  EXPECT_EQ(Systems()[0].ruleCount[1], 0);
  EXPECT_EQ(Systems()[0].ruleCount[2], 1);
}

TEST_F(BuilderDialogueFlow, TheLagMenuSpeaksInThePeriodOfEachRule) {
  // A quarterly earnings rule, then a weekly price rule: each lag menu in its own period.
  const BuilderRun run = Run("",
                             "1"
                             "132141"
                             "5{Enter}"
                             "11{Enter}"
                             "11141"
                             "5{Enter}"
                             "11{Enter}"
                             "5Q{Enter}",
                             true);
  ASSERT_TRUE(run.status.ok());
  ASSERT_EQ(Rules().size(), 2u);
  const std::string quarterly = ScreenShowing(run, "LAGGING OF RULE", 1);
  const std::string weekly = ScreenShowing(run, "LAGGING OF RULE", 2);
  ASSERT_FALSE(weekly.empty());
  EXPECT_NE(quarterly.find("Choose to apply rule to current or earlier quarter"),
            std::string::npos);
  EXPECT_NE(quarterly.find("Lag rule - apply to earlier quarter"), std::string::npos);
  EXPECT_NE(weekly.find("Choose to apply rule to current or earlier week"), std::string::npos);
  EXPECT_NE(weekly.find("Apply rule to week being tested"), std::string::npos);
  EXPECT_EQ(weekly.find("quarter"), std::string::npos);
}

TEST_F(BuilderDialogueFlow, ExitRuleDoesNothingInABuyRule) {
  // 6 on menu 2 of a Buy rule stays on menu 2; 1 then builds a price rule.
  const BuilderRun run = Run("",
                             "1"
                             "16"
                             "1113"
                             "2U10{Enter}"
                             "11{Enter}"
                             "5F{Enter}");
  ASSERT_TRUE(run.status.ok());
  ASSERT_EQ(Rules().size(), 1u);
  EXPECT_EQ(Rules()[0].kind, 72);
}

TEST_F(BuilderDialogueFlow, TheTenthRuleOfAClassCanBeBuiltTheEleventhCannot) {
  std::string keys = "1";
  for (int i = 0; i < 10; ++i) keys += kSellTimeLimit;
  keys += "2x";  // the eleventh: the notice, any key, menu 1 stays
  keys += "5G{Enter}";
  const BuilderRun run = Run("", keys, true);
  ASSERT_TRUE(run.status.ok());
  EXPECT_TRUE(run.Shown("Sorry, you have reached the limit of 10 rules of this type."));
  EXPECT_EQ(Systems()[0].ruleCount[2], 10);
  EXPECT_EQ(Rules().size(), 10u);
}

TEST_F(BuilderDialogueFlow, AMarkerOfAnAbandonedLeafIsNotKept) {
  // Menu 19 item 1 (previous HI), Esc at its letter prompt, then item 2 (previous LO).
  const BuilderRun run = Run("",
                             "1"
                             "211"
                             "22"
                             "1{Esc}"
                             "2M5{Enter}A10{Enter}"
                             "11{Enter}"
                             "5H{Enter}");
  ASSERT_TRUE(run.status.ok());
  ASSERT_EQ(Rules().size(), 1u);
  const auto rules = Rules();
  const Rule& r = rules[0];
  EXPECT_EQ(r.kind, 192);
  EXPECT_EQ(r.highSlot, 0);
  EXPECT_EQ(r.lowSlot, 1);
  EXPECT_EQ(r.highLow, 2);
  EXPECT_EQ(Systems()[0].highWindowCount, 0);
  EXPECT_EQ(Systems()[0].lowWindowCount, 1);
}

TEST_F(BuilderDialogueFlow, AnAbandonedHighLowLeafLeavesTheClosingPrice) {
  // Leaf 91 turns the price into the week's high; Esc at its number prompt, back to menu 6,
  // and a moving-average rule must still be on the closing price (variable 4).
  const BuilderRun run = Run("",
                             "1"
                             "111"
                             "21H{Esc}"
                             "{Esc}"
                             "13"
                             "2U10{Enter}"
                             "11{Enter}"
                             "5I{Enter}");
  ASSERT_TRUE(run.status.ok());
  ASSERT_EQ(Rules().size(), 1u);
  EXPECT_EQ(Rules()[0].kind, 72);
  EXPECT_EQ(Rules()[0].variable, 4);
}

TEST_F(BuilderDialogueFlow, SecondMovingAverageRuleGetsTheSecondMarker) {
  const BuilderRun run = Run("",
                             "1"
                             "11113"
                             "2U10{Enter}11{Enter}"
                             "21113"
                             "2D20{Enter}12{Enter}"
                             "5J{Enter}",
                             true);
  ASSERT_TRUE(run.status.ok());
  // The super rule's acceptance prompt takes row 24 alone instead of running into row 25.
  EXPECT_TRUE(run.Shown("\nHit Enter to Accept or F10 to redo "));
  EXPECT_FALSE(run.Shown("F10 to r|"));
  ASSERT_EQ(Rules().size(), 2u);
  EXPECT_EQ(Rules()[0].averageSlot, 1);
  EXPECT_EQ(Rules()[1].averageSlot, 2);
  EXPECT_EQ(Rules()[1].isSuper, -1);
  EXPECT_EQ(Systems()[0].averageCount, 2);
}

TEST_F(BuilderDialogueFlow, LeavingWithRulesAsksToSave) {
  // Esc on menu 1, Y, then n: nothing is written and the CREATE menu follows (Esc ends).
  BuilderRun run = Run("", std::string("1") + kSellTimeLimit + "{Esc}Yn{Esc}", true);
  ASSERT_TRUE(run.status.ok());
  EXPECT_TRUE(run.Shown("Would you like to save this system? (Y)"));
  EXPECT_TRUE(Systems().empty());
  EXPECT_TRUE(Rules().empty());

  // Any other key saves (with the title prompt of a new system).
  run = Run("", std::string("1") + kSellTimeLimit + "{Esc}Yx" + "Kept{Enter}");
  ASSERT_TRUE(run.status.ok());
  ASSERT_EQ(Systems().size(), 1u);
  EXPECT_EQ(Systems()[0].title.Trimmed(), "Kept");
}

TEST_F(BuilderDialogueFlow, LeavingAnEmptySystemReturnsToCreateWithoutAQuestion) {
  const BuilderRun run = Run("", "1{Esc}Y{Esc}");
  ASSERT_TRUE(run.status.ok());
  EXPECT_FALSE(run.endedByEndProgram);
  EXPECT_TRUE(Systems().empty());
}

TEST_F(BuilderDialogueFlow, AnEmptySystemCanBeSavedThroughFinished) {
  const BuilderRun run = Run("", "15Empty{Enter}");
  ASSERT_TRUE(run.status.ok());
  ASSERT_EQ(Systems().size(), 1u);
  EXPECT_EQ(Systems()[0].TotalRules(), 0);
  EXPECT_TRUE(Rules().empty());
}

TEST_F(BuilderDialogueFlow, BoundsAreEnforcedByThePrompt) {
  // A crossover length of 1 is too low (at least 2), 1000 too high; 2 is taken.
  const BuilderRun run = Run("",
                             "1"
                             "11113"
                             "2U1{Enter}1000{Enter}2{Enter}"
                             "11{Enter}"
                             "5K{Enter}",
                             true);
  ASSERT_TRUE(run.status.ok());
  EXPECT_TRUE(run.Shown("Value too low. Please try again"));
  EXPECT_TRUE(run.Shown("Value too high. Please try again."));
  ASSERT_EQ(Rules().size(), 1u);
  EXPECT_EQ(Rules()[0].length, 2);
}

TEST_F(BuilderDialogueFlow, ConstructionWindowAndRuleLineAreShown) {
  const BuilderRun run = Run("",
                             "1"
                             "1122"
                             "13"
                             "2D39{Enter}"
                             "11{Enter}"
                             "5L{Enter}",
                             true);
  ASSERT_TRUE(run.status.ok());
  EXPECT_TRUE(run.Shown("RULE CONSTRUCTION WINDOW"));
  EXPECT_TRUE(run.Shown("BUY RULE # 1"));
  EXPECT_TRUE(run.Shown("Current PRICE of STOCK/SP500 crosses ___ thru its __ week moving avg"));
  // The acceptance prompt follows the status line on row 24 instead of overwriting it.
  EXPECT_TRUE(
      run.Shown("Normal Rule: cannot trigger action alone - Hit Enter to Accept or F10 "
                "to redo"));
  EXPECT_TRUE(run.Shown("Apply rule to week being tested"));
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST_F(BuilderDialogueFlow, F7OnTheCreateMenuReviewsTheEmptySystemInMemory) {
  const BuilderRun run = Run("", "{F7}{Esc}{Esc}", true);
  ASSERT_TRUE(run.status.ok());
  EXPECT_TRUE(run.Shown("* denotes SUPER RULE: able to trigger by itself."));
  EXPECT_FALSE(run.Shown("does not exist"));
}

}  // namespace
}  // namespace vt
