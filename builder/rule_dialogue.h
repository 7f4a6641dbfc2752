// The rule construction dialogue: a state machine over the builder's menus 1 .. 20 that walks
// from the class of a rule through its variable, object, calculation and details to its lag
// and super/normal status, and accepts the rule into the system in memory.
#pragma once

#include <string>

#include "data/system_records.h"
#include "systems/rule_codes.h"

namespace vt {

struct BuilderSession;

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
  bool backFromSuper = false;
  std::string sentence;
  std::string lagPrefix;
};

// The rule of the draft: its place in the system in memory (the next free one of its class).
Rule& DraftRule(BuilderSession& session, const RuleDraft& draft);

enum class DialogueEnd {
  kFinished,  // "Finished Adding Rules": save
  kLeave,     // Esc or F10 on menu 1: the caller asks whether to leave
};

// Runs the dialogue from menu 1 on the session's system in memory.
DialogueEnd RunRuleDialogue(BuilderSession& session);

// Special next-menu values of the menu handlers.
inline constexpr int kLeaveDialogue = -1;
inline constexpr int kFinishDialogue = -2;

// Acts on one menu's result: returns the next menu (the same menu to stay). Used by
// RunRuleDialogue; the calculation menus are in calculation_menus.cpp.
int HandleCalculationMenu(BuilderSession& session, RuleDraft& draft, int menu, int item);
// Draws what a calculation menu shows besides the frame (window, row 6).
void DecorateCalculationMenu(BuilderSession& session, const RuleDraft& draft, int menu);

// Ends a leaf: composes the sentence into the draft and returns menu 15.
int CompleteLeaf(BuilderSession& session, RuleDraft& draft, int menu, int item);

}  // namespace vt
