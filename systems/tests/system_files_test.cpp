/*
 * Exercises the system file operations on real files in a temporary directory. Most tests lay down
 * a known state with Store, which bypasses the operations under test, then run an operation and
 * read the result back through Scan and Rules or as raw bytes. Rule texts carry their system,
 * class and number, so a misplaced, lost or reordered rule shows up by name. Scan and Rules also
 * resolve leftover temporaries, as each operation does, so a test that wants to see an interrupted
 * state must look at the raw files first.
 */
#include "systems/system_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "data/record_file.h"
#include "data/tests/fixture_database.h"

namespace vt {
namespace {

// A rule whose text names its system, class and number ("S2 C1 R3").
Rule MakeRule(int system, int ruleClass, int number) {
  Rule r;
  char text[40];
  std::snprintf(text, sizeof text, "S%d C%d R%d", system, ruleClass, number);
  r.text.Assign(text);
  r.kind = 72;
  // Length and value vary with the number (rule 1 has 11 and -2.5, rule 2 has 12 and -5), so
  // neighbouring rules of a class differ in more than their text.
  r.length = static_cast<int16_t>(10 + number);
  r.value = -2.5f * number;
  r.object = 1;
  r.variable = 4;
  return r;
}

// Builds a system that satisfies the storing rules: its rules are in class order and as many as
// its counts say. Counts of {2, 1, 0, 0} give the texts C1 R1, C1 R2, C2 R1. Window counts and
// slots are not set here; a test that needs them fills them in.
StoredSystem MakeSystem(int number, std::array<int, 4> counts) {
  StoredSystem s;
  char title[40];
  std::snprintf(title, sizeof title, "SYSTEM %d", number);
  s.system.title.Assign(title);
  s.system.dateCreated.Assign("01-02-1989");
  // Recognisable values, so that a test can tell whether the reserved bytes survive a rewrite.
  s.system.reserved.bytes = {0x12, 0x34};
  for (int c = 1; c <= 4; ++c) {
    // ruleCount is indexed by class from 1, while the counts array starts at 0.
    s.system.ruleCount[c] = static_cast<int16_t>(counts[c - 1]);
    for (int r = 1; r <= counts[c - 1]; ++r) s.rules.push_back(MakeRule(number, c, r));
  }
  return s;
}

// Reduces rules to their texts, so that one comparison checks both content and order and a failure
// prints readably.
std::vector<std::string> RuleTexts(const std::vector<Rule>& rules) {
  std::vector<std::string> texts;
  for (const Rule& r : rules) texts.push_back(r.text.Trimmed());
  return texts;
}

class SystemsFiles : public ::testing::Test {
 protected:
  // Writes the systems straight into the two files.
  void Store(const std::vector<StoredSystem>& systems) {
    // Rules are joined in system order because the rule file holds no system numbers: a system's
    // rules are found purely by adding up the counts before it.
    std::vector<TradingSystem> catalogue;
    std::vector<Rule> rules;
    for (const StoredSystem& s : systems) {
      catalogue.push_back(s.system);
      rules.insert(rules.end(), s.rules.begin(), s.rules.end());
    }
    // ASSERT_TRUE returns from the enclosing function on failure, which is why Store has to return
    // void.
    ASSERT_TRUE(WriteAllRecords(dir.File(kCatalogueFile), catalogue));
    ASSERT_TRUE(WriteAllRecords(dir.File(kRuleFile), rules));
  }
  void StoreThree() {
    // Holds 3 + 0 + 4 = 7 rules. The empty system in the middle tests that a system without rules
    // shifts nothing.
    Store({MakeSystem(1, {2, 1, 0, 0}), MakeSystem(2, {0, 0, 0, 0}), MakeSystem(3, {1, 0, 0, 3})});
  }

