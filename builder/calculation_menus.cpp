// The calculation menus of the dialogue (5, 7, 9, 12, 13, 14, 17 .. 20 and the Time Limit item
// of menu 4): what each shows, and where each item leads.
#include "builder/builder_screen.h"
#include "builder/builder_session.h"
#include "builder/calculation_leaves.h"
#include "builder/menu_definitions.h"
#include "builder/rule_acceptance.h"
#include "builder/rule_dialogue.h"

namespace vt {

namespace {

std::string VofO(const RuleDraft& d) {
  return d.variableWord + " of " + d.objectWord;
}

// Before a leaf: a price variable that an earlier, abandoned high/low leaf turned into the
// week's high or low is the closing price again, and the period word is the variable's.
void StartLeaf(BuilderSession& s, RuleDraft& d) {
  Rule& rule = DraftRule(s, d);
  const DataVariable variable = VariableOf(rule);
  if (variable == DataVariable::kHigh || variable == DataVariable::kLow) {
    rule.variable = ToStored(DataVariable::kPrice);
  }
  d.periodWord = d.basePeriodWord;
}

using Leaf = bool (*)(BuilderSession&, RuleDraft&, int item);

int RunLeaf(BuilderSession& s, RuleDraft& d, int menu, int item, Leaf leaf) {
  StartLeaf(s, d);
  d.leafKind = DeriveKind(menu, item);
  if (!leaf(s, d, item)) return menu;  // Esc at a prompt: the same menu again
  return CompleteLeaf(s, d, menu, item);
}

}  // namespace

void DecorateCalculationMenu(BuilderSession& s, const RuleDraft& d, int menu) {
  switch (menu) {
    case kExitPart2Menu:
    case kTrailingStopMenu:
      PrintScreenRow(s, d.exitWord + " BASED ON...", 6, 1);
      ConstructionWindow(s, "Exit when position has reached a " + d.exitWord + " based on...");
      break;
    case kMovingAverageMenu:
      ConstructionWindow(s, "Moving avg of " + VofO(d));
      break;
    case kHiLoMenu:
      ConstructionWindow(s, "Past Hi or Lo of " + VofO(d));
      break;
    case kStabilityMenu:
      ConstructionWindow(s, "Stability of " + VofO(d));
      break;
    case kTrendMenu:
      ConstructionWindow(s, "          ... of " + VofO(d));
      break;
    case kPercentChangeMenu:
      ConstructionWindow(s, VofO(d) + " compared to __ " + d.periodWord + "s previous");
      break;
    case kMovingAverageDetailsMenu:
      ConstructionWindow(s, VofO(d) + " compared to its moving avg");
      break;
    case kHiLoDetailsMenu:
      ConstructionWindow(s, VofO(d) + " compared a previous hi or lo ");
      break;
    case kActualValueMenu:
      ConstructionWindow(
          s, d.variableWord + d.unitText + " of " + d.objectWord + " compared to a fixed value");
      break;
    default:
      break;  // menus 2, 4, 8, 10 show no window
  }
}

int HandleCalculationMenu(BuilderSession& s, RuleDraft& d, int menu, int item) {
  Rule& rule = DraftRule(s, d);
  switch (menu) {
    case kExitPart1Menu:  // item 4, Time Limit
      return RunLeaf(s, d, menu, item, TimeLimitLeaf);
    case kExitPart2Menu:
      if (item == 1 || item == 2) return RunLeaf(s, d, menu, item, ExitLeaf);
      return menu;
    case kTrailingStopMenu:
      if (item == 1 || item == 2) return RunLeaf(s, d, menu, item, TrailingStopLeaf);
      return menu;
    case kMovingAverageMenu:
      if (item == 1) {
        rule.averageSlot = 1;
        return kMovingAverageDetailsMenu;
      }
      if (item == 2) return RunLeaf(s, d, menu, item, CrossoverLeaf);
      if (item == 3) return RunLeaf(s, d, menu, item, TwoAveragesLeaf);
      return menu;
    case kHiLoMenu:
      if (item == 1) return RunLeaf(s, d, menu, item, NewHighLowLeaf);
      if (item == 2) return kHiLoDetailsMenu;
      return menu;
    case kStabilityMenu:
      if (item == 1) return RunLeaf(s, d, menu, item, LackOfTrendLeaf);
      if (item == 2) return RunLeaf(s, d, menu, item, VariabilityLeaf);
      return menu;
    case kTrendMenu:
      if (item == 1) return kPercentChangeMenu;
      if (item == 2) return RunLeaf(s, d, menu, item, ConsecutiveLeaf);
      if (item == 3) return kMovingAverageMenu;
      return menu;
    case kPercentChangeMenu:
      if (item >= 1 && item <= 4) return RunLeaf(s, d, menu, item, PercentChangeLeaf);
      return menu;
    case kMovingAverageDetailsMenu:
      if (item >= 1 && item <= 4) return RunLeaf(s, d, menu, item, MovingAverageDetailsLeaf);
      return menu;
    case kHiLoDetailsMenu:
      if (item >= 1 && item <= 4) return RunLeaf(s, d, menu, item, HiLoDetailsLeaf);
      return menu;
    case kActualValueMenu:
      if (item >= 1 && item <= 4) return RunLeaf(s, d, menu, item, ActualValueLeaf);
      return menu;
    default:
      return menu;
  }
}

}  // namespace vt
