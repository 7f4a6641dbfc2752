// What a rule keeps when it is accepted: the window markers of its kind and nothing else, the
// markers numbered after the system's window counts, and its lengths in weeks.
#include "builder/rule_acceptance.h"

#include <gtest/gtest.h>

#include <iterator>

#include "systems/rule_codes.h"

namespace vt {
namespace {

// A rule of a kind that passed other leaves on the way: every marker set, a second length, and
// the high (1) or low (2) the user answered.
Rule WithStrayMarkers(RuleKind kind, int answered) {
  Rule r;
  r.kind = ToStored(kind);
  r.averageSlot = r.variabilitySlot = r.highSlot = r.lowSlot = 1;
  r.highLow = static_cast<int16_t>(answered);
  r.length2 = 7;
  return r;
}

TEST(BuilderAcceptance, EveryKindKeepsItsOwnMarkersAndNoStrayOne) {
  // The kinds with markers; every other kind keeps none, no high/low and no second length.
  struct Case {
    int kind;
    bool average, variability, length2;
    int highLow;  // after acceptance; -1: the one answered (the marker of that side alone)
    bool high, low;
  } const cases[] = {
      {72, true, false, false, 0, false, false},  {73, true, false, true, 0, false, false},
      {181, true, false, false, 0, false, false}, {182, true, false, false, 0, false, false},
      {183, true, false, false, 0, false, false}, {184, true, false, false, 0, false, false},
      {122, false, true, false, 0, false, false}, {91, false, false, false, -1, false, false},
      {121, false, false, false, 1, true, true},  {191, false, false, false, 1, true, false},
      {192, false, false, false, 2, false, true}, {193, false, false, false, 1, true, false},
      {194, false, false, false, 2, false, true},
  };
  for (const RuleKindRow& row : kRuleKindRows) {
    Case expected{ToStored(row.kind), false, false, false, 0, false, false};
    for (const Case& c : cases) {
      if (c.kind == expected.kind) expected = c;
    }
    for (int answered = 1; answered <= 2; ++answered) {
      Rule r = WithStrayMarkers(row.kind, answered);
      KeepMarkersOfKind(r);
      const bool answeredSide = expected.highLow == -1;
      EXPECT_EQ(r.averageSlot, expected.average ? 1 : 0) << expected.kind;
      EXPECT_EQ(r.variabilitySlot, expected.variability ? 1 : 0) << expected.kind;
      EXPECT_EQ(r.length2, expected.length2 ? 7 : 0) << expected.kind;
      EXPECT_EQ(r.highLow, answeredSide ? answered : expected.highLow) << expected.kind;
      EXPECT_EQ(r.highSlot, (expected.high || (answeredSide && answered == 1)) ? 1 : 0)
          << expected.kind << " answered " << answered;
      EXPECT_EQ(r.lowSlot, (expected.low || (answeredSide && answered == 2)) ? 1 : 0)
          << expected.kind << " answered " << answered;
    }
  }
}

TEST(BuilderAcceptance, MarkersAreNumberedAfterTheWindowCounts) {
  SystemInMemory system;
  const auto accept = [&](RuleKind kind, int answered, bool quarterly) -> const Rule& {
    const int next = system.RuleCount(kBuy) + 1;
    Rule& r = system.rules[kBuy][next];
    r = WithStrayMarkers(kind, answered);
    r.length = 4;
    r.lag = 2;
    AcceptRule(system, kBuy, "a rule", quarterly);
    return system.rules[kBuy][next];
  };
  // The lack of trend's two windows are its own pair: both counts grow, its slots stay 1.
  const Rule& range = accept(RuleKind::kLackOfTrend, 1, false);
  EXPECT_EQ(range.highSlot, 1);
  EXPECT_EQ(range.lowSlot, 1);
  const Rule& high = accept(RuleKind::kNewHighLow, 1, false);
  EXPECT_EQ(high.highSlot, 2);
  EXPECT_EQ(high.lowSlot, 0);
  const Rule& low = accept(RuleKind::kAgainstLowPoint, 2, true);
  EXPECT_EQ(low.lowSlot, 2);
  EXPECT_EQ(low.length, 4 * kWeeksPerQuarter);
  EXPECT_EQ(low.lag, 2 * kWeeksPerQuarter);
  EXPECT_EQ(low.periodWeeks, kWeeksPerQuarter);
  const Rule& average = accept(RuleKind::kCrossesAverage, 1, false);
  EXPECT_EQ(average.averageSlot, 1);
  EXPECT_EQ(average.periodWeeks, 1);
  const Rule& variability = accept(RuleKind::kVariability, 1, false);
  EXPECT_EQ(variability.variabilitySlot, 1);
  EXPECT_EQ(system.record.highWindowCount, 2);
  EXPECT_EQ(system.record.lowWindowCount, 2);
  EXPECT_EQ(system.record.averageCount, 1);
  EXPECT_EQ(system.record.variabilityCount, 1);
  EXPECT_EQ(system.RuleCount(kBuy), 5);
  EXPECT_EQ(range.text.Trimmed(), "a rule");
}

}  // namespace
}  // namespace vt
