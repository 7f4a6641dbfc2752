// How the rules of a class combine, which classes may trade, and the order inside a week.
#include <gtest/gtest.h>

#include <string>

#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

Rule AlwaysTrue() { return MakeRule(201, 0, 0, 1); }    // price above 0
Rule AlwaysFalse() { return MakeRule(202, 0, 0, 2); }   // price below 0
Rule MarketWideTrue() { return MakeRule(201, 0, 0, 1, 6, 4); }  // S&P 500 above 0

class MessageObserver final : public TestObserver {
 public:
  void OnMessage(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

TEST(TesterClasses, SuperAndNormalRulesCombine) {
  struct Case {
    const char* what;
    std::vector<Rule> rules;
    bool triggers;
  } cases[] = {
      {"one SUPER true, a normal false", {Super(AlwaysTrue()), AlwaysTrue(), AlwaysFalse()}, true},
      {"all normal true", {AlwaysTrue(), AlwaysTrue()}, true},
      {"one normal false", {AlwaysTrue(), AlwaysFalse()}, false},
      {"only SUPER rules, none true", {Super(AlwaysFalse()), Super(AlwaysFalse())}, false},
      {"only SUPER rules, one true", {Super(AlwaysFalse()), Super(AlwaysTrue())}, true},
      {"no rules", {}, false},
  };
  for (const Case& c : cases) {
    EngineHarness h(MakeFixtureDatabase(1, 10, 1), MakeStoredSystem({{}, c.rules}));
    EXPECT_EQ(EvaluateClass(h.e, kBuy, 1, 5), c.triggers) << c.what;
  }
}

TEST(TesterClasses, OnlyTheClassesOfThePositionMayTrade) {
  EngineHarness h(MakeFixtureDatabase(1, 10, 1),
                  MakeStoredSystem({{}, {AlwaysTrue()}, {AlwaysTrue()}, {AlwaysTrue()}, {AlwaysTrue()}}));
  // Flat: entries may trigger, exits not.
  EXPECT_TRUE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_TRUE(EvaluateClass(h.e, kSellShort, 1, 5));
  EXPECT_FALSE(EvaluateClass(h.e, kSell, 1, 5));
  EXPECT_FALSE(EvaluateClass(h.e, kCoverShort, 1, 5));
  // Long: only SELL.
  h.e.positions[1].shares = 100;
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_FALSE(EvaluateClass(h.e, kSellShort, 1, 5));
  EXPECT_TRUE(EvaluateClass(h.e, kSell, 1, 5));
  EXPECT_FALSE(EvaluateClass(h.e, kCoverShort, 1, 5));
  // Short: only COVER SHORT.
  h.e.positions[1].shares = -100;
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_FALSE(EvaluateClass(h.e, kSell, 1, 5));
  EXPECT_TRUE(EvaluateClass(h.e, kCoverShort, 1, 5));
}

TEST(TesterClasses, OutOfCashAndMarginGates) {
  AccountSettings a = PlainAccount();
  a.borrowMode = kBorrowNone;
  a.targetInvestment = 2000;
  EngineHarness h(MakeFixtureDatabase(1, 10, 1), MakeStoredSystem({{}, {AlwaysTrue()}}), 1, a);
  MessageObserver observer;
  h.e.observer = &observer;
  h.e.account.cash = 500;  // 500 − 2000 ≤ −1000
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 5));
  ASSERT_FALSE(observer.messages.empty());
  EXPECT_EQ(observer.messages.back(), "OUT OF CASH      ");
  h.e.account.cash = 1500;
  EXPECT_TRUE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_EQ(observer.messages.back(), "                 ");

  h.e.terms.settings.borrowMode = kBorrowMargin;
  h.e.account.cash = 900;  // 2 × 900 − 2000 + 0 < 0
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_EQ(observer.messages.back(), "NOT ENOUGH MARGIN");
}

TEST(TesterClasses, DisabledEntryClassStillKeepsItsRunningFigures) {
  EngineHarness h(MakeFixtureDatabase(1, 30, 1),
                  MakeStoredSystem({{}, {MakeRule(181, 4, 0, 1), AlwaysTrue()}}));
  h.e.positions[1].shares = 100;
  const int64_t before = h.e.ruleEvaluations;
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 10));
  EXPECT_EQ(h.e.ruleEvaluations - before, 1);  // the average; the stateless rule is not needed
  EXPECT_EQ(h.e.figures.At(h.e.figures.averages, 1, 1).period, 10);
  // Without running figures the class is skipped at once.
  EngineHarness plain(MakeFixtureDatabase(1, 30, 1), MakeStoredSystem({{}, {AlwaysTrue()}}));
  plain.e.positions[1].shares = 100;
  EXPECT_FALSE(EvaluateClass(plain.e, kBuy, 1, 10));
  EXPECT_EQ(plain.e.ruleEvaluations, 0);
}

TEST(TesterClasses, MarketWideOutcomesAreEvaluatedOnceAWeek) {
  EngineHarness h(MakeFixtureDatabase(3, 10, 1), MakeStoredSystem({{}, {AlwaysTrue(), MarketWideTrue()}}));
  for (int p = 1; p <= 3; ++p) EXPECT_TRUE(EvaluateClass(h.e, kBuy, p, 5));
  EXPECT_EQ(h.e.ruleEvaluations, 3 + 1);
}

TEST(TesterClasses, AStockBoughtInAWeekIsNotEvaluatedForSellThatWeek) {
  // BUY always holds; SELL holds at once (held more than −1 weeks). The stock is bought in one
  // week and sold in the next, alternately.
  Rule sell = MakeRule(44, 0, -1, 0);
  EngineHarness h(MakeFixtureDatabase(1, 8, 1), MakeStoredSystem({{}, {AlwaysTrue()}, {sell}}));
  bool stopped = false;
  RunTest(h.e, stopped);
  ASSERT_EQ(h.sink.transactions.size(), 7u);  // weeks 2 .. 8
  for (std::size_t i = 0; i < h.sink.transactions.size(); ++i) {
    EXPECT_EQ(h.sink.transactions[i].week, static_cast<int16_t>(2 + i));
    EXPECT_EQ(h.sink.transactions[i].action, i % 2 == 0 ? kBuy : kSell);
  }
}

}  // namespace
}  // namespace vt
