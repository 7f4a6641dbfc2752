// The catalogue and rule-modification screens on saved systems: copy, retitle, delete, rule
// delete, super/normal, saving a modified system in place, the save question, typed numbers.
#include <gtest/gtest.h>

#include "builder/tests/builder_fixture.h"

namespace vt {
namespace {

using BuilderCatalogue = BuilderFixture;

// Three systems: A (2 Buy, 1 Sell), B (1 Buy, 1 Sell), C (1 Sell Short).
void ThreeSystems(std::vector<TradingSystem>& systems, std::vector<Rule>& rules) {
  // The rules lie in one run, system after system, and the counts here decide who owns which: 2 +
  // 1 for A, 1 + 1 for B, 1 for C. So rule indices 0 to 2 are A's, 3 and 4 are B's and 5 is C's.
  // The counts must add up to the six rules below; DamagedFilesAreReportedNotRead shows that a
  // catalogue counting more rules than are stored is refused.
  systems = {MakeSystem("System A", 2, 1), MakeSystem("System B", 1, 1),
             MakeSystem("System C", 0, 0, 1)};
  // Bytes other than zero, so that the copy test can tell a carried-over reserved area from a
  // blank one.
  systems[0].reserved.bytes = {7, 9};
  systems[0].averageCount = 1;
  rules = {MakeStoredRule("A buy 1"), MakeStoredRule("A buy 2"),  MakeStoredRule("A sell 1"),
           MakeStoredRule("B buy 1"), MakeStoredRule("B sell 1"), MakeStoredRule("C short 1")};
  // This slot and the averageCount of 1 above belong together: A has one moving-average rule, and
  // it holds marker 1. Change one and the other must follow, because the rule-delete test expects
  // the count to fall to 0 with this rule.
  rules[1].averageSlot = 1;
  rules[1].kind = 72;
}

// Each test starts with the three systems on disk and the same records in memory. The members are
// never updated after a run, so they serve as the "before" state that the tests compare with what
// they read back.
class BuilderCatalogueOfThree : public BuilderCatalogue {
 protected:
  void SetUp() override {
    BuilderCatalogue::SetUp();
    ThreeSystems(systems_, rules_);
    WriteFiles(systems_, rules_);
  }
  std::vector<TradingSystem> systems_;
  std::vector<Rule> rules_;
};

// Keeps the record order and drops the padding, so a whole rule file can be compared with a list
// of short literals. The other fields are ignored; tests that must prove a rule unchanged in full
// compare Rules() with rules_ instead.
std::vector<std::string> Texts(const std::vector<Rule>& rules) {
  std::vector<std::string> out;
  for (const Rule& r : rules) out.push_back(r.text.Trimmed());
  return out;
}

TEST_F(BuilderCatalogueOfThree, CopyAppendsANewSystemWithTodaysDateAndTheSourceRulesInOrder) {
  // CREATE item 2, system 1, Enter to accept the copy, the title; then back out to the end.
  const BuilderRun run = Run("", "2{Enter}{Enter}Copy of A{Enter}{Esc}{Esc}{Esc}", true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  EXPECT_TRUE(run.Shown("This system will be copied so that it can be modified."));
  const auto systems = Systems();
  ASSERT_EQ(systems.size(), 4u);
  EXPECT_EQ(systems[3].title.Trimmed(), "Copy of A");
  // A literal date, so the test depends on the run's clock standing on this day.
  EXPECT_EQ(systems[3].dateCreated.Raw(), "03-07-1991");
  EXPECT_EQ(systems[3].ruleCount, systems_[0].ruleCount);
  EXPECT_EQ(systems[3].reserved, systems_[0].reserved);
  EXPECT_EQ(systems[3].averageCount, 1);
  // The copied rules go behind the last rule in the file, not next to their source: six rules
  // become nine, with A's three repeated after "C short 1".
  std::vector<std::string> expected = Texts(rules_);
  expected.insert(expected.end(), {"A buy 1", "A buy 2", "A sell 1"});
  EXPECT_EQ(Texts(Rules()), expected);
  // Whole records are compared, so a copy that touched any field of the three older systems would
  // fail here.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(systems[i], systems_[i]);
}

TEST_F(BuilderCatalogueOfThree, CancellingTheCopyWritesNothing) {
  const auto before1 = Bytes(kCatalogueFile), before2 = Bytes(kRuleFile);
  // The x stands where the copy test presses Enter to accept, so the dialogue never reaches the
  // title.
  const BuilderRun run = Run("", "2{Enter}x{Esc}{Esc}");
  ASSERT_TRUE(run.status.ok());
  EXPECT_EQ(Bytes(kCatalogueFile), before1);
  EXPECT_EQ(Bytes(kRuleFile), before2);
}

TEST_F(BuilderCatalogueOfThree, F2RetitlesTheHighlightedSystemInPlace) {
  const BuilderRun run = Run("M", "{Down}{F2}Renamed B{Enter}{Esc}");
  ASSERT_TRUE(run.status.ok());
  const auto systems = Systems();
  ASSERT_EQ(systems.size(), 3u);
  // Raw() includes the padding: 9 characters and 31 blanks fill the 40 of the title field.
  EXPECT_EQ(systems[1].title.Raw(), "Renamed B" + std::string(31, ' '));
  EXPECT_EQ(systems[1].dateCreated, systems_[1].dateCreated);
  EXPECT_EQ(Rules(), rules_);
}

TEST_F(BuilderCatalogueOfThree, DeletingSystemTwoRenumbersSystemThree) {
  const BuilderRun run = Run("M", "{Down}{Del}y{Esc}");
  ASSERT_TRUE(run.status.ok());
  const auto systems = Systems();
  ASSERT_EQ(systems.size(), 2u);
  EXPECT_EQ(systems[0], systems_[0]);
  EXPECT_EQ(systems[1], systems_[2]);
  // B's two rules must leave the rule file together with its catalogue record. If they stayed, C's
  // count of one would pick up "B buy 1" as its own rule.
  EXPECT_EQ(Texts(Rules()),
            (std::vector<std::string>{"A buy 1", "A buy 2", "A sell 1", "C short 1"}));
}

TEST_F(BuilderCatalogueOfThree, DelWithoutYKeepsTheSystem) {
  const auto before = Bytes(kCatalogueFile);
  const BuilderRun run = Run("M", "{Del}n{Esc}");
  ASSERT_TRUE(run.status.ok());
  EXPECT_EQ(Bytes(kCatalogueFile), before);
}

TEST_F(BuilderCatalogue, DeletingTheOnlySystemLeavesBothFilesEmpty) {
  WriteFiles({MakeSystem("Only", 1, 0)}, {MakeStoredRule("only rule")});
  // A capital Y confirms as well as the small one used above. The x then answers the notice that
  // nothing is left to modify.
  const BuilderRun run = Run("M", "{Del}Yx", true);
  ASSERT_TRUE(run.status.ok());
  EXPECT_TRUE(run.Shown("No systems available to modify - must create new."));
  EXPECT_TRUE(Bytes(kCatalogueFile).empty());
  EXPECT_TRUE(Bytes(kRuleFile).empty());
}

TEST_F(BuilderCatalogue, AnEmptyCatalogueEndsWithTheMessage) {
  for (const char* argument : {"M", ""}) {
    // "M" opens the list of systems directly, while the empty argument starts on the CREATE menu
    // and needs a 2 to get there. The x answers the notice in both cases.
    const BuilderRun run = Run(argument, std::string(*argument ? "" : "2") + "x", true);
    ASSERT_TRUE(run.status.ok());
    EXPECT_FALSE(run.endedByEndProgram);
    EXPECT_TRUE(run.Shown("No systems available to modify - must create new."));
  }
}

TEST_F(BuilderCatalogueOfThree, DeletingARuleLowersItsClassCountAndLaterFirstRuleRecords) {
  // System 1, its second rule (the moving-average Buy rule) deleted with Del.
  const BuilderRun run = Run("M", "{Enter}{Down}{Del}{Esc}{Esc}");
  ASSERT_TRUE(run.status.ok());
  const auto systems = Systems();
  // Class counts are indexed by the menu number of the class, so [1] is Buy: two rules become one.
  // The moving-average count drops too, because the deleted rule was the one holding marker 1.
  EXPECT_EQ(systems[0].ruleCount[1], 1);
  EXPECT_EQ(systems[0].averageCount, 0);
  EXPECT_EQ(systems[1], systems_[1]);
  EXPECT_EQ(Texts(Rules()),
            (std::vector<std::string>{"A buy 1", "A sell 1", "B buy 1", "B sell 1", "C short 1"}));
  // The first record of a system is worked out from the counts before it, starting at 1. A now has
  // two rules, so B starts at 3, and B's two put C at 5; before the deletion these were 4 and 6.
  Catalogue catalogue;
  ASSERT_TRUE(ScanCatalogue(dir_.string(), catalogue).ok());
  EXPECT_EQ(catalogue.systems[1].firstRuleRecord, 3);
  EXPECT_EQ(catalogue.systems[2].firstRuleRecord, 5);
}

TEST_F(BuilderCatalogueOfThree, F5SwitchesSuperAndTwiceRestoresIt) {
  BuilderRun run = Run("M", "{Down}{Enter}{Down}{F5}{Esc}{Esc}", true);
  ASSERT_TRUE(run.status.ok());
  EXPECT_EQ(Rules()[4].isSuper, -1);  // system 2's second rule
  // The asterisk marks a super rule. The number restarts with each class, so B's only Sell rule is
  // 1 although it is the system's second rule.
  EXPECT_TRUE(run.Shown(" 1) *B sell 1"));
  // This run works on the files the first one left, so the same keys switch the rule back.
  // Comparing whole records shows that the two switches changed nothing else.
  run = Run("M", "{Down}{Enter}{Down}{F5}{Esc}{Esc}");
  EXPECT_EQ(Rules(), rules_);
}

TEST_F(BuilderCatalogueOfThree, SavingAModifiedSystemReplacesItsRulesInPlace) {
  // System 2, Ins, a Sell time limit of 5 weeks, Finished.
  const BuilderRun run = Run("M",
                             "{Down}{Enter}{Ins}"
                             "2645{Enter}11{Enter}"
                             "5",
                             true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  EXPECT_TRUE(run.Shown("System Saved"));
  EXPECT_TRUE(run.Shown("MODIFYING SYSTEM"));
  const auto systems = Systems();
  ASSERT_EQ(systems.size(), 3u);
  EXPECT_EQ(systems[1].title, systems_[1].title);
  EXPECT_EQ(systems[1].dateCreated, systems_[1].dateCreated);
  // Index 2 is Sell: the stored rule plus the new one.
  EXPECT_EQ(systems[1].ruleCount[2], 2);
  EXPECT_EQ(systems[2], systems_[2]);
  // The new rule belongs behind B's last rule and before C's first. Appended at the end of the
  // file it would be counted as C's, since ownership follows from position alone.
  EXPECT_EQ(Texts(Rules()),
            (std::vector<std::string>{"A buy 1", "A buy 2", "A sell 1", "B buy 1", "B sell 1",
                                      "SELL if position remains open for 5 weeks.", "C short 1"}));
  EXPECT_FALSE(std::filesystem::exists(Path(kRuleTemporary)));
}

TEST_F(BuilderCatalogueOfThree, NoAtTheSaveQuestionDiscardsTheChanges) {
  // Both passes use the same files, so the second also relies on the first having discarded its
  // rule.
  for (const char* answer : {"n", "N"}) {
    const BuilderRun run = Run("M",
                               std::string("{Enter}{Ins}"
                                           "2645{Enter}11{Enter}"
                                           "{Esc}Y") +
                                   answer,
                               true);
    ASSERT_TRUE(run.status.ok());
    EXPECT_TRUE(run.Shown("Would you like to save changes to this system? (Y)"));
    EXPECT_EQ(Systems(), systems_);
    EXPECT_EQ(Rules(), rules_);
  }
}

TEST_F(BuilderCatalogue, FiftySystemsAreChosenByTypedNumbers) {
  std::vector<TradingSystem> systems;
  std::vector<Rule> rules;
  // One rule per system makes system n own the rule at index n - 1, which is why 50 and 12 are
  // checked at 49 and 11 below.
  for (int i = 1; i <= 50; ++i) {
    systems.push_back(MakeSystem("System " + std::to_string(i), 1, 0));
    rules.push_back(MakeStoredRule("rule of " + std::to_string(i)));
  }
  WriteFiles(systems, rules);
  // 5, 0, a third digit that beeps, Enter: system 50; F5 on its rule.
  const BuilderRun run = Run("M",
                             "507{Enter}{F5}{Esc}"
                             "12{Enter}{F5}{Esc}"
                             "99{Enter}{Esc}",
                             true);
  ASSERT_TRUE(run.status.ok());
  const auto after = Rules();
  EXPECT_EQ(after[49].isSuper, -1);
  EXPECT_EQ(after[11].isSuper, -1);
  int supers = 0;
  // Each comparison adds 0 or 1. A total of 2 shows that no rule besides those of systems 50 and
  // 12 was switched.
  for (const Rule& r : after) supers += r.isSuper == -1;
  EXPECT_EQ(supers, 2);
  EXPECT_TRUE(run.Shown("rule of 50"));  // its rule page was shown
}

TEST_F(BuilderCatalogue, DamagedFilesAreReportedNotRead) {
  // The catalogue counts two Buy rules but only one is stored.
  WriteFiles({MakeSystem("Two rules", 2, 0)}, {MakeStoredRule("only one")});
  BuilderRun run = Run("M", "{Esc}");
  ASSERT_FALSE(run.status.ok());
  EXPECT_NE(run.status.message().find("damaged"), std::string::npos) << run.status.message();

  // Now the rule file itself is replaced, and the run starts on the CREATE menu instead of the
  // list, so the check is needed on both ways in. Here the message must name the file.
  std::vector<uint8_t> bytes(300, 0);
  ASSERT_TRUE(WriteFileAtomically(Path(kRuleFile), bytes).ok());
  run = Run("", "{Esc}");
  ASSERT_FALSE(run.status.ok());
  EXPECT_NE(run.status.message().find("sys2db.vtd"), std::string::npos) << run.status.message();
}

}  // namespace
}  // namespace vt
