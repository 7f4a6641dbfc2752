// The table of the dialogue's steps: where Esc leads from every menu.
#include "builder/dialogue_steps.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(BuilderDialogueSteps, EscFromEveryMenuBacksUpOneMenu) {
  struct Case {
    int menu, back;
  } const cases[] = {
      {kClassMenu, kLeaveDialogue},
      {kVariableMenu, kClassMenu},
      {kObjectMenu, kVariableMenu},
      {kExitPart1Menu, kVariableMenu},
      {kExitPart2Menu, kExitPart1Menu},
      {kCalculationMenu, kObjectMenu},
      {kMovingAverageMenu, kCalculationMenu},
      {kDividendMenu, kVariableMenu},
      {kHiLoMenu, kCalculationMenu},
      {kEarningsMenu, kVariableMenu},
      {kIndicatorMenu, kObjectMenu},
      {kStabilityMenu, kCalculationMenu},
      {kTrailingStopMenu, kExitPart1Menu},
      {kTrendMenu, kCalculationMenu},
      {kLagMenu, kHiLoDetailsMenu},  // the menu whose item completed the leaf
      {kSuperNormalMenu, kLagMenu},
      {kPercentChangeMenu, kTrendMenu},
      {kMovingAverageDetailsMenu, kMovingAverageMenu},
      {kHiLoDetailsMenu, kHiLoMenu},
      {kActualValueMenu, kCalculationMenu},
  };
  RuleDraft draft;
  draft.fromMenu = kHiLoDetailsMenu;
  Rule price;
  price.variable = ToStored(DataVariable::kPrice);
  for (const Case& c : cases) {
    const DialogueStep& step = StepOf(c.menu);
    EXPECT_EQ(step.menu, c.menu);
    EXPECT_EQ(step.backUp(draft, price), c.back) << "menu " << c.menu;
  }
  // The dividend paid had no object menu: Esc on the calculation menu goes to the variables.
  Rule dividend;
  dividend.variable = ToStored(DataVariable::kDividendPaid);
  EXPECT_EQ(StepOf(kCalculationMenu).backUp(draft, dividend), kVariableMenu);
}

}  // namespace
}  // namespace vt
