#include "builder/dialogue_steps.h"

#include <array>

#include "text/number_text.h"

namespace vt {

namespace {

// Esc leads to a fixed menu.
template <int kMenu>
int To(const RuleDraft&, const Rule&) {
  return kMenu;
}
// The dividend paid has no object menu: it is the stock's own.
int BackFromCalculation(const RuleDraft&, const Rule& rule) {
  return VariableOf(rule) == DataVariable::kDividendPaid ? kVariableMenu : kObjectMenu;
}
// The lag menu goes back to the menu whose item completed the leaf.
int BackToLeafMenu(const RuleDraft& draft, const Rule&) {
  return draft.fromMenu;
}

// Menu 1 is the first of the dialogue: no rule is in progress yet.
constexpr DialogueStep kSteps[] = {
    // menu, enter, build, decorate, choose, back up
    {kClassMenu, nullptr, nullptr, nullptr, ChooseClass, To<kLeaveDialogue>},
    {kVariableMenu, StartRuleAttempt, VariableMenu, nullptr, ChooseVariable, To<kClassMenu>},
    {kObjectMenu, nullptr, nullptr, DecorateObjectMenu, ChooseObject, To<kVariableMenu>},
    {kExitPart1Menu, nullptr, nullptr, nullptr, ChooseExitKind, To<kVariableMenu>},
    {kExitPart2Menu, nullptr, nullptr, DecorateExitMenu, ChooseExitAmount, To<kExitPart1Menu>},
    {kCalculationMenu, nullptr, nullptr, DecorateCalculationMenu, ChooseCalculation,
     BackFromCalculation},
    {kMovingAverageMenu, nullptr, nullptr, DecorateMovingAverageMenu, ChooseMovingAverage,
     To<kCalculationMenu>},
    {kDividendMenu, nullptr, nullptr, nullptr, ChooseDividend, To<kVariableMenu>},
    {kHiLoMenu, nullptr, nullptr, DecorateHiLoMenu, ChooseHiLo, To<kCalculationMenu>},
    {kEarningsMenu, nullptr, nullptr, nullptr, ChooseEarnings, To<kVariableMenu>},
    {kIndicatorMenu, nullptr, nullptr, DecorateIndicatorMenu, ChooseIndicator, To<kObjectMenu>},
    {kStabilityMenu, nullptr, nullptr, DecorateStabilityMenu, ChooseStability,
     To<kCalculationMenu>},
    {kTrailingStopMenu, nullptr, nullptr, DecorateExitMenu, ChooseTrailingStop, To<kExitPart1Menu>},
    {kTrendMenu, nullptr, nullptr, DecorateTrendMenu, ChooseTrend, To<kCalculationMenu>},
    {kLagMenu, RestoreLeafKind, LagMenu, DecorateLagMenu, ChooseLag, BackToLeafMenu},
    {kSuperNormalMenu, nullptr, nullptr, DecorateSuperNormalMenu, ChooseSuperNormal, To<kLagMenu>},
    {kPercentChangeMenu, nullptr, nullptr, DecoratePercentChangeMenu, ChoosePercentChange,
     To<kTrendMenu>},
    {kMovingAverageDetailsMenu, nullptr, nullptr, DecorateMovingAverageDetailsMenu,
     ChooseMovingAverageDetails, To<kMovingAverageMenu>},
    {kHiLoDetailsMenu, nullptr, nullptr, DecorateHiLoDetailsMenu, ChooseHiLoDetails, To<kHiLoMenu>},
    {kActualValueMenu, nullptr, nullptr, DecorateActualValueMenu, ChooseActualValue,
     To<kCalculationMenu>},
};

// Every menu of the dialogue has its step, in menu order from menu 1.
constexpr bool StepsInMenuOrder() {
  for (int i = 0; i < static_cast<int>(std::size(kSteps)); ++i) {
    if (kSteps[i].menu != i + kClassMenu) return false;
  }
  return std::size(kSteps) == kBuilderMenuCount - kClassMenu;
}
static_assert(StepsInMenuOrder(), "a menu of the dialogue has no step, or two");

}  // namespace

const DialogueStep& StepOf(int menu) {
  if (menu < kClassMenu || menu >= kBuilderMenuCount) return kSteps[0];
  return kSteps[menu - kClassMenu];
}

Menu MenuOfStep(const DialogueStep& step, const RuleDraft& draft) {
  Menu menu = step.build != nullptr ? step.build(draft) : BuilderMenuTable()[step.menu];
  if (draft.ruleNumber > 0 && step.menu >= kVariableMenu) {
    menu.contextLine = draft.classWord + " RULE #" + NumberText(draft.ruleNumber);
  }
  return menu;
}

}  // namespace vt
