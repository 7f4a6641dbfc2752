// The calculation steps of the dialogue (menus 5, 6, 7, 9, 12, 13, 14, 17 .. 20): what each
// shows, and where each item leads; the leaves they reach are in calculation_leaves.cpp and
// exit_leaves.cpp.
#include "builder/builder_screen.h"
#include "builder/calculation_leaves.h"
#include "builder/dialogue_steps.h"
#include "builder/rule_acceptance.h"

namespace vt {

namespace {

// Turns a choice in a calculation menu into the next menu. An item either opens a further menu
// directly or goes through RunLeaf, which prepares the rule, lets the leaf ask its questions and
// answers with the menu to show next. An item that a menu does not know returns the menu itself,
// so the user stays where he is. The decorate functions only draw the sentence begun so far from
// the words in the draft and change neither draft nor rule.
std::string VofO(const RuleDraft& d) {
  return d.variableWord + " of " + d.objectWord;
}

// Before a leaf: a price variable that an earlier, abandoned high/low leaf turned into the
// week's high or low is the closing price again, and the period word is the variable's.
void StartLeaf(Rule& rule, RuleDraft& d) {
  // Without this, H followed by Esc in NewHighLowLeaf would leave the week's high in the rule, and
  // a later L, or a moving average, would work on it, because UseHighOrLowPrice changes nothing
  // but a plain price. The period word needs the same care, since VariabilityLeaf may have
  // shortened it.
  const DataVariable variable = VariableOf(rule);
  if (variable == DataVariable::kHigh || variable == DataVariable::kLow) {
    rule.variable = ToStored(DataVariable::kPrice);
  }
  d.periodWord = d.basePeriodWord;
}

// The four comparison items of menus 17 .. 20 each lead to the menu's leaf.
int FourWayLeaf(DialogueTools& t, RuleDraft& d, int menu, int item, Leaf leaf) {
  // The item is passed on, as the leaf reads the sense from it, and in HiLoDetailsLeaf the high or
  // low as well.
  if (item >= 1 && item <= 4) return RunLeaf(t, d, menu, item, leaf);
  return menu;
}

}  // namespace

// The order matters: StartLeaf clears what an abandoned leaf left behind, and leafKind must be set
// before the leaf runs because the leaf looks up its bounds by it. The leaf edits the draft's rule
// in place, and CompleteLeaf is reached only when every prompt was answered.
int RunLeaf(DialogueTools& t, RuleDraft& d, int menu, int item, Leaf leaf) {
  Rule& rule = t.RuleOf(d);
  StartLeaf(rule, d);
  d.leafKind = DeriveKind(menu, item);
  if (!leaf(t.screen, d, rule, item)) return menu;  // Esc at a prompt: the same menu again
  return CompleteLeaf(rule, d, menu, item);
}

// Serves both the exit amount menu and the trailing stop menu; exitWord tells them apart on the
// screen.
void DecorateExitMenu(BuilderScreen& s, const RuleDraft& d) {
  PrintScreenRow(s, d.exitWord + " BASED ON...", 6, 1);
  ConstructionWindow(s, "Exit when position has reached a " + d.exitWord + " based on...");
}

// Both items share one leaf, which is handed the item and finds the kind derived from it in the
// draft.
int ChooseExitAmount(DialogueTools& t, RuleDraft& d, int item) {
  if (item == 1 || item == 2) return RunLeaf(t, d, kExitPart2Menu, item, ExitLeaf);
  return kExitPart2Menu;
}

int ChooseTrailingStop(DialogueTools& t, RuleDraft& d, int item) {
  if (item == 1 || item == 2) return RunLeaf(t, d, kTrailingStopMenu, item, TrailingStopLeaf);
  return kTrailingStopMenu;
}

void DecorateCalculationMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, "          ... of " + VofO(d));
}

