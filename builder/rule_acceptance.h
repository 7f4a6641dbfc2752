// The last steps of building a rule: its kind from the menu and item that completed it, and
// its acceptance into the system in memory (stored text, markers and window counts, lengths in
// weeks for the quarterly variables).
#pragma once

#include <string_view>

#include "builder/system_in_memory.h"
#include "systems/rule_codes.h"

namespace vt {

// The number whose decimal digits are those of the menu followed by those of the item: menu 7
// item 2 gives 72, menu 17 item 3 gives 173, menu 4 item 4 gives 44.
RuleKind DeriveKind(int fromMenu, int item);

// Accepts the rule at the next free place of class c: stores text (cut to 160), counts the
// rule, numbers its window markers after the system's window counts, and turns its entered
// lengths and lag into weeks for a quarterly rule (periodWeeks 13; otherwise 1).
// quarterly: the rule's data are quarterly.
void AcceptRule(SystemInMemory& system, int ruleClass, std::string_view storedText, bool quarterly);

// The window markers its row of the kind table gives a kind, and nothing else: a marker set on the
// way to another leaf (and then backed out of) is dropped, so that the window counts stay true.
void KeepMarkersOfKind(Rule& rule);

}  // namespace vt
