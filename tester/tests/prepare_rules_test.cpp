// Warm-up weeks, history, base week, slots and the ringless fallback.
#include <gtest/gtest.h>

#include <iterator>

#include "systems/rule_codes.h"
#include "tester/backtest_rules.h"
#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

PreparedRules Prepare(const std::vector<Rule>& buyRules, int firstWeek,
                      std::size_t ringBudget = 1 << 24) {
  SystemRules s = MakeSystemRules(MakeStoredSystem({{}, buyRules}), 1);
  return PrepareRules(s, firstWeek, 10, ringBudget);
}

TEST(TesterPrepare, WarmUpHistoryAndBaseWeek) {
  struct Case {
    const char* what;
    Rule rule;
    int firstWeek;
    int firstTradingWeek;
    int baseWeek;
  } cases[] = {
      {"183, 10-week average, from week 1", MakeRule(183, 10, 0, 1), 1, 12, 1},
      {"183, 10-week average, from week 100", MakeRule(183, 10, 0, 1), 100, 100, 89},
      {"181 needs one week less", MakeRule(181, 10, 0, 1), 1, 11, 1},
      {"171 on the yield adds 39 weeks", MakeRule(171, 4, 0, 1, 1, 5), 1, 45, 1},
      {"91 on 13 weeks", WithHighLow(MakeRule(91, 13, 0, 0, 1, 2), 1), 1, 15, 1},
  };
  for (const Case& c : cases) {
    const PreparedRules p = Prepare({c.rule}, c.firstWeek);
    EXPECT_EQ(p.firstTradingWeek, c.firstTradingWeek) << c.what;
    EXPECT_EQ(p.baseWeek, c.baseWeek) << c.what;
  }
}

Rule Quarterly(Rule r) {
  r.periodWeeks = 13;
  r.length = static_cast<int16_t>(r.length * 13);
  return r;
}

TEST(TesterPrepare, WarmUpCoversEveryWeekARuleReads) {
  // Kinds 203/204 on a quarterly variable read W − 13; quarterly window rules (with or without
  // a ring) their window: back to W − N at the week before, W − N + 13 at the tested week.
  // The first trading week minus what each rule reads back must stay at or after week 1, and
  // the base week of the working copy must hold it.
  struct Case {
    const char* what;
    Rule rule;
    int readsBack;
  } cases[] = {
      {"203 quarterly earnings",
       [] {
         Rule r = MakeRule(203, 0, 5, 1, 1, 8);
         r.periodWeeks = 13;
         return r;
       }(),
       13},
      {"204 quarterly with a lag",
       [] {
         Rule r = MakeRule(204, 0, 5, 2, 1, 6);
         r.periodWeeks = 13;
         r.lag = 26;
         return r;
       }(),
       39},
      {"91 quarterly ringless", WithHighLow(Quarterly(MakeRule(91, 4, 0, 0, 1, 8)), 1), 52},
      {"121 quarterly ringless", Quarterly(MakeRule(121, 4, 10, 0, 1, 8)), 52 - 13},
      {"122 weekly", MakeRule(122, 10, 5, 1, 1, 1), 11},
  };
  for (const Case& c : cases) {
    for (int firstWeek : {1, 30, 200}) {
      const PreparedRules p = Prepare({c.rule}, firstWeek, 0);  // no rings
      EXPECT_GE(p.firstTradingWeek - c.readsBack, 1) << c.what;
      EXPECT_GE(std::max(firstWeek, p.firstTradingWeek) - c.readsBack, p.baseWeek) << c.what;
    }
  }
}

