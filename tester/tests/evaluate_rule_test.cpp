// EvaluateRule by kind, on short price series.
#include <gtest/gtest.h>

#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

// One stock, divisor 10 (stored close = dollars), high and low one point around the close
// unless given.
FixtureDatabase Series(const std::vector<int>& closes, const std::vector<int>& highs = {}) {
  // The length of closes sets the number of weeks. Weeks count from 1 and the vectors from 0, so
  // closes[0] is week 1.
  FixtureDatabase fx = MakeFixtureDatabase(1, static_cast<int>(closes.size()), 1);
  for (int w = 1; w <= fx.weekCount; ++w) {
    WeeklyRecord& r = fx.Weekly(w, 1);
    r.close = static_cast<int16_t>(closes[static_cast<std::size_t>(w - 1)]);
    // A highs list that is given must be at least as long as closes, since it is indexed for each
    // week without a bounds check.
    r.high =
        static_cast<int16_t>(highs.empty() ? r.close + 1 : highs[static_cast<std::size_t>(w - 1)]);
    r.low = static_cast<int16_t>(r.close - 1);
  }
  return fx;
}

// One rule with its own price series. The outcomes must not be empty and must run in rising week
// order, because the test walks them with a single index.
struct KindCase {
  const char* what;
  Rule rule;
  std::vector<int> closes;
  std::vector<int> highs;
  std::vector<std::pair<int, bool>> outcomes;  // (week, expected); earlier weeks are evaluated too
};

TEST(TesterEvaluateRule, KindsOnPriceSeries) {
  // In the 13-week high case, week 16 (60) beats the 50 that tops weeks 3 to 15, week 17 (55)
  // stays under that 60, and week 18 (61) passes it. In the crossing case, 105 in week 3 is under
  // 110 (week 1 plus 10%), while 115 in week 4 is over 110 (week 2 plus 10%). For 122 the range is
  // 2 on a price of 50, which is 4% and so over 2%.
  const std::vector<KindCase> cases = {
      {"171 at or below 90% of 4 weeks back: 90 vs 100",
       MakeRule(171, 4, -10, 2),
       {100, 100, 100, 100, 100, 90},
       {},
       {{6, true}}},
      {"171 at 91 is above the point",
       MakeRule(171, 4, -10, 2),
       {100, 100, 100, 100, 100, 91},
       {},
       {{6, false}}},
      {"173 crosses up through 10% above",
       MakeRule(173, 2, 10, 1),
       {100, 100, 105, 115, 116},
       {},
       {{4, true}}},
      {"173 with a negative base never holds",
       MakeRule(173, 2, 10, 1),
       {0, -5, -4, 50},
       {},
       {{4, false}}},
      {"183 true in the week it moves above its average, false the week after",
       MakeRule(183, 3, 0, 1),
       {100, 100, 100, 100, 90, 90, 120, 125},
       {},
       {{5, false}, {6, false}, {7, true}, {8, false}}},
      {"91 new 13-week high",
       WithHighLow(MakeRule(91, 13, 0, 0, 1, 2), 1),
       std::vector<int>(18, 40),
       {30, 30, 50, 42, 44, 48, 41, 45, 43, 49, 47, 46, 44, 43, 42, 60, 55, 61},
       {{16, true}, {17, false}, {18, true}}},
      {"121 low at least 90% of the high",
       MakeRule(121, 4, 10, 0),
       {100, 100, 95, 92, 98, 85, 99},
       {},
       {{5, true}, {6, false}}},
      {"142 up three rises: 10 11 12 12 fails",
       MakeRule(142, 3, 50, 1),
       {9, 10, 11, 12, 12},
       {},
       {{5, false}}},
      {"142 total change is from the first point: 10 → 13 is 30% (over 25%)",
       MakeRule(142, 3, 25, 1),
       {9, 10, 11, 12, 13},
       {},
       {{5, false}}},
      {"142 10 → 13 within 31%", MakeRule(142, 3, 31, 1), {9, 10, 11, 12, 13}, {}, {{5, true}}},
      {"142 down", MakeRule(142, 2, -99999, 2), {40, 30, 20, 10}, {}, {{4, true}}},
      {"201 price above 12 dollars",
       MakeRule(201, 0, 12, 1),
       {11, 11, 13},
       {},
       {{2, false}, {3, true}}},
      {"204 crosses down through 12",
       MakeRule(204, 0, 12, 2),
       {13, 13, 11, 10},
       {},
       {{3, true}, {4, false}}},
      {"122 average weekly range (2) over 2% of 50",
       MakeRule(122, 3, 2, 1),
       {50, 50, 50, 50, 50},
       {},
       {{5, true}}},
      {"122 at a current value of 0 does not hold",
       MakeRule(122, 3, 2, 1, 1, 1),
       {50, 50, 50, 50, 50},
       {},
       {{5, false}}},
  };
  for (const KindCase& c : cases) {
    FixtureDatabase fx = Series(c.closes, c.highs);
    // The case is picked by its description, so rewording that text would drop this setup. Volumes
    // of 10 to 40 in weeks 1 to 4 leave only week 5 at 0.
    if (std::string(c.what).find("current value of 0") != std::string::npos) {
      for (int w = 1; w <= fx.weekCount; ++w)
        fx.Weekly(w, 1).volume = static_cast<int16_t>(w == 5 ? 0 : 10 * w);
    }
    // Classes count from 1, so the first list is empty. The rule is then the only one in the
    // system, at index 0 for Eval.
    EngineHarness h(fx, MakeStoredSystem({{}, {c.rule}}));
    std::size_t next = 0;
    const int last = c.outcomes.back().first;
    // Evaluation starts at the first trading week the prepared rule allows, and takes the weeks in
    // order, including those with no expected outcome.
    for (int w = std::max(1, h.e.frame.firstTradingWeek); w <= last; ++w) {
      const bool got = h.Eval(0, w);
      if (next < c.outcomes.size() && c.outcomes[next].first == w) {
        EXPECT_EQ(got, c.outcomes[next].second) << c.what << " at week " << w;
        ++next;
      }
    }
    // An expected week before the first trading week, or out of order, is never matched. The index
    // then stops short, and this check fails instead of letting the case pass unseen.
    EXPECT_EQ(next, c.outcomes.size()) << c.what << ": weeks before the warm-up";
  }
}

