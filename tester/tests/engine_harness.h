// A test harness: a fixture database opened from a temporary directory, a system made of given
// rules, and an engine state prepared for it, so that single rules, trades and weeks can be run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "data/market_database.h"
#include "data/tests/fixture_database.h"
#include "tester/account.h"
#include "tester/backtest_run.h"
#include "tester/engine_state.h"
#include "tester/evaluate_rule.h"
#include "tester/window_calc.h"

namespace vt {

// A rule record with the fields the engine reads.
inline Rule MakeRule(int kind, int length, float value, int sense, int object = 1,
                     int variable = 4) {
  Rule r;
  r.kind = static_cast<int16_t>(kind);
  r.length = static_cast<int16_t>(length);
  r.value = value;
  r.sense = static_cast<int16_t>(sense);
  r.object = static_cast<int16_t>(object);
  r.variable = static_cast<int16_t>(variable);
  r.periodWeeks = 1;
  return r;
}
inline Rule Super(Rule r) {
  r.isSuper = -1;
  return r;
}
inline Rule WithHighLow(Rule r, int highLow) {
  r.highLow = static_cast<int16_t>(highLow);
  return r;
}

// rules[c] are the rules of class c (1 .. 4).
inline StoredSystem MakeStoredSystem(const std::vector<std::vector<Rule>>& byClass,
                                     const std::string& title = "TEST SYSTEM") {
  StoredSystem s;
  s.system.title.Assign(title);
  for (int c = 1; c <= 4; ++c) {
    const auto& rules = c < static_cast<int>(byClass.size()) ? byClass[c] : std::vector<Rule>{};
    s.system.ruleCount[c] = static_cast<int16_t>(rules.size());
    for (const Rule& r : rules) s.rules.push_back(r);
  }
  return s;
}

// Settings that keep the arithmetic easy to follow: no interest, commission 10.
inline AccountSettings PlainAccount() {
  AccountSettings a;
  a.initialBalance = 100000;
  a.targetInvestment = 1000;
  a.commission = 10;
  a.borrowMode = kBorrowUnlimited;
  a.borrowText.Assign("UNLIMITED");
  a.borrowRate = 0;
  a.cashRate = 0;
  return a;
}

inline MarketDatabase OpenFixture(const FixtureDatabase& fx, const TemporaryDirectory& dir) {
  EXPECT_TRUE(WriteFixtureDatabase(dir.Path(), fx).ok());
  MarketDatabase db;
  Status s = OpenMarketDatabase(dir.Path(), db);
  EXPECT_TRUE(s.ok()) << s.message();
  return db;
}

struct EngineHarness {
  TemporaryDirectory dir;
  MarketDatabase db;
  SystemRules system;
  MarketView view;
  WeeklyColumns columns;
  EngineState e;
  MemorySink sink;

  EngineHarness(const FixtureDatabase& fx, const StoredSystem& stored, int firstWeek = 1,
                AccountSettings account = PlainAccount(), std::size_t ringBudget = 1 << 24) {
    db = OpenFixture(fx, dir);
    system = MakeSystemRules(stored, 1);
    view.db = &db;
    e.market.view = &view;
    AttachStockWeekSource(view, e.market.fetch);
    BuildWeeklyColumns(view.inMemory, kAllWeeklyColumns, columns);
    view.columns = &columns;
    e.rules.system = &system;
    e.frame.positionCount = db.stockCount;
    e.frame.firstWeek = firstWeek;
    e.frame.lastWeek = db.weekCount;
    e.rules.prepared = PrepareRules(system, firstWeek, db.stockCount, ringBudget);
    e.frame.firstTradingWeek = e.rules.prepared.firstTradingWeek;
    AllocateFigureTables(e.figures.tables, e.rules.prepared, db.stockCount);
    PlanClassResets(e.figures, system);
    e.book.positions.assign(static_cast<std::size_t>(db.stockCount) + 1, PositionState{});
    e.book.terms.settings = account;
    e.events.sink = &sink;
    StartAccount(e.book, db.weekCount, e.frame);
  }

  TestRule& rule(int i) { return system.rules[static_cast<std::size_t>(i)]; }
  bool Eval(int i, int week, int p = 1) { return EvaluateRule(e, rule(i), p, week); }
};

// Two stocks over 8 weeks at the closes given (divisor 10: stored close = dollars), each week's
// high a dollar above and low a dollar below, no dividends; the S&P 500 at 100 without dividend.
inline FixtureDatabase TwoStocksOverEightWeeks(const int (&closes)[2][8]) {
  FixtureDatabase fx = MakeFixtureDatabase(2, 8, 1);
  for (int w = 1; w <= 8; ++w) {
    for (int s = 1; s <= 2; ++s) {
      WeeklyRecord& r = fx.Weekly(w, s);
      r.close = static_cast<int16_t>(closes[s - 1][w - 1]);
      r.high = static_cast<int16_t>(r.close + 1);
      r.low = static_cast<int16_t>(r.close - 1);
      r.dividendPaid = 0;
      r.splitDivisor = 10;
    }
    fx.Calendar(w).sp500 = 100.0f;
    fx.Calendar(w).sp500Dividend = 0;
  }
  return fx;
}

}  // namespace vt
