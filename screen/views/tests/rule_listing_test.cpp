// The review listing of a system's rules and the construction window.
#include "screen/views/rule_listing.h"

#include <unistd.h>

#include "screen/tests/screen_fixture.h"
#include "systems/system_files.h"

namespace vt {
namespace {

using testing::ScreenTest;

// Checks the drawing of rule pages, the paging keys, the complete review and the construction
// window. MakeSystem builds systems whose rule texts name their class and number, so a screen row
// shows at once which rule landed there. ShowRulePage draws one page and returns the page count,
// PageRules turns a key into the next page, and ReviewRules is run as a whole with scripted keys.
// Rules lie in one vector, class after class, in the order of ruleCount; the counts and that order
// must agree.
StoredSystem MakeSystem(int buyRules, int sellRules, int coverRules = 0) {
  StoredSystem s;
  s.system.title.Assign("Test system");
  // Slot 1 counts the BUY rules, slot 2 SELL and slot 4 COVER SHORT: MakeSystem(3, 5) gives {0, 3,
  // 5, 0, 0}.
  s.system.ruleCount = {0, static_cast<int16_t>(buyRules), static_cast<int16_t>(sellRules), 0,
                        static_cast<int16_t>(coverRules)};
  auto add = [&](const std::string& word, int count) {
    for (int r = 1; r <= count; ++r) {
      Rule rule;
      rule.text.Assign(word + " rule " + std::to_string(r));
      s.rules.push_back(rule);
    }
  };
  add("BUY", buyRules);
  add("SELL", sellRules);
  add("COVER SHORT", coverRules);
  return s;
}

class ScreenRuleListing : public ScreenTest {
 protected:
  // Source hands on this copy, so a test must finish changing its own system before calling Use.
  void Use(const StoredSystem& system) { system_ = system; }
  RuleSource Source() const { return RuleSource::InMemory(system_); }
  StoredSystem system_;
};

TEST_F(ScreenRuleListing, EightRulesOnTwoPages) {
  StoredSystem s = MakeSystem(3, 5);
  // Index 3 follows the three BUY rules at 0 to 2, which makes it the first SELL rule.
  s.rules[3].isSuper = -1;  // SELL rule 1
  Use(s);
  // A page takes seven rules, here three BUY and four SELL, so the eighth needs page 2. The two
  // headings use rows of their own.
  EXPECT_EQ(ShowRulePage(ctx_, Source(), 1), 2);
  EXPECT_NE(Row(2).find(" Test system "), std::string::npos);
  EXPECT_EQ(Trimmed(4), std::string(34, ' ') + "BUY RULES");
  EXPECT_EQ(Trimmed(5), " 1)  BUY rule 1");
  EXPECT_EQ(Trimmed(7), " 3)  BUY rule 3");
  EXPECT_EQ(Trimmed(8), std::string(34, ' ') + "SELL RULES");
  EXPECT_EQ(Trimmed(9), " 1) *SELL rule 1");  // the super rule's mark
  EXPECT_EQ(Trimmed(12), " 4)  SELL rule 4");
  EXPECT_EQ(Trimmed(13), "");
  EXPECT_EQ(Cells(22, 73, 80), "  more ↓");
  // Column 75 holds the m of "more", after the two blanks at 73 and 74.
  EXPECT_EQ(At(22, 75).attr, Attr(ctx_.config.highlightFg, ctx_.config.highlightBg));
  EXPECT_EQ(Cells(22, 1, 48), "* denotes SUPER RULE: able to trigger by itself.");
  EXPECT_EQ(Trimmed(23), "All unmarked must be satisfied together to trigger.");
  EXPECT_EQ(Golden("rule_listing_page1"), "");

  EXPECT_EQ(ShowRulePage(ctx_, Source(), 2), 2);
  EXPECT_EQ(Trimmed(3), "  more ↑");
  EXPECT_EQ(Trimmed(4), " 5)  SELL rule 5");  // no heading in the middle of a class
  EXPECT_EQ(Cells(22, 73, 80), "        ");
  EXPECT_EQ(Golden("rule_listing_page2"), "");
}

TEST_F(ScreenRuleListing, SevenRulesHaveNoMarker) {
  // Seven rules just fill one page, so neither marker appears. The empty classes get no heading,
  // which puts COVER SHORT on row 4.
  Use(MakeSystem(0, 0, 7));
  EXPECT_EQ(ShowRulePage(ctx_, Source(), 1), 1);
  EXPECT_EQ(Trimmed(4), std::string(30, ' ') + "COVER SHORT RULES");
  EXPECT_EQ(Cells(22, 73, 80), "        ");
  EXPECT_EQ(Trimmed(3), "");
}

TEST_F(ScreenRuleListing, HighlightedRowAndLongLines) {
  StoredSystem s = MakeSystem(2, 0);
  // Number and blanks take 5 characters, the lag text 17 and the w's 150: 172 in all, of which 13
  // are cut.
  s.rules[0].text.Assign("(Lagged 2 weeks) " + std::string(150, 'w'));
  Use(s);
  ShowRulePage(ctx_, Source(), 1, 2);
  // The line is cut to 159 characters and wraps onto the next row.
  EXPECT_EQ(Cells(5, 1, 22), " 1)  (Lagged 2 weeks) ");
  EXPECT_EQ(Cells(6, 79, 80), "w ");  // 159 = 80 + 79
  EXPECT_EQ(Trimmed(7), " 2)  BUY rule 2");
  // The highlight goes by rule, not by screen row: rule 2 has moved to row 7 because rule 1 fills
  // rows 5 and 6.
  EXPECT_EQ(At(7, 2).attr, Attr(ctx_.config.highlightFg, ctx_.config.highlightBg));
  EXPECT_EQ(At(5, 2).attr, Attr(ctx_.config.textFg, ctx_.config.textBg));
  EXPECT_EQ(Golden("rule_listing_highlight"), "");
}

TEST_F(ScreenRuleListing, ControlBytesOfStoredTextsAreGlyphs) {
  StoredSystem s = MakeSystem(2, 0);
  s.system.title.Assign("Title\r\nnext");
  // If these bytes were acted on, the line feed would break the row and the sequence ESC [2J would
  // clear a terminal's screen; each must take one cell instead.
  s.rules[0].text.Assign("BUY\nwhen\r\x1b[2J\x01");
  Use(s);
  ShowRulePage(ctx_, Source(), 1);
  EXPECT_NE(Row(2).find(" Title♪◙next "), std::string::npos) << Row(2);
  EXPECT_EQ(Trimmed(5), " 1)  BUY◙when♪←[2J☺");
  EXPECT_EQ(Trimmed(6), " 2)  BUY rule 2");  // the next rule on the next row
  EXPECT_EQ(Golden("rule_listing_control_bytes"), "");
}

TEST_F(ScreenRuleListing, PagingKeys) {
  struct Case {
    const char* key;
    int page, count;
    int next;
  };
  const Case cases[] = {
      {"{Down}", 2, 2, 1},                     // Down on the last page returns to page 1
      {"{PgDn}", 1, 2, 2}, {"{Up}", 1, 3, 3},  // Up on page 1 goes to the last page
      {"{PgUp}", 3, 3, 2}, {"x", 1, 2, 0},
      {"{Esc}", 1, 2, 0},  {"{Down}", 1, 0, 0},  // a system without rules: any key ends the review
  };
  for (const Case& c : cases) {
    Keys(c.key);
    // PageRules writes the next page into its argument, 0 meaning that the review ends, so it gets
    // a copy of the case's page.
    int page = c.page;
    PageRules(ctx_, page, c.count);
    EXPECT_EQ(page, c.next) << c.key << " on page " << c.page;
  }
}

TEST_F(ScreenRuleListing, ReviewWithoutRules) {
  Use(MakeSystem(0, 0));
  // Down would turn a page if there were any; here it has to end the review at once.
  Keys("{Down}");
  ReviewRules(ctx_, Source());
  EXPECT_EQ(console_.KeysLeft(), 0u);
  EXPECT_EQ(ShowRulePage(ctx_, Source(), 1), 0);  // no pages
  EXPECT_NE(Row(2).find(" Test system "), std::string::npos);
  EXPECT_EQ(Trimmed(4), "");
  EXPECT_EQ(Trimmed(24), "Any key to continue");
}

TEST_F(ScreenRuleListing, ReviewPagesThroughTheFiles) {
  testing::TemporaryDirectory dir;
  int first = 0, second = 0;
  ASSERT_TRUE(AppendSystem(dir.Path().string(), MakeSystem(2, 0), first));
  // Appended second, so that reading its rules has to pass over the two of the first system.
  ASSERT_TRUE(AppendSystem(dir.Path().string(), MakeSystem(4, 6), second));
  RecordScreens();
  // Ten rules make two pages: the first PgDn shows SELL rules 4 to 6, the second wraps to page 1,
  // and x ends the review.
  Keys("{PgDn}{PgDn}x");
  ReviewRules(ctx_, RuleSource::FromFiles(dir.Path().string(), second));
  EXPECT_EQ(console_.KeysLeft(), 0u);
  EXPECT_TRUE(Seen(" 4)  BUY rule 4"));
  EXPECT_TRUE(Seen(" 6)  SELL rule 6"));
  EXPECT_EQ(Trimmed(5), " 1)  BUY rule 1");  // back on page 1
}

TEST_F(ScreenRuleListing, ConstructionWindowShows156Characters) {
  std::string sentence;
  for (int i = 0; i < 200; ++i) sentence += static_cast<char>('a' + i % 26);
  // Two rows of 78 characters between the borders hold 156; the last 44 of the 200 are dropped.
  ShowConstructionWindow(ctx_, sentence);
  EXPECT_EQ(Trimmed(19), std::string(27, ' ') + "RULE CONSTRUCTION WINDOW");
  EXPECT_EQ(Cells(20, 1, 1), "┌");
  EXPECT_EQ(Cells(21, 1, 80), "│" + sentence.substr(0, 78) + "│");
  EXPECT_EQ(Cells(22, 1, 80), "│" + sentence.substr(78, 78) + "│");
  EXPECT_EQ(Cells(23, 80, 80), "┘");
  EXPECT_EQ(At(21, 2).attr, Attr(ctx_.config.titleFg, ctx_.config.titleBg));
  EXPECT_EQ(Golden("construction_window"), "");
  // The shorter text must be padded to the border, 5 + 73 = 78, or the end of the earlier sentence
  // would remain.
  ShowConstructionWindow(ctx_, "short");
  EXPECT_EQ(Cells(21, 1, 80), "│short" + std::string(73, ' ') + "│");
}

}  // namespace
}  // namespace vt
