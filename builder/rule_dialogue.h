// The rule construction dialogue: a walk over the builder's menus 1 .. 20 from the class of a
// rule through its variable, object, calculation and details to its lag and super/normal
// status, ending in the rule's acceptance into the system in memory. Each menu is one step of
// a table (dialogue_steps.h); this is the walk and what the steps share.
#pragma once

#include <string>

#include "builder/builder_screen.h"
#include "builder/system_in_memory.h"
#include "data/system_records.h"
#include "screen/menu_engine.h"
#include "systems/rule_codes.h"

namespace vt {

// The words and fragments of the rule in progress.
struct RuleDraft {
  int ruleClass = 0;         // 1 .. 4 (RuleAction)
  int ruleNumber = 0;        // the rules of the class + 1
  std::string classWord;     // "BUY", "SELL", ...
  std::string variableWord;  // "PRICE", "VOLUME", ...
  std::string unitText;      // " ($/share) ", ...
  std::string objectWord;    // "STOCK", "STOCK/SP500", ...
  std::string exitWord;      // "LOSS", "PROFIT" or "TIME LIMIT" of an exit rule
  // The period of the variable's data and its word in the sentences: "week" or "quarter" as
  // chosen on the variable menus (basePeriodWord); the variability leaf shortens it to "qtr".
  Period period = Period::kWeek;
  std::string basePeriodWord;
  std::string periodWord;
  std::string comparisonWord;  // " is MORE THAN a point", ...
  std::string aboveBelowWord;  // " ABOVE " or " BELOW "
  std::string highLowWord;     // "HI" or "LO"
  int fromMenu = 0;            // the menu whose item completed the leaf
  int leafItem = 0;            // that item
  RuleKind leafKind{};         // the kind of the leaf being walked (its bounds)
  std::string sentence;
  std::string lagPrefix;
};

// The rule of the draft: its place in the system in memory (the next free one of its class).
Rule& DraftRule(SystemInMemory& system, const RuleDraft& draft);

// What a step of the dialogue works with besides the draft: the screen it asks on, and the
// system in memory, which holds the rule in progress and takes it when it is accepted.
struct DialogueTools {
  BuilderScreen& screen;
  SystemInMemory& system;

  Rule& RuleOf(const RuleDraft& draft) const { return DraftRule(system, draft); }
};

enum class DialogueEnd {
  kFinished,  // "Finished Adding Rules": save
  kLeave,     // Esc or F10 on menu 1: the caller asks whether to leave
};

// Runs the dialogue from menu 1 on the system in memory, its menus drawn through program.
DialogueEnd RunRuleDialogue(BuilderScreen& screen, const MenuProgram& program,
                            SystemInMemory& system);

// Special next-menu values of the steps.
inline constexpr int kLeaveDialogue = -1;
inline constexpr int kFinishDialogue = -2;

// Ends a leaf: composes the sentence into the draft and returns menu 15.
int CompleteLeaf(Rule& rule, RuleDraft& draft, int menu, int item);

}  // namespace vt