// Each item only opens another menu, so neither the tools nor the draft is used; the parameters
// are there to fit DialogueStep::choose.
int ChooseCalculation(DialogueTools&, RuleDraft&, int item) {
  switch (item) {
    case 1:
      return kTrendMenu;
    case 2:
      return kHiLoMenu;
    case 3:
      return kStabilityMenu;
    case 4:
      return kActualValueMenu;
    default:
      return kCalculationMenu;
  }
}

void DecorateMovingAverageMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, "Moving avg of " + VofO(d));
}

// Item 1 marks the average slot and asks nothing yet, as its questions follow in the details menu.
// Items 2 and 3 are complete rules and run their leaf from here.
int ChooseMovingAverage(DialogueTools& t, RuleDraft& d, int item) {
  if (item == 1) {
    t.RuleOf(d).averageSlot = 1;
    return kMovingAverageDetailsMenu;
  }
  if (item == 2) return RunLeaf(t, d, kMovingAverageMenu, item, CrossoverLeaf);
  if (item == 3) return RunLeaf(t, d, kMovingAverageMenu, item, TwoAveragesLeaf);
  return kMovingAverageMenu;
}

void DecorateHiLoMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, "Past Hi or Lo of " + VofO(d));
}

// A new high or low is asked for at once; a comparison with an earlier one first needs the
// four-way menu.
int ChooseHiLo(DialogueTools& t, RuleDraft& d, int item) {
  if (item == 1) return RunLeaf(t, d, kHiLoMenu, item, NewHighLowLeaf);
  if (item == 2) return kHiLoDetailsMenu;
  return kHiLoMenu;
}

void DecorateStabilityMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, "Stability of " + VofO(d));
}

int ChooseStability(DialogueTools& t, RuleDraft& d, int item) {
  if (item == 1) return RunLeaf(t, d, kStabilityMenu, item, LackOfTrendLeaf);
  if (item == 2) return RunLeaf(t, d, kStabilityMenu, item, VariabilityLeaf);
  return kStabilityMenu;
}

void DecorateTrendMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, "          ... of " + VofO(d));
}

// Item 2 is the only one that ends in a leaf here; items 1 and 3 lead to menus that narrow the
// choice further.
int ChooseTrend(DialogueTools& t, RuleDraft& d, int item) {
  if (item == 1) return kPercentChangeMenu;
  if (item == 2) return RunLeaf(t, d, kTrendMenu, item, ConsecutiveLeaf);
  if (item == 3) return kMovingAverageMenu;
  return kTrendMenu;
}

void DecoratePercentChangeMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, VofO(d) + " compared to __ " + d.periodWord + "s previous");
}

int ChoosePercentChange(DialogueTools& t, RuleDraft& d, int item) {
  return FourWayLeaf(t, d, kPercentChangeMenu, item, PercentChangeLeaf);
}

void DecorateMovingAverageDetailsMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, VofO(d) + " compared to its moving avg");
}

int ChooseMovingAverageDetails(DialogueTools& t, RuleDraft& d, int item) {
  return FourWayLeaf(t, d, kMovingAverageDetailsMenu, item, MovingAverageDetailsLeaf);
}

void DecorateHiLoDetailsMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(s, VofO(d) + " compared a previous hi or lo ");
}

int ChooseHiLoDetails(DialogueTools& t, RuleDraft& d, int item) {
  return FourWayLeaf(t, d, kHiLoDetailsMenu, item, HiLoDetailsLeaf);
}

// unitText follows the variable directly, without a blank, so it has to bring its own spacing.
void DecorateActualValueMenu(BuilderScreen& s, const RuleDraft& d) {
  ConstructionWindow(
      s, d.variableWord + d.unitText + " of " + d.objectWord + " compared to a fixed value");
}

int ChooseActualValue(DialogueTools& t, RuleDraft& d, int item) {
  return FourWayLeaf(t, d, kActualValueMenu, item, ActualValueLeaf);
}

}  // namespace vt
