// The review listing of a system's rules (seven to a page, super rules marked "*") and the
// RULE CONSTRUCTION WINDOW in which the builder's sentence grows.
//
// The listing takes its rules from a system held in memory (the builder's, while it builds or
// changes one) or from a system of the system files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_context.h"
#include "systems/system_files.h"

namespace vt {

inline constexpr int kRulesPerPage = 7;

// The rules of a system numbered over the whole system: ordinal k (1-based) at [k − 1] holds
// its class 1 .. 4 and its number within the class.
struct RuleOrdinal {
  int ruleClass = 0;
  int ruleNumber = 0;
};
std::vector<RuleOrdinal> NumberRules(const TradingSystem& system);

// One listed line: the rule's number within its class, ") ", the super rule's mark "*" (a blank
// for a normal rule) and the stored text without trailing blanks, cut to 159 characters.
std::string RuleListingLine(const Rule& rule, int ruleNumber);

// Where the listed rules come from.
struct RuleSource {
  const StoredSystem* memory = nullptr;  // a system in memory; when null, the files:
  std::string directory;                 // of the system files ("" = current)
  int systemNumber = 0;                  // 1-based
  std::string note;                      // shown after the title ("" = none)

  static RuleSource InMemory(const StoredSystem& system, std::string note = "") {
    return {&system, "", 0, std::move(note)};
  }
  static RuleSource FromFiles(std::string directory, int systemNumber) {
    return {nullptr, std::move(directory), systemNumber, ""};
  }
};

// Draws page `page` of the listing, row `highlightedRow` of the page (0 = none) in the highlight
// colours, and returns the page count (0 for a system without rules, or one that cannot be read:
// its message is shown on row 2 instead).
int ShowRulePage(ScreenContext& ctx, const RuleSource& source, int page, int highlightedRow = 0);
// Waits for one key: Down / PgDn the next page (1 after the last), Up / PgUp the previous
// (the last before 1); any other key, or a listing without pages, sets page to 0.
void PageRules(ScreenContext& ctx, int& page, int pageCount);
// The F7 review: pages through the listing until a key ends it; the caller redraws.
void ReviewRules(ScreenContext& ctx, const RuleSource& source);

// The RULE CONSTRUCTION WINDOW on rows 19 .. 23 with at most 156 characters of the sentence.
void ShowConstructionWindow(ScreenContext& ctx, std::string_view sentence);

}  // namespace vt
