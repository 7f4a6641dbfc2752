// The rule dialogue as a table of steps, one per menu: what is done on entering it, the menu as
// shown for the draft, what is drawn besides the menu, what an item does and where Esc leads.
// Each step is handed the draft and only what it needs, and returns the menu that follows; the
// walk itself (RunRuleDialogue) knows no menu by its number.
#pragma once

#include "builder/builder_screen.h"
#include "builder/menu_definitions.h"
#include "builder/rule_dialogue.h"
#include "screen/menu.h"

namespace vt {

struct DialogueStep {
  BuilderMenu menu;
  // Done each time the step is shown, before its menu is drawn; cameFrom is the menu shown
  // before it. nullptr: nothing.
  void (*enter)(SystemInMemory& system, RuleDraft& draft, int cameFrom);
  // The menu as shown for the draft; nullptr: as defined (BuilderMenuTable). The rule in
  // progress is added above it by the walk.
  Menu (*build)(const RuleDraft& draft);
  // What the step shows besides the frame and the items (rows 6, 19 .. 23). nullptr: nothing.
  void (*decorate)(BuilderScreen& screen, const RuleDraft& draft);
  // What item 1 .. n does: the menu that follows (the same menu to stay, kFinishDialogue).
  int (*choose)(DialogueTools& tools, RuleDraft& draft, int item);
  // Where Esc leads (kLeaveDialogue from menu 1).
  int (*backUp)(const RuleDraft& draft, const Rule& rule);
};

// The step of a menu of the dialogue (1 .. 20).
const DialogueStep& StepOf(int menu);

// The menu a step shows for the draft: as built, with the rule in progress ("BUY RULE #1")
// above the menus from menu 2 on.
Menu MenuOfStep(const DialogueStep& step, const RuleDraft& draft);

// The steps' own work, menu by menu (rule_menus.cpp and calculation_menus.cpp).
int ChooseClass(DialogueTools& tools, RuleDraft& draft, int item);                     // 1
void StartRuleAttempt(SystemInMemory& system, RuleDraft& draft, int);                  // 2
Menu VariableMenu(const RuleDraft& draft);                                             // 2
int ChooseVariable(DialogueTools& tools, RuleDraft& draft, int item);                  // 2
void DecorateObjectMenu(BuilderScreen& screen, const RuleDraft& draft);                // 3
int ChooseObject(DialogueTools& tools, RuleDraft& draft, int item);                    // 3
int ChooseExitKind(DialogueTools& tools, RuleDraft& draft, int item);                  // 4
void DecorateExitMenu(BuilderScreen& screen, const RuleDraft& draft);                  // 5, 13
int ChooseExitAmount(DialogueTools& tools, RuleDraft& draft, int item);                // 5
void DecorateCalculationMenu(BuilderScreen& screen, const RuleDraft& draft);           // 6
int ChooseCalculation(DialogueTools& tools, RuleDraft& draft, int item);               // 6
void DecorateMovingAverageMenu(BuilderScreen& screen, const RuleDraft& draft);         // 7
int ChooseMovingAverage(DialogueTools& tools, RuleDraft& draft, int item);             // 7
int ChooseDividend(DialogueTools& tools, RuleDraft& draft, int item);                  // 8
void DecorateHiLoMenu(BuilderScreen& screen, const RuleDraft& draft);                  // 9
int ChooseHiLo(DialogueTools& tools, RuleDraft& draft, int item);                      // 9
int ChooseEarnings(DialogueTools& tools, RuleDraft& draft, int item);                  // 10
void DecorateIndicatorMenu(BuilderScreen& screen, const RuleDraft& draft);             // 11
int ChooseIndicator(DialogueTools& tools, RuleDraft& draft, int item);                 // 11
void DecorateStabilityMenu(BuilderScreen& screen, const RuleDraft& draft);             // 12
int ChooseStability(DialogueTools& tools, RuleDraft& draft, int item);                 // 12
int ChooseTrailingStop(DialogueTools& tools, RuleDraft& draft, int item);              // 13
void DecorateTrendMenu(BuilderScreen& screen, const RuleDraft& draft);                 // 14
int ChooseTrend(DialogueTools& tools, RuleDraft& draft, int item);                     // 14
void RestoreLeafKind(SystemInMemory& system, RuleDraft& draft, int cameFrom);          // 15
Menu LagMenu(const RuleDraft& draft);                                                  // 15
void DecorateLagMenu(BuilderScreen& screen, const RuleDraft& draft);                   // 15
int ChooseLag(DialogueTools& tools, RuleDraft& draft, int item);                       // 15
void DecorateSuperNormalMenu(BuilderScreen& screen, const RuleDraft& draft);           // 16
int ChooseSuperNormal(DialogueTools& tools, RuleDraft& draft, int item);               // 16
void DecoratePercentChangeMenu(BuilderScreen& screen, const RuleDraft& draft);         // 17
int ChoosePercentChange(DialogueTools& tools, RuleDraft& draft, int item);             // 17
void DecorateMovingAverageDetailsMenu(BuilderScreen& screen, const RuleDraft& draft);  // 18
int ChooseMovingAverageDetails(DialogueTools& tools, RuleDraft& draft, int item);      // 18
void DecorateHiLoDetailsMenu(BuilderScreen& screen, const RuleDraft& draft);           // 19
int ChooseHiLoDetails(DialogueTools& tools, RuleDraft& draft, int item);               // 19
void DecorateActualValueMenu(BuilderScreen& screen, const RuleDraft& draft);           // 20
int ChooseActualValue(DialogueTools& tools, RuleDraft& draft, int item);               // 20

}  // namespace vt