  // Scans and checks the invariant: rule records = sum of counts, firstRuleRecord running.
  Catalogue Scan() {
    // Uses EXPECT rather than ASSERT throughout because it returns a value. On a failed scan the
    // catalogue stays empty and the checks below still run.
    Catalogue c;
    Status s = ScanCatalogue(dir.Path(), c);
    EXPECT_TRUE(s) << s.message();
    // Recomputes the first records independently of the code under test. With the three standard
    // systems it goes 1, 4, 4 and ends at 8, one past the 7 records.
    int first = 1;
    for (const CatalogueEntry& e : c.systems) {
      EXPECT_EQ(e.firstRuleRecord, first);
      first += e.system.TotalRules();
    }
    EXPECT_EQ(c.totalRuleRecords, first - 1);
    // Compares the size on disk as well, since the total above comes from the scan itself.
    EXPECT_EQ(ReadBytes(dir.File(kRuleFile)).size(), (first - 1) * Rule::kSize);
    return c;
  }
  // A failed read is recorded as a test failure and gives an empty list.
  std::vector<std::string> Rules(int system) {
    StoredSystem s;
    Status status = ReadSystem(dir.Path(), system, s);
    EXPECT_TRUE(status) << status.message();
    return RuleTexts(s.rules);
  }
  // Holds after a completed rewrite or after any operation that has resolved leftovers, but not
  // straight after a temporariesOnly run.
  void ExpectNoTemporaries() {
    EXPECT_FALSE(FileExists(dir.File(kCatalogueTemporary)));
    EXPECT_FALSE(FileExists(dir.File(kRuleTemporary)));
  }

