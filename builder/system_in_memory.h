// The system the builder holds while rules are added: up to 10 rules per class, its four rule
// counts and four window counts, and what is needed to save it (new, or the saved system it was
// loaded from).
#pragma once

#include <array>
#include <string>

#include "data/system_records.h"
#include "platform/console.h"
#include "systems/system_files.h"

namespace vt {

inline constexpr int kMaxRulesPerClass = 10;

struct SystemInMemory {
  // The catalogue record: title, rule counts, window counts, date and reserved bytes.
  TradingSystem record;
  // rules[c][r] is rule r (1 .. 10) of class c (1 .. 4); index 0 is unused. The rule in
  // progress lives at the next free place of its class until it is accepted.
  std::array<std::array<Rule, kMaxRulesPerClass + 1>, 5> rules{};
  bool isNew = true;     // saved as a new last system (with a title prompt)
  int systemNumber = 0;  // the saved system it was loaded from

  int RuleCount(int ruleClass) const { return record.ruleCount[ruleClass]; }
  int TotalRules() const { return record.TotalRules(); }
  bool ClassFull(int ruleClass) const { return RuleCount(ruleClass) >= kMaxRulesPerClass; }

  // Empties the system (a new system with no rules and a blank title).
  void Clear();
  // Takes a saved system: its record and its rules in stored order.
  void Load(const StoredSystem& stored, int number);
  // The record and the rules in stored order (Buy rules, Sell, Sell Short, Cover Short).
  StoredSystem ToStored() const;
};

// Today's date as the catalogue stores it: MM-DD-YYYY.
std::string TodayAsCreationDate(Console& console);

}  // namespace vt
