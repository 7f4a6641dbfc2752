// The leaves of the rule dialogue: each asks the numbers and letters its rule needs, fills the
// rule's fields and shows the sentence growing in the construction window. A leaf returns false
// when the user pressed Esc at one of its prompts (no rule; the same menu is shown again).
#pragma once

#include "builder/rule_dialogue.h"

namespace vt {

struct BuilderSession;

bool TimeLimitLeaf(BuilderSession& s, RuleDraft& d, int item);             // 44
bool ExitLeaf(BuilderSession& s, RuleDraft& d, int item);                  // 51, 52
bool TrailingStopLeaf(BuilderSession& s, RuleDraft& d, int item);          // 131, 132
bool CrossoverLeaf(BuilderSession& s, RuleDraft& d, int item);             // 72
bool TwoAveragesLeaf(BuilderSession& s, RuleDraft& d, int item);           // 73
bool NewHighLowLeaf(BuilderSession& s, RuleDraft& d, int item);            // 91
bool LackOfTrendLeaf(BuilderSession& s, RuleDraft& d, int item);           // 121
bool VariabilityLeaf(BuilderSession& s, RuleDraft& d, int item);           // 122
bool ConsecutiveLeaf(BuilderSession& s, RuleDraft& d, int item);           // 142
bool PercentChangeLeaf(BuilderSession& s, RuleDraft& d, int item);         // 171 .. 174
bool MovingAverageDetailsLeaf(BuilderSession& s, RuleDraft& d, int item);  // 181 .. 184
bool HiLoDetailsLeaf(BuilderSession& s, RuleDraft& d, int item);           // 191 .. 194
bool ActualValueLeaf(BuilderSession& s, RuleDraft& d, int item);           // 201 .. 204

}  // namespace vt