TEST(TesterEvaluateRule, ExitKinds) {
  FixtureDatabase fx =
      Series({100, 100, 100, 100, 120, 114, 91, 93, 100, 100, 100, 100, 100, 100, 100, 100});
  AccountSettings a = PlainAccount();
  // Without commission the profit is just the price change times 100 shares, which keeps the
  // limits below exact.
  a.commission = 0;
  a.targetInvestment = 10000;  // 100 shares at 100
  // Eval takes the position in this list: 0 is kind 52, 1 is 131, 2 is 44 and 3 is 51.
  EngineHarness h(fx,
                  MakeStoredSystem({{},
                                    {},
                                    {MakeRule(52, 0, -8, 2), MakeRule(131, 0, -500, 2),
                                     MakeRule(44, 0, 10, 0), MakeRule(51, 0, -800, 2)}}),
                  1, a);
  ASSERT_TRUE(OpenLong(h.e.book, h.e.market, 1, 4));
  // The position is opened directly, not by a full run, so the test sets the trade week itself, to
  // the opening week.
  h.e.book.positions[1].lastTradeWeek = 4;
  // 52: a fall of 8% or more from the opening week's stored price (100).
  EXPECT_FALSE(h.Eval(0, 8));  // 93: −7%
  EXPECT_TRUE(h.Eval(0, 7));   // 91: −9%
  EXPECT_FALSE(h.Eval(0, 6));  // 114
  // 131: liquidation rose to 12000 (week 5), now 11400 (week 6): a drop of 600 ≥ 500.
  EXPECT_FALSE(h.Eval(1, 5));
  // The drop counts from the highest value, not from the cost: 11400 is still 1400 above the 10000
  // paid.
  EXPECT_TRUE(h.Eval(1, 6));
  // 44: held for more than 10 weeks: from the 11th week after the opening week.
  EXPECT_FALSE(h.Eval(2, 14));
  // 15 − 4 = 11 weeks is over the limit, while 14 − 4 = 10 only equals it.
  EXPECT_TRUE(h.Eval(2, 15));
  // 51: a loss of 800 or more: 9100 − 10000 = −900 at week 7.
  EXPECT_TRUE(h.Eval(3, 7));
  EXPECT_FALSE(h.Eval(3, 8));  // −700 at 93
}

TEST(TesterEvaluateRule, ToDisplayUnits) {
  // The three divisors differ, so that taking the wrong one for an object or variable changes most
  // results.
  FetchState f;
  f.weekly.splitDivisor = 20;
  f.quarterly.splitDivisor = 40;
  f.group.divisor = 50;
  EXPECT_FLOAT_EQ(ToDisplayUnits(f, 500, DataObject::kStock, DataVariable::kPrice),
                  250.0f);  // 0.1 × 500 / 0.2 = 500 × 10 / 20
  EXPECT_FLOAT_EQ(ToDisplayUnits(f, 500, DataObject::kStock, DataVariable::kVolume), 100.0f);
  EXPECT_FLOAT_EQ(ToDisplayUnits(f, 200, DataObject::kStock, DataVariable::kEarningsPerShare),
                  5.0f);  // 0.01 × 200 / 0.4
  // The group's own divisor applies: 500 × 10 / 50 = 100, where the stock's 20 would give 250.
  EXPECT_FLOAT_EQ(ToDisplayUnits(f, 500, DataObject::kGroup, DataVariable::kPrice), 100.0f);
  EXPECT_FLOAT_EQ(ToDisplayUnits(f, 0.02f, DataObject::kMarket, DataVariable::kYieldRatio), 0.4f);
  // A stock against its group comes back unchanged, whatever the divisors.
  EXPECT_FLOAT_EQ(ToDisplayUnits(f, 7, DataObject::kStockVsGroup, DataVariable::kPrice), 7.0f);
}

}  // namespace
}  // namespace vt