  // GoogleTest builds a new fixture object for each test, so no files carry over from one test to
  // the next.
  TemporaryDirectory dir;
};

TEST_F(SystemsFiles, MissingFilesReadAsNoSystemsAndAreCreatedEmpty) {
  Catalogue c = Scan();
  EXPECT_TRUE(c.systems.empty());
  EXPECT_EQ(c.totalRuleRecords, 0);
  EXPECT_TRUE(FileExists(dir.File(kCatalogueFile)));
  EXPECT_TRUE(FileExists(dir.File(kRuleFile)));
  StoredSystem s;
  // The file now exists but holds no systems, so even number 1 is out of range.
  EXPECT_FALSE(ReadSystem(dir.Path(), 1, s));
}

TEST_F(SystemsFiles, FirstRuleRecordsFollowTheCounts) {
  StoreThree();
  Catalogue c = Scan();
  ASSERT_EQ(c.systems.size(), 3u);
  EXPECT_EQ(c.systems[0].firstRuleRecord, 1);
  EXPECT_EQ(c.systems[1].firstRuleRecord, 4);  // no rules: the same as the next system
  EXPECT_EQ(c.systems[2].firstRuleRecord, 4);
  // 3 rules of system 1, none of system 2 and 4 of system 3.
  EXPECT_EQ(c.totalRuleRecords, 7);
  EXPECT_EQ(c.systems[2].system.title.Trimmed(), "SYSTEM 3");
  EXPECT_EQ(Rules(3), (std::vector<std::string>{"S3 C1 R1", "S3 C4 R1", "S3 C4 R2", "S3 C4 R3"}));
  EXPECT_TRUE(Rules(2).empty());
  StoredSystem s;
  // The numbers just outside the valid range 1 to 3, one on each side.
  EXPECT_FALSE(ReadSystem(dir.Path(), 4, s));
  EXPECT_FALSE(ReadSystem(dir.Path(), 0, s));
}

TEST_F(SystemsFiles, DamagedFilesAreReportedByNameAndNumbers) {
  struct Case {
    const char* what;
    // Receives the bytes of both files by reference and alters one of them; the entry leaves the
    // other unnamed.
    std::function<void(std::vector<uint8_t>& catalogue, std::vector<uint8_t>& rules)> damage;
    // Part of the message is enough, as it is searched for and not compared whole.
    const char* expected;
  };
  // Intact, the catalogue is 3 * 68 = 204 bytes and the rule file 7 * 196 = 1372. Class counts are
  // two bytes each, with Buy at offset 40 of a record, so 68 + 42 is the Sell count of system 2. A
  // count of 11 also upsets the sum, but the range check runs before the comparison with the rule
  // file and so determines the message.
  const Case cases[] = {
      {"short catalogue", [](auto& c, auto&) { c.resize(c.size() - 2); },
       "sys1db.vtd: length 202 is not a multiple of the record length 68"},
      {"rule file of 300 bytes", [](auto&, auto& r) { r.resize(300); },
       "sys2db.vtd: length 300 is not a multiple of the record length 196"},
      {"a rule record missing", [](auto&, auto& r) { r.resize(r.size() - 196); },
       "sys2db.vtd: holds 6 rule records but the systems of sys1db.vtd count 7 rules"},
      {"a rule record too many", [](auto&, auto& r) { r.resize(r.size() + 196); },
       "sys2db.vtd: holds 8 rule records but the systems of sys1db.vtd count 7 rules"},
      {"a count of 11", [](auto& c, auto&) { PutInt16(c.data() + 68 + 42, 11); },
       "sys1db.vtd: system 2 has 11 Sell rules; a class holds 0 to 10"},
      {"a negative count", [](auto& c, auto&) { PutInt16(c.data() + 40, -1); },
       "sys1db.vtd: system 1 has -1 Buy rules"},
  };
  for (const Case& c : cases) {
    // Puts intact files back, so that each case contains just its own damage.
    StoreThree();
    std::vector<uint8_t> catalogue = ReadBytes(dir.File(kCatalogueFile));
    std::vector<uint8_t> rules = ReadBytes(dir.File(kRuleFile));
    c.damage(catalogue, rules);
    WriteBytes(dir.File(kCatalogueFile), catalogue);
    WriteBytes(dir.File(kRuleFile), rules);
    Catalogue scanned;
    Status s = ScanCatalogue(dir.Path(), scanned);
    EXPECT_FALSE(s) << c.what;
    EXPECT_NE(s.message().find(c.expected), std::string::npos) << c.what << ": " << s.message();
    // Nothing is written over damaged files.
    StoredSystem stored;
    EXPECT_FALSE(ReadSystem(dir.Path(), 1, stored)) << c.what;
    // The braces set the kind and the system number; the other plan fields keep their defaults.
    // The rewrite fails while loading, before any temporary is written.
    EXPECT_FALSE(SystemFileRewrite(dir.Path(), {RewritePlan::Kind::kDeleteSystem, 1})) << c.what;
    EXPECT_EQ(ReadBytes(dir.File(kRuleFile)), rules) << c.what;
  }
}

TEST_F(SystemsFiles, DeletingTheOnlySystemLeavesBothFilesEmpty) {
  Store({MakeSystem(1, {1, 1, 1, 1})});
  ASSERT_TRUE(SystemFileRewrite(dir.Path(), {RewritePlan::Kind::kDeleteSystem, 1}));
  EXPECT_TRUE(Scan().systems.empty());
  // Deleting everything replaces the files with empty ones; it does not remove them.
  EXPECT_EQ(ReadBytes(dir.File(kCatalogueFile)).size(), 0u);
  EXPECT_EQ(ReadBytes(dir.File(kRuleFile)).size(), 0u);
  ExpectNoTemporaries();
}

TEST_F(SystemsFiles, DeletingSystemTwoOfThreeRenumbersTheThird) {
  // Unlike the standard set, system 2 has rules here, so the deletion must take records out of the
  // middle of the rule file.
  Store({MakeSystem(1, {2, 1, 0, 0}), MakeSystem(2, {1, 0, 1, 0}), MakeSystem(3, {1, 0, 0, 3})});
  // Taken before the deletion, because afterwards the same rules are read under number 2.
  const std::vector<std::string> third = Rules(3);
  ASSERT_TRUE(SystemFileRewrite(dir.Path(), {RewritePlan::Kind::kDeleteSystem, 2}));
  Catalogue c = Scan();
  ASSERT_EQ(c.systems.size(), 2u);
  EXPECT_EQ(c.systems[1].system.title.Trimmed(), "SYSTEM 3");
  EXPECT_EQ(c.systems[1].system.reserved.bytes[1], 0x34);
  // System 1 keeps its 3 rules, so the next system starts at record 4.
  EXPECT_EQ(c.systems[1].firstRuleRecord, 4);
  EXPECT_EQ(Rules(2), third);
  EXPECT_EQ(Rules(1), (std::vector<std::string>{"S1 C1 R1", "S1 C1 R2", "S1 C2 R1"}));
  ExpectNoTemporaries();
  // Only two systems remain, so the former last number is refused.
  EXPECT_FALSE(SystemFileRewrite(dir.Path(), {RewritePlan::Kind::kDeleteSystem, 3}));
}

TEST_F(SystemsFiles, DeletingARuleLowersItsCountWindowCountsAndLaterFirstRecords) {
  // Positions 0 and 1 hold the Buy rules, 2 and 3 the Sell rules.
  StoredSystem one = MakeSystem(1, {2, 2, 0, 0});
  one.rules[2].highSlot = 1;  // the first Sell rule keeps a high and a low window (kind 121)
  one.rules[2].lowSlot = 1;
  one.rules[3].averageSlot = 1;
  // Set by hand to match the slots above: one high window, one low window and one average.
  one.system.highWindowCount = 1;
  one.system.lowWindowCount = 1;
  one.system.averageCount = 1;
  Store({one, MakeSystem(2, {1, 0, 0, 0}), MakeSystem(3, {0, 0, 2, 0})});
  const Catalogue before = Scan();

  RewritePlan plan{RewritePlan::Kind::kDeleteRule, 1, 3};  // ordinal 3: Sell rule 1
  // The class is found by walking the counts: ordinal 3 exceeds the 2 Buy rules, but not 2 + 2, so
  // it falls in Sell and that count drops.
  ASSERT_TRUE(SystemFileRewrite(dir.Path(), plan));
  const Catalogue after = Scan();
  const TradingSystem& t = after.systems[0].system;
  EXPECT_EQ(t.ruleCount[kBuy], 2);
  EXPECT_EQ(t.ruleCount[kSell], 1);
  EXPECT_EQ(t.highWindowCount, 0);
  EXPECT_EQ(t.lowWindowCount, 0);
  // Unchanged, since the deleted rule had no averageSlot; the marker belongs to the other Sell
  // rule.
  EXPECT_EQ(t.averageCount, 1);
  // System 2 moves from record 5 to 4 and system 3 from 6 to 5, without any change to their own
  // records.
  EXPECT_EQ(after.systems[1].firstRuleRecord, before.systems[1].firstRuleRecord - 1);
  EXPECT_EQ(after.systems[2].firstRuleRecord, before.systems[2].firstRuleRecord - 1);
  EXPECT_EQ(Rules(1), (std::vector<std::string>{"S1 C1 R1", "S1 C1 R2", "S1 C2 R2"}));
  EXPECT_EQ(Rules(3), (std::vector<std::string>{"S3 C3 R1", "S3 C3 R2"}));

  // Counts never go below 0, even when the stored window count was already 0.
  plan.ruleOrdinal = 3;  // the remaining Sell rule, with averageSlot, twice over
  // The plan is reused, but ordinal 3 now means the rule that was fourth before the first
  // deletion.
  ASSERT_TRUE(SystemFileRewrite(dir.Path(), plan));
  EXPECT_EQ(Scan().systems[0].system.averageCount, 0);
  plan.ruleOrdinal = 3;
  EXPECT_FALSE(SystemFileRewrite(dir.Path(), plan)) << "system 1 now holds 2 rules";
  plan.ruleOrdinal = 0;
  EXPECT_FALSE(SystemFileRewrite(dir.Path(), plan));
}

TEST_F(SystemsFiles, SavingAModifiedSystemReplacesItsRulesInPlace) {
  StoreThree();
  // Four rules replace three, so the systems behind must shift by one record.
  StoredSystem changed = MakeSystem(1, {0, 3, 0, 1});
  changed.system.title.Assign("SYSTEM 1");
  RewritePlan plan{RewritePlan::Kind::kSaveSystem, 1};
  plan.replacement = changed;
  ASSERT_TRUE(SystemFileRewrite(dir.Path(), plan));
  const Catalogue c = Scan();
  ASSERT_EQ(c.systems.size(), 3u);
  // Compares the whole record, as a save stores it exactly as given.
  EXPECT_EQ(c.systems[0].system, changed.system);
  EXPECT_EQ(Rules(1), RuleTexts(changed.rules));
  // Record 1 plus the 4 new rules of system 1; system 2 still has none.
  EXPECT_EQ(c.systems[2].firstRuleRecord, 5);
  EXPECT_EQ(Rules(3), (std::vector<std::string>{"S3 C1 R1", "S3 C4 R1", "S3 C4 R2", "S3 C4 R3"}));

  // A system whose rules disagree with its counts is refused.
  plan.replacement.rules.pop_back();
  // The counts still say 4 while 3 rules are carried.
  EXPECT_FALSE(SystemFileRewrite(dir.Path(), plan));
  // Here 11 rules match a count of 11, so it is the limit of 10 per class that refuses the system.
  plan.replacement = MakeSystem(1, {11, 0, 0, 0});
  EXPECT_FALSE(SystemFileRewrite(dir.Path(), plan));
}

TEST_F(SystemsFiles, SavingANewSystemAndCopyingAppendAtTheEnd) {
  StoreThree();
  // Number 0 asks for a new system, which is appended behind the last one.
  RewritePlan plan{RewritePlan::Kind::kSaveSystem, 0};
  plan.replacement = MakeSystem(4, {1, 1, 0, 0});
  ASSERT_TRUE(SystemFileRewrite(dir.Path(), plan));
  EXPECT_EQ(Scan().systems.size(), 4u);
  EXPECT_EQ(Rules(4), (std::vector<std::string>{"S4 C1 R1", "S4 C2 R1"}));

  StoredSystem copy;
  ASSERT_TRUE(ReadSystem(dir.Path(), 3, copy));
  copy.system.title.Assign("COPY OF 3");
  int number = 0;
  ASSERT_TRUE(AppendSystem(dir.Path(), copy, number));
  // The new number is the catalogue's size after the append: three systems, the saved one and the
  // copy.
  EXPECT_EQ(number, 5);
  const Catalogue c = Scan();
  EXPECT_EQ(c.systems[4].firstRuleRecord, 10);  // after all 9 earlier rules
  EXPECT_EQ(c.systems[4].system.reserved, copy.system.reserved);
  // The copied rules are untouched, so their texts still name system 3.
  EXPECT_EQ(Rules(5), Rules(3));
  ExpectNoTemporaries();
}

TEST_F(SystemsFiles, TemporariesOnlyWritesTheRuleTemporaryAndNothingElse) {
  StoreThree();
  const auto catalogue = ReadBytes(dir.File(kCatalogueFile));
  const auto rules = ReadBytes(dir.File(kRuleFile));
  RewritePlan plan{RewritePlan::Kind::kSaveSystem, 0};
  plan.replacement = MakeSystem(4, {1, 0, 0, 1});
  plan.temporariesOnly = true;
  ASSERT_TRUE(SystemFileRewrite(dir.Path(), plan));
  EXPECT_EQ(ReadBytes(dir.File(kCatalogueFile)), catalogue);
  EXPECT_EQ(ReadBytes(dir.File(kRuleFile)), rules);
  // The rewrite returns before the catalogue temporary is written.
  EXPECT_FALSE(FileExists(dir.File(kCatalogueTemporary)));
  // The temporary holds the full new rule file, the 7 old rules and 2 new ones, not just the
  // addition.
  EXPECT_EQ(ReadBytes(dir.File(kRuleTemporary)).size(), rules.size() + 2 * Rule::kSize);
  // A left-over rule temporary is dropped by the next use; the originals stand.
  EXPECT_EQ(Scan().systems.size(), 3u);
  ExpectNoTemporaries();
  EXPECT_EQ(ReadBytes(dir.File(kRuleFile)), rules);
}

// An interruption at each step of the replacement leaves the old or the new files whole, and
// the next use of the files resolves the left-over temporaries.
TEST_F(SystemsFiles, InterruptedRewritesLeaveOldOrNewFilesWhole) {
  // The files a complete deletion of system 1 gives.
  std::vector<uint8_t> newCatalogue, newRules;
  {
    // Runs the same deletion without interruption to get the exact bytes that a finished rewrite
    // must produce.
    StoreThree();
    ASSERT_TRUE(SystemFileRewrite(dir.Path(), {RewritePlan::Kind::kDeleteSystem, 1}));
    newCatalogue = ReadBytes(dir.File(kCatalogueFile));
    newRules = ReadBytes(dir.File(kRuleFile));
  }
  for (int step = 1; step <= 3; ++step) {
    StoreThree();
    const auto oldCatalogue = ReadBytes(dir.File(kCatalogueFile));
    const auto oldRules = ReadBytes(dir.File(kRuleFile));
    // The setting clears itself when it fires, so it has to be armed again in each round.
    InterruptSystemFileRewriteForTesting(step);
    EXPECT_FALSE(SystemFileRewrite(dir.Path(), {RewritePlan::Kind::kDeleteSystem, 1}));
    const bool renamed = step == 3;
    // The catalogue is renamed last, so it is still the old one after any of the three steps.
    // These raw reads must come before Scan, which would resolve the interruption.
    EXPECT_EQ(ReadBytes(dir.File(kCatalogueFile)), oldCatalogue) << step;
    EXPECT_EQ(ReadBytes(dir.File(kRuleFile)), renamed ? newRules : oldRules) << step;

    const Catalogue c = Scan();
    ExpectNoTemporaries();
    // After steps 1 and 2 the rule temporary exists and the rewrite is discarded, leaving 3
    // systems. After step 3 just the catalogue temporary is left; its 4 counted rules agree with
    // the new rule file, so the rename is completed and 2 systems remain.
    EXPECT_EQ(c.systems.size(), renamed ? 2u : 3u) << step;
    EXPECT_EQ(ReadBytes(dir.File(kCatalogueFile)), renamed ? newCatalogue : oldCatalogue) << step;
    EXPECT_EQ(ReadBytes(dir.File(kRuleFile)), renamed ? newRules : oldRules) << step;
  }
  // A copy interrupted before its renames leaves nothing of the copy behind.
  StoreThree();
  StoredSystem copy = MakeSystem(9, {3, 0, 0, 0});
  int number = 0;
  // Both temporaries are complete at this point, but neither has been renamed.
  InterruptSystemFileRewriteForTesting(2);
  EXPECT_FALSE(AppendSystem(dir.Path(), copy, number));
  EXPECT_EQ(Scan().systems.size(), 3u);
}

TEST_F(SystemsFiles, LeftOverCatalogueTemporaryThatDisagreesIsDropped) {
  StoreThree();
  // One whole record by length, but each two-byte count reads 0x0101 = 257, far above 10, so
  // recovery drops the file instead of renaming it.
  WriteBytes(dir.File(kCatalogueTemporary), std::vector<uint8_t>(68, 0x01));
  const auto catalogue = ReadBytes(dir.File(kCatalogueFile));
  EXPECT_EQ(Scan().systems.size(), 3u);
  ExpectNoTemporaries();
  EXPECT_EQ(ReadBytes(dir.File(kCatalogueFile)), catalogue);
}

TEST_F(SystemsFiles, InPlaceUpdates) {
  StoreThree();
  // The super/normal switch, twice, restores the rule.
  StoredSystem three;
  ASSERT_TRUE(ReadSystem(dir.Path(), 3, three));
  Rule rule = three.rules[1];
  // System 3 starts at record 4, and its rule at index 1 is therefore record 5.
  const int record = Scan().systems[2].firstRuleRecord + 1;
  rule.isSuper = -1;
  ASSERT_TRUE(WriteRuleInPlace(dir.Path(), record, rule));
  ASSERT_TRUE(ReadSystem(dir.Path(), 3, three));
  EXPECT_EQ(three.rules[1].isSuper, -1);
  rule.isSuper = 0;
  ASSERT_TRUE(WriteRuleInPlace(dir.Path(), record, rule));
  ASSERT_TRUE(ReadSystem(dir.Path(), 3, three));
  // Comparing the complete rule shows that switching there and back changed no other field.
  EXPECT_EQ(three.rules[1], MakeRule(3, 4, 1));
  // The rule file holds records 1 to 7, so 8 and 0 lie just outside it.
  EXPECT_FALSE(WriteRuleInPlace(dir.Path(), 8, rule));
  EXPECT_FALSE(WriteRuleInPlace(dir.Path(), 0, rule));

  // Retitling.
  TradingSystem t = Scan().systems[1].system;
  t.title.Assign("RETITLED");
  ASSERT_TRUE(WriteSystemInPlace(dir.Path(), 2, t));
  EXPECT_EQ(Scan().systems[1].system.title.Trimmed(), "RETITLED");
  t.ruleCount[kBuy] = 1;  // would break the rule file
  // The stored record is read first and its counts compared, so the mismatch is refused before
  // anything is written.
  EXPECT_FALSE(WriteSystemInPlace(dir.Path(), 2, t));
  EXPECT_FALSE(WriteSystemInPlace(dir.Path(), 4, t));
  // Called for its checks alone: the refused updates must have left counts and rule records in
  // agreement.
  Scan();
}

}  // namespace
}  // namespace vt
