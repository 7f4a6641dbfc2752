/*
 * Walks the menus as a state machine: the current menu selects a step, whose functions return the
 * next menu or a special value that ends the walk. The draft carries words between steps, while
 * the rule's fields are written directly into the next free place of the system.
 */
#include "builder/rule_dialogue.h"

#include "builder/dialogue_steps.h"
#include "builder/rule_acceptance.h"
#include "systems/rule_text.h"

namespace vt {

Rule& DraftRule(SystemInMemory& system, const RuleDraft& d) {
  return system.rules[d.ruleClass][d.ruleNumber];
}

// The kind is set before the sentence is composed from the rule. Menu and item are remembered so
// that RestoreLeafKind can derive the kind again.
int CompleteLeaf(Rule& rule, RuleDraft& d, int menu, int item) {
  d.fromMenu = menu;
  d.leafItem = item;
  rule.kind = ToStored(DeriveKind(menu, item));
  SentenceWords words{d.classWord, d.variableWord, d.unitText, d.periodWord, d.objectWord};
  d.sentence = ComposeRuleSentence(rule, d.ruleClass, words);
  return kLagMenu;
}

DialogueEnd RunRuleDialogue(BuilderScreen& screen, const MenuProgram& program,
                            SystemInMemory& system) {
  DialogueTools tools{screen, system};
  RuleDraft d;
  int menu = kClassMenu;
  int cameFrom = kClassMenu;
  for (;;) {
    const DialogueStep& step = StepOf(menu);
    // This also runs when a menu repeats itself, with cameFrom then equal to menu.
    if (step.enter != nullptr) step.enter(system, d, cameFrom);
    cameFrom = menu;

    const Menu shown = MenuOfStep(step, d);
    BeginMenu(screen, program, shown);
    if (step.decorate != nullptr) step.decorate(screen, d);
    const MenuChoice choice = ChooseFromMenu(screen, program, shown);
    if (choice.Is(MenuChoice::Kind::kFirstMenu)) {
      menu = kClassMenu;  // F10 confirmed: the rule in progress is abandoned
      continue;
    }
    if (choice.Is(MenuChoice::Kind::kNothing)) continue;
    if (choice.Is(MenuChoice::Kind::kBack)) {
      const int target = step.backUp(d, DraftRule(system, d));
      if (target == kLeaveDialogue) return DialogueEnd::kLeave;
      menu = target;
      continue;
    }

    const int next = step.choose(tools, d, choice.item);
    if (next == kFinishDialogue) return DialogueEnd::kFinished;
    menu = next;
  }
}

}  // namespace vt
