/*
 * Draws a trading system's rules a page at a time, and the boxed window that holds a sentence
 * under construction. The review loop draws a page, waits for a key and lets that key choose the
 * next page, with page 0 as the signal to stop. No state is kept between draws: a system from the
 * files is read again for each page, so the page count comes back from the drawing and is handed
 * to the key handling.
 */
#include "screen/views/rule_listing.h"

#include <algorithm>

#include "screen/prompts.h"
#include "screen/zones.h"
#include "systems/rule_text.h"
#include "text/number_text.h"

namespace vt {

std::vector<RuleOrdinal> NumberRules(const TradingSystem& system) {
  std::vector<RuleOrdinal> ordinals;
  for (int ruleClass = 1; ruleClass <= 4; ++ruleClass) {
    for (int r = 1; r <= system.ruleCount[ruleClass]; ++r) ordinals.push_back({ruleClass, r});
  }
  return ordinals;
}

std::string RuleListingLine(const Rule& rule, int ruleNumber) {
  std::string line =
      NumberText(ruleNumber) + ") " + (rule.isSuper != 0 ? "*" : " ") + rule.text.Trimmed();
  // On 80 columns, 159 characters fill two rows less one place, so a long rule does not carry the
  // cursor to a third row.
  if (line.size() > 159) line.resize(159);
  return line;
}

int ShowRulePage(ScreenContext& ctx, const RuleSource& source, int page, int highlightedRow) {
  TextScreen& s = ctx.Screen();
  s.SetPrintArea(2, 23);
  SetNormalColours(ctx);
  s.ClearPrintArea();

  StoredSystem fromFiles;
  const StoredSystem* system = nullptr;
  std::string fault;
  if (source.memory) {
    system = source.memory;
  } else if (Status status = ReadSystem(source.directory, source.systemNumber, fromFiles); status) {
    system = &fromFiles;
  } else {
    fault = status.message();
  }
  if (!system) {
    PrintRow(ctx, fault, 2, 1);
    SetNormalColours(ctx);
    s.ResetPrintArea();
    return 0;
  }

  const std::vector<RuleOrdinal> ordinals = NumberRules(system->system);
  const int total = static_cast<int>(ordinals.size());
  // Rounds up in whole numbers: 7 rules give 6 / 7 + 1 = 1 page, 8 give 7 / 7 + 1 = 2.
  const int pageCount = total == 0 ? 0 : (total - 1) / kRulesPerPage + 1;
  const std::string title = system->system.title.Trimmed();
  PrintRow(ctx, source.note.empty() ? title : title + "  " + source.note, 2, 1);
  PrintRow(ctx, "* denotes SUPER RULE: able to trigger by itself.", 22, 0);
  PrintRow(ctx, "All unmarked must be satisfied together to trigger.", 23, 0);

  SetNormalColours(ctx);
  s.Locate(3, 1);
  const int first = kRulesPerPage * (page - 1) + 1;
  const int last = std::min(total, kRulesPerPage * page);
  for (int k = first; k <= last && k >= 1; ++k) {
    const RuleOrdinal& at = ordinals[k - 1];
    // The heading comes only with a class's first rule, so a class carried over from the page
    // before goes on without one. At the fullest, 4 headings and 7 rules of two rows take 18 rows,
    // 4 to 21, just above the notes.
    if (at.ruleNumber == 1) {
      s.Locate(s.CursorRow() + 1, 1);
      SetHighlightColours(ctx);
      PrintCentred(ctx, ClassHeading(at.ruleClass));
    }
    s.Locate(s.CursorRow() + 1, 1);
    if (k - first + 1 == highlightedRow) {
      SetHighlightColours(ctx);
    } else {
      SetNormalColours(ctx);
    }
    // Used when the rule counts promise more rules than the stored list holds, so the index stays
    // inside the vector.
    static const Rule kMissing;
    const Rule& rule =
        k - 1 < static_cast<int>(system->rules.size()) ? system->rules[k - 1] : kMissing;
    s.PrintGlyphs(RuleListingLine(rule, at.ruleNumber));
  }
  SetHighlightColours(ctx);
  if (last < total) {
    s.Locate(22, 73);
    s.Print(std::string("  more ") + cp::kArrowDown);
  } else if (page > 1 && page == pageCount) {
    s.Locate(3, 1);
    s.Print(std::string("  more ") + cp::kArrowUp);
  }
  SetNormalColours(ctx);
  s.ResetPrintArea();
  return pageCount;
}

void PageRules(ScreenContext& ctx, int& page, int pageCount) {
  const int code = KeyCode(WaitKey(ctx));
  // The key is waited for before this test, so a message shown in place of the rules stays up
  // until a key is pressed.
  if (pageCount < 1) {
    page = 0;
  } else if (code == key::kDown || code == key::kPgDn) {
    page = page >= pageCount ? 1 : page + 1;
  } else if (code == key::kUp || code == key::kPgUp) {
    page = page <= 1 ? pageCount : page - 1;
  } else {
    page = 0;
  }
}

void ReviewRules(ScreenContext& ctx, const RuleSource& source) {
  PrintRow(ctx, "Any key to continue", 24, 0);
  ClearRows(ctx, 25, 25);
  int page = 1;
  while (page != 0) {
    const int pageCount = ShowRulePage(ctx, source, page);
    PageRules(ctx, page, pageCount);
  }
}

void ShowConstructionWindow(ScreenContext& ctx, std::string_view sentence) {
  TextScreen& s = ctx.Screen();
  s.ResetPrintArea();
  SetTitleColours(ctx);
  s.Locate(19, 1);
  PrintCentred(ctx, "RULE CONSTRUCTION WINDOW");
  std::string text(sentence.substr(0, std::min<std::size_t>(sentence.size(), 156)));
  // Padding to 156, two rows of 78, keeps the second substr in range for a short sentence and lets
  // blanks overwrite what a longer one left.
  text.resize(156, ' ');
  s.Locate(20, 1);
  s.Print(cp::kTopLeft + std::string(78, cp::kHorizontal) + cp::kTopRight);
  s.Locate(21, 1);
  s.PrintGlyphs(cp::kVertical + text.substr(0, 78) + cp::kVertical);
  s.Locate(22, 1);
  s.PrintGlyphs(cp::kVertical + text.substr(78, 78) + cp::kVertical);
  s.Locate(23, 1);
  s.Print(cp::kBottomLeft + std::string(78, cp::kHorizontal) + cp::kBottomRight);
  SetNormalColours(ctx);
}

}  // namespace vt