TEST(TesterPrepare, WeeksReadBackOfEveryKind) {
  // The weeks each kind reads before the evaluation week, from its row of the kind table: a
  // weekly rule (N = 10, M = 30), a quarterly one (N = 52, M = 78) and a quarterly one with no
  // length (N = M = 0), which tells the crossing kinds (W − s) from the plain ones.
  struct Case {
    int kind;
    int weekly, quarterly, quarterlyNoLength;
  } cases[] = {
      {44, 0, 0, 0},     {51, 0, 0, 0},     {52, 0, 0, 0},    {131, 0, 0, 0},     {132, 0, 0, 0},
      {72, 10, 52, 0},   {73, 30, 78, 0},   {91, 11, 52, 0},  {121, 10, 39, -13}, {122, 11, 52, 0},
      {142, 10, 52, 0},  {171, 10, 52, 0},  {172, 10, 52, 0}, {173, 10, 52, 13},  {174, 10, 52, 13},
      {181, 9, 39, -13}, {182, 9, 39, -13}, {183, 10, 52, 0}, {184, 10, 52, 0},   {191, 11, 52, 0},
      {192, 11, 52, 0},  {193, 11, 52, 0},  {194, 11, 52, 0}, {201, 0, 0, 0},     {202, 0, 0, 0},
      {203, 1, 13, 13},  {204, 1, 13, 13},
  };
  ASSERT_EQ(std::size(cases), std::size(kRuleKindRows));
  for (const Case& c : cases) {
    ASSERT_TRUE(IsKnown(ToRuleKind(c.kind))) << c.kind;
    TestRule r;
    r.stored = MakeRule(c.kind, 10, 5, 1);
    r.stored.length2 = 30;
    EXPECT_EQ(WeeksReadBack(r), c.weekly) << c.kind;
    r.periodWeeks = 13;
    r.stored.length = 52;
    r.stored.length2 = 78;
    EXPECT_EQ(WeeksReadBack(r), c.quarterly) << c.kind;
    r.stored.length = r.stored.length2 = 0;
    EXPECT_EQ(WeeksReadBack(r), c.quarterlyNoLength) << c.kind;
  }
  TestRule unknown;
  unknown.stored = MakeRule(99, 10, 5, 1);
  EXPECT_EQ(WeeksReadBack(unknown), 0);
}

TEST(TesterPrepare, SlotsAndRings) {
  SystemRules s = MakeSystemRules(
      MakeStoredSystem({{},
                        {MakeRule(183, 10, 0, 1), WithHighLow(MakeRule(91, 13, 0, 0, 1, 2), 1),
                         MakeRule(121, 8, 10, 0)},
                        {MakeRule(44, 0, 10, 0)},
                        {WithHighLow(MakeRule(192, 5, -5, 2), 2), MakeRule(122, 6, 3, 1)}}),
      1);
  PreparedRules p = PrepareRules(s, 1, 10, 1 << 24);
  EXPECT_EQ(p.averageSlots, 1);
  EXPECT_EQ(p.variabilitySlots, 1);
  EXPECT_EQ(p.highSlots, 2);  // 91 and 121
  EXPECT_EQ(p.lowSlots, 2);   // 121 and 192
  EXPECT_EQ(p.ringCount, 4);
  EXPECT_EQ(p.ringLength, 13);
  EXPECT_EQ(s.rules[2].ringIndex, 3);  // 121: high ring 3, low ring 2
  EXPECT_TRUE(s.classes[1].hasRunningFigure);
  EXPECT_FALSE(s.classes[2].hasRunningFigure);
  EXPECT_TRUE(s.classes[3].hasRunningFigure);

  // A budget for one ring of 11 positions × 14 values: the first window rule gets it, the others
  // go without.
  PreparedRules small = PrepareRules(s, 1, 10, 11 * 14 * sizeof(float));
  EXPECT_EQ(small.ringCount, 1);
  EXPECT_EQ(s.rules[1].ringIndex, 1);
  EXPECT_EQ(s.rules[2].ringIndex, 0);
  EXPECT_EQ(s.rules[3].ringIndex, 0);
}

TEST(TesterPrepare, RulesThatCannotBeEvaluatedNeverHold) {
  SystemRules s = MakeSystemRules(
      MakeStoredSystem(
          {{}, {MakeRule(999, 4, 0, 1), MakeRule(171, 4, 0, 1, 14, 4), MakeRule(181, 0, 0, 1)}}),
      1);
  PrepareRules(s, 1, 1, 0);
  for (const TestRule& r : s.rules) EXPECT_FALSE(r.usable);
}

}  // namespace
}  // namespace vt
