// The leaves of the rule dialogue: each asks the numbers and letters its rule needs, fills the
// rule's fields and shows the sentence growing in the construction window. A leaf returns false
// when the user pressed Esc at one of its prompts (no rule; the same menu is shown again).
#pragma once

#include "builder/builder_screen.h"
#include "builder/rule_dialogue.h"

namespace vt {

using Leaf = bool (*)(BuilderScreen& screen, RuleDraft& draft, Rule& rule, int item);

// Walks the leaf of a menu's item: the menu again on Esc, else menu 15 with the sentence made.
int RunLeaf(DialogueTools& tools, RuleDraft& draft, int menu, int item, Leaf leaf);

bool TimeLimitLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);             // 44
bool ExitLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);                  // 51, 52
bool TrailingStopLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);          // 131, 132
bool CrossoverLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);             // 72
bool TwoAveragesLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);           // 73
bool NewHighLowLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);            // 91
bool LackOfTrendLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);           // 121
bool VariabilityLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);           // 122
bool ConsecutiveLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);           // 142
bool PercentChangeLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);         // 171 .. 174
bool MovingAverageDetailsLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);  // 181 .. 184
bool HiLoDetailsLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);           // 191 .. 194
bool ActualValueLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item);           // 201 .. 204

}  // namespace vt
