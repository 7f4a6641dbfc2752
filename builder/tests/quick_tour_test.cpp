// The quick tour ("D"): the scripted build of "BUY on weak relative strength", which leaves the
// system files exactly as they were, and F10 at any of its waits.
#include <gtest/gtest.h>

#include "builder/tests/builder_fixture.h"

namespace vt {
namespace {

// Puts one system with two rules on disk before each test and remembers the exact bytes of both
// files, so that a tour can be shown to have left them alone.
class BuilderQuickTour : public BuilderFixture {
 protected:
  void SetUp() override {
    BuilderFixture::SetUp();
    WriteFiles({MakeSystem("Saved before", 1, 1)},
               {MakeStoredRule("first"), MakeStoredRule("second")});
    catalogue_ = Bytes(kCatalogueFile);
    rules_ = Bytes(kRuleFile);
  }
  // Leftover temporary files count as a change too, even when both system files still match byte
  // for byte.
  void ExpectFilesUntouched() {
    EXPECT_EQ(Bytes(kCatalogueFile), catalogue_);
    EXPECT_EQ(Bytes(kRuleFile), rules_);
    EXPECT_FALSE(std::filesystem::exists(Path(kRuleTemporary)));
    EXPECT_FALSE(std::filesystem::exists(Path(kCatalogueTemporary)));
  }
  std::vector<uint8_t> catalogue_, rules_;
};

TEST_F(BuilderQuickTour, BuildsTheExampleSystemAndKeepsNothing) {
  const BuilderRun run = Run("D", std::string(400, 'x'), true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  // This flag is what F10 sets in the last test, so a tour watched to its end must leave it false.
  EXPECT_FALSE(run.endedByEndProgram) << run.finalScreen;
  ExpectFilesUntouched();
  for (const char* text :
       {"You are about to observe an entire (albeit simple) trading system built",
        "THESE KEYS ARE ALL DISBALED DURING THE QUICK TOUR.",
        "You are about to build a RULE for buying or selling", "QUICK TOUR",
        "Current PRICE of STOCK/SP500 crosses DOWN thru its 39 week moving avg",
        "VOLUME of STOCK/MARKET changes in UP direction 1 consecutive weeks",
        "SELL if position remains open for 12 weeks.",
        "Rule successfully built - any key to continue", "BUY on weak relative strength",
        "You have just witnessed the building of a trading system entirely"}) {
    EXPECT_TRUE(run.Shown(text)) << text;
  }
  // The tour asked no index question for the Volume rule: the indicator menu was shown once.
  int indicatorScreens = 0;
  for (const std::string& s : run.screens) {
    indicatorScreens += s.find("BROAD MARKET INDICATOR SELECTION") != std::string::npos;
  }
  EXPECT_EQ(indicatorScreens, 1);
}

TEST_F(BuilderQuickTour, WorksWithoutSystemFilesAndCreatesThemEmpty) {
  // SetUp has already written both files, so they are removed again here. ExpectFilesUntouched
  // does not fit this test, because the remembered bytes are those of the saved system.
  std::filesystem::remove(Path(kCatalogueFile));
  std::filesystem::remove(Path(kRuleFile));
  const BuilderRun run = Run("D", std::string(400, 'x'));
  ASSERT_TRUE(run.status.ok());
  EXPECT_TRUE(Bytes(kCatalogueFile).empty());
  EXPECT_TRUE(Bytes(kRuleFile).empty());
  EXPECT_FALSE(std::filesystem::exists(Path(kRuleTemporary)));
}

TEST_F(BuilderQuickTour, F10AtAnyWaitEndsAtOnceWithoutWriting) {
  // An uninterrupted tour comes first, only to learn how many key waits there are: one screen is
  // recorded at each.
  const BuilderRun whole = Run("D", std::string(400, 'x'), true);
  const int waits = static_cast<int>(whole.screens.size());
  // Without a lower bound, a tour that stopped early would shorten the loop below and the test
  // would still pass.
  ASSERT_GT(waits, 23);
  for (int n = 0; n < waits; ++n) {
    // The n keys answer the first n waits, so F10 arrives at the next one: n = 0 hits the first
    // wait and n = waits - 1 the last.
    const BuilderRun run = Run("D", std::string(n, 'x') + "{F10}");
    EXPECT_TRUE(run.endedByEndProgram) << "F10 after " << n << " keys";
    // Checked after every pass because all passes share one directory; a write is then reported
    // close to the wait that caused it.
    ExpectFilesUntouched();
  }
}

}  // namespace
}  // namespace vt
