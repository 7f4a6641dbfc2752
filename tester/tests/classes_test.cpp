// How the rules of a class combine, which classes may trade, and the order inside a week.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

// Drives EvaluateClass on small fixture databases to pin when a class triggers, when the position
// or the account bars it, and how much of its evaluation still runs then. Each test builds an
// EngineHarness, changes its engine state directly (shares, cash, settings, observer) and
// evaluates single classes; the last one goes through RunTest and reads the transactions from the
// harness's sink. Engine state lasts from call to call within a test, so the expected messages,
// figures and evaluation counts depend on the order of the calls.
Rule AlwaysTrue() {
  return MakeRule(201, 0, 0, 1);
}  // price above 0
Rule AlwaysFalse() {
  return MakeRule(202, 0, 0, 2);
}  // price below 0
// Differs from AlwaysTrue only in its object, 6 instead of 1. The outcome is the same for each
// position, which lets one evaluation serve a whole week.
Rule MarketWideTrue() {
  return MakeRule(201, 0, 0, 1, 6, 4);
}  // S&P 500 above 0

class LimitObserver final : public TestObserver {
 public:
  void OnAccountLimit(AccountLimit limit) override { limits.push_back(limit); }
  std::vector<AccountLimit> limits;
};

// One true SUPER rule is enough, whatever the normal rules say. Without one, all normal rules must
// hold and there must be at least one: a class that is empty or has only false SUPER rules does
// not trigger.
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
    // The empty first list stands for class 0, which MakeStoredSystem does not read, so the rules
    // land in BUY. A new engine for each case keeps state from carrying over.
    EngineHarness h(MakeFixtureDatabase(1, 10, 1), MakeStoredSystem({{}, c.rules}));
    EXPECT_EQ(EvaluateClass(h.e, kBuy, 1, 5), c.triggers) << c.what;
  }
}

TEST(TesterClasses, OnlyTheClassesOfThePositionMayTrade) {
  EngineHarness h(
      MakeFixtureDatabase(1, 10, 1),
      MakeStoredSystem({{}, {AlwaysTrue()}, {AlwaysTrue()}, {AlwaysTrue()}, {AlwaysTrue()}}));
  // Flat: entries may trigger, exits not.
  EXPECT_TRUE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_TRUE(EvaluateClass(h.e, kSellShort, 1, 5));
  EXPECT_FALSE(EvaluateClass(h.e, kSell, 1, 5));
  EXPECT_FALSE(EvaluateClass(h.e, kCoverShort, 1, 5));
  // Long: only SELL.
  h.e.book.positions[1].shares = 100;
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_FALSE(EvaluateClass(h.e, kSellShort, 1, 5));
  EXPECT_TRUE(EvaluateClass(h.e, kSell, 1, 5));
  EXPECT_FALSE(EvaluateClass(h.e, kCoverShort, 1, 5));
  // Short: only COVER SHORT.
  h.e.book.positions[1].shares = -100;
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_FALSE(EvaluateClass(h.e, kSell, 1, 5));
  EXPECT_TRUE(EvaluateClass(h.e, kCoverShort, 1, 5));
}

TEST(TesterClasses, OutOfCashAndMarginGates) {
  AccountSettings a = PlainAccount();
  a.borrowMode = kBorrowNone;
  a.targetInvestment = 2000;
  EngineHarness h(MakeFixtureDatabase(1, 10, 1), MakeStoredSystem({{}, {AlwaysTrue()}}), 1, a);
  LimitObserver observer;
  h.e.events.observer = &observer;
  h.e.book.account.cash = 500;  // 500 − 2000 ≤ −1000
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 5));
  // Told once that there is no limit (the first entry class), then that it is reached.
  EXPECT_EQ(observer.limits, (std::vector{AccountLimit::kNone, AccountLimit::kOutOfCash}));
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_EQ(observer.limits.size(), 4u);  // cleared and reached again: each change is told
  h.e.book.account.cash = 1500;
  EXPECT_TRUE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_EQ(observer.limits.back(), AccountLimit::kNone);
  const std::size_t told = observer.limits.size();
  EXPECT_TRUE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_EQ(observer.limits.size(), told);  // no change, nothing told

  h.e.book.terms.settings.borrowMode = kBorrowMargin;
  h.e.book.account.cash = 900;  // 2 × 900 − 2000 + 0 < 0
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 5));
  EXPECT_EQ(observer.limits.back(), AccountLimit::kNotEnoughMargin);
}

TEST(TesterClasses, DisabledEntryClassStillKeepsItsRunningFigures) {
  EngineHarness h(MakeFixtureDatabase(1, 30, 1),
                  MakeStoredSystem({{}, {MakeRule(181, 4, 0, 1), AlwaysTrue()}}));
  h.e.book.positions[1].shares = 100;
  const int64_t before = h.e.rules.ruleEvaluations;
  EXPECT_FALSE(EvaluateClass(h.e, kBuy, 1, 10));
  EXPECT_EQ(h.e.rules.ruleEvaluations - before,
            1);  // the average; the stateless rule is not needed
  EXPECT_EQ(h.e.figures.tables.At(h.e.figures.tables.averages, 1, 1).period, 10);
  // Without running figures the class is skipped at once.
  EngineHarness plain(MakeFixtureDatabase(1, 30, 1), MakeStoredSystem({{}, {AlwaysTrue()}}));
  plain.e.book.positions[1].shares = 100;
  EXPECT_FALSE(EvaluateClass(plain.e, kBuy, 1, 10));
  EXPECT_EQ(plain.e.rules.ruleEvaluations, 0);
}

bool SameFigures(const FigureTables& a, const FigureTables& b) {
  using Table = std::vector<RunningFigure> FigureTables::*;
  // Goes through the five tables by pointer to member, so that one loop compares them all. A table
  // added to FigureTables must be listed here too, or a difference in it goes unnoticed.
  for (Table table : {&FigureTables::averages, &FigureTables::secondAverages,
                      &FigureTables::variability, &FigureTables::highs, &FigureTables::lows}) {
    const auto& x = a.*table;
    const auto& y = b.*table;
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
      // Compares the bits of the value: with == a 0.0 would equal a −0.0, and a NaN would differ
      // from itself.
      if (x[i].period != y[i].period || std::memcmp(&x[i].value, &y[i].value, sizeof(float)) != 0) {
        return false;
      }
    }
  }
  return a.rings == b.rings && a.ringHeads == b.ringHeads;
}

// A disabled class takes only the figure steps of its rules' evaluations: the figures, rings and
// evaluation counts must come out bit for bit as when the same rules are evaluated in full.
TEST(TesterClasses, DisabledClassKeepsTheFiguresOfAFullEvaluation) {
  const auto rule = [](int kind, int length, int variable, int highLow = 0) {
    Rule r = WithHighLow(MakeRule(kind, length, 3, 1, 1, variable), highLow);
    if (variable >= 6 && variable <= 8) r.periodWeeks = 13;
    return r;
  };
  Rule twoAverages = rule(73, 4, 4);
  twoAverages.length2 = 9;
  Rule lagged = rule(183, 6, 4);
  lagged.lag = 2;
  const Rule rules[] = {rule(181, 5, 4), rule(183, 7, 1), rule(72, 3, 2), twoAverages, lagged,
                        rule(91, 8, 2, 1), rule(91, 6, 3, 2), rule(191, 5, 4, 1),
                        rule(194, 7, 4, 2), rule(121, 9, 4), rule(122, 6, 4), rule(122, 5, 1),
                        rule(183, 26, 7), rule(91, 39, 8, 1),
                        // The yield is not a whole number: its sums show any change of order.
                        rule(181, 5, 5), rule(184, 6, 5), rule(72, 4, 5), rule(122, 7, 5),
                        rule(181, 30, 5), rule(183, 40, 5)};
  for (std::size_t ringBudget : {std::size_t{1} << 20, std::size_t{0}}) {
    for (const Rule& r : rules) {
      FixtureDatabase fx = MakeFixtureDatabase(1, 120, 1);
      uint32_t x = 12345u + static_cast<uint32_t>(r.kind);
      for (int w = 1; w <= 120; ++w) {
        x = x * 1103515245u + 12345u;
        WeeklyRecord& wk = fx.Weekly(w, 1);
        wk.close = static_cast<int16_t>(100 + (x >> 16) % 400);
        wk.high = static_cast<int16_t>(wk.close + (x >> 8) % 9);
        wk.low = static_cast<int16_t>(wk.close - (x >> 4) % 7);
        wk.volume = static_cast<int16_t>((x >> 12) % 3000);
        wk.annualDividend = static_cast<int16_t>(10 + (x >> 20) % 90);
      }
      for (auto& q : fx.quarterly)
        q.sharesOutstanding = static_cast<int16_t>(100 + (q.earningsPerShare * 37) % 900);
      const StoredSystem system = MakeStoredSystem({{}, {r, AlwaysTrue()}});
      EngineHarness full(fx, system, 1, PlainAccount(), ringBudget);
      EngineHarness kept(fx, system, 1, PlainAccount(), ringBudget);
      kept.e.book.positions[1].shares = 100;  // BUY disabled: the position is open
      const std::string what = "kind " + std::to_string(r.kind) + " of variable " +
                               std::to_string(r.variable) + ", ring budget " +
                               std::to_string(ringBudget);
      for (int w = 60; w <= 120; w += (w % 7 == 0 ? 3 : 1)) {
        EvaluateClass(full.e, kBuy, 1, w);
        EXPECT_FALSE(EvaluateClass(kept.e, kBuy, 1, w));
        ASSERT_TRUE(SameFigures(full.e.figures.tables, kept.e.figures.tables))
            << what << ", week " << w;
        ASSERT_EQ(kept.e.rules.ruleEvaluations, full.e.rules.ruleEvaluations / 2)
            << what;  // no AlwaysTrue
      }
    }
  }
}

TEST(TesterClasses, MarketWideOutcomesAreEvaluatedOnceAWeek) {
  EngineHarness h(MakeFixtureDatabase(3, 10, 1),
                  MakeStoredSystem({{}, {AlwaysTrue(), MarketWideTrue()}}));
  for (int p = 1; p <= 3; ++p) EXPECT_TRUE(EvaluateClass(h.e, kBuy, p, 5));
  EXPECT_EQ(h.e.rules.ruleEvaluations, 3 + 1);
}

TEST(TesterClasses, AStockBoughtInAWeekIsNotEvaluatedForSellThatWeek) {
  // BUY always holds; SELL holds at once (held more than −1 weeks). The stock is bought in one
  // week and sold in the next, alternately.
  Rule sell = MakeRule(44, 0, -1, 0);
  EngineHarness h(MakeFixtureDatabase(1, 8, 1), MakeStoredSystem({{}, {AlwaysTrue()}, {sell}}));
  bool stopped = false;
  RunTest(h.e, stopped);
  // One transaction a week. If SELL were also tried in the week of the purchase, week 2 would
  // already hold a buy and a sale.
  ASSERT_EQ(h.sink.transactions.size(), 7u);  // weeks 2 .. 8
  for (std::size_t i = 0; i < h.sink.transactions.size(); ++i) {
    EXPECT_EQ(h.sink.transactions[i].week, static_cast<int16_t>(2 + i));
    EXPECT_EQ(h.sink.transactions[i].action, i % 2 == 0 ? kBuy : kSell);
  }
}

}  // namespace
}  // namespace vt
