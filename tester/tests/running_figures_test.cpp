// Running figures are always the figure over their current window, however irregularly their
// rule is evaluated: a figure that missed a week is rebuilt, never updated from a stale sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

#include "tester/tests/engine_harness.h"
#include "tester/window_calc.h"

namespace vt {
namespace {

constexpr int kWeeks = 120;

FixtureDatabase RandomSeries(uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> value(1, 500);
  FixtureDatabase fx = MakeFixtureDatabase(2, kWeeks, 1);
  for (int w = 1; w <= kWeeks; ++w) {
    for (int s = 1; s <= 2; ++s) {
      WeeklyRecord& r = fx.Weekly(w, s);
      r.close = static_cast<int16_t>(value(gen));
      r.high = static_cast<int16_t>(r.close + value(gen) % 7);
      r.low = static_cast<int16_t>(r.close - value(gen) % 5);
      r.volume = static_cast<int16_t>(value(gen));
    }
  }
  return fx;
}

TEST(TesterRunningFigures, ThreeWeekAverageEvaluatedEveryOtherWeekIsTheTrueAverage) {
  FixtureDatabase fx = RandomSeries(7);
  EngineHarness h(fx, MakeStoredSystem({{}, {MakeRule(181, 3, 0, 1)}}));
  RunningFigure& f = h.e.figures.tables.At(h.e.figures.tables.averages, 1, 1);
  for (int w : {7, 9, 11}) h.Eval(0, w);
  const auto close = [&](int w) { return static_cast<float>(fx.Weekly(w, 1).close); };
  EXPECT_FLOAT_EQ(f.value, close(9) + close(10) + close(11));
}

struct Mode {
  const char* what;
  Rule rule;
  std::size_t ringBudget;
};

TEST(TesterRunningFigures, FiguresMatchTheirWindowUnderAnyEvaluationPattern) {
  const Mode modes[] = {
      {"moving average", MakeRule(181, 7, 0, 1), 1 << 20},
      {"window high with a ring", WithHighLow(MakeRule(91, 9, 0, 0, 1, 2), 1), 1 << 20},
      {"window high without a ring", WithHighLow(MakeRule(91, 9, 0, 0, 1, 2), 1), 0},
      {"window low with a ring", WithHighLow(MakeRule(91, 6, 0, 0, 1, 3), 2), 1 << 20},
      {"window low without a ring", WithHighLow(MakeRule(91, 6, 0, 0, 1, 3), 2), 0},
      {"variability of changes", MakeRule(122, 8, 5, 1, 1, 1), 1 << 20},
      {"variability of price ranges", MakeRule(122, 5, 5, 1, 1, 4), 1 << 20},
  };
  for (const Mode& m : modes) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      FixtureDatabase fx = RandomSeries(seed);
      EngineHarness h(fx, MakeStoredSystem({{}, {m.rule}}), 1, PlainAccount(), m.ringBudget);
      TestRule& r = h.rule(0);
      const int n = r.stored.length;
      std::mt19937 gen(seed * 31);
      const auto v = [&](int w, int s) {
        const WeeklyRecord& rec = fx.Weekly(w, s);
        switch (r.stored.variable) {
          case 1:
            return static_cast<float>(rec.volume);
          case 2:
            return static_cast<float>(rec.high);
          case 3:
            return static_cast<float>(rec.low);
          default:
            return static_cast<float>(rec.close);
        }
      };
      for (int w = n + 3; w <= kWeeks; ++w) {
        for (int p = 1; p <= 2; ++p) {
          // Position 1 is evaluated irregularly (as when its class is skipped), 2 every week.
          if (p == 1 && gen() % 5 < 2) continue;
          float got = 0;
          float expected = 0;
          if (r.stored.kind == 181) {
            got = WindowCalc(h.e, r, kMovingAverage, w, p);
            for (int k = w - n + 1; k <= w; ++k) expected += v(k, p);
            expected /= static_cast<float>(n);
          } else if (r.stored.kind == 91) {
            const bool high = r.stored.highLow == 1;
            got = WindowCalc(h.e, r, high ? kWindowHigh : kWindowLow, w - 1, p);
            expected = v(w - n, p);
            for (int k = w - n; k <= w - 1; ++k)
              expected = high ? std::max(expected, v(k, p)) : std::min(expected, v(k, p));
          } else if (r.stored.variable == 4) {
            got = VariabilitySum(h.e, r, w, p);
            for (int k = w - n + 1; k <= w; ++k) {
              expected += static_cast<float>(fx.Weekly(k, p).high - fx.Weekly(k, p).low);
            }
          } else {
            got = VariabilitySum(h.e, r, w, p);
            for (int k = w - n + 1; k <= w; ++k) expected += std::fabs(v(k, p) - v(k - 1, p));
          }
          ASSERT_NEAR(got, expected, 1e-3f * std::max(1.0f, std::fabs(expected)))
              << m.what << " seed " << seed << " week " << w << " position " << p;
        }
      }
    }
  }
}

// The extreme of a ring, bit for bit the one of a scan from the newest value to the oldest:
// rings of every length round a multiple of four, every head, a value that is not a number, and
// zeros of both signs (the first met, newest first, is the figure).
TEST(TesterRunningFigures, RingExtremeIsTheExtremeOfTheScanNewestFirst) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto scan = [](const std::vector<float>& ring, int head, bool high) {
    float h = high ? -99999.0f : 100000000.0f;
    const int k = static_cast<int>(ring.size());
    for (int j = 0; j < k; ++j) {
      const float x = ring[static_cast<std::size_t>((head + j) % k)];
      h = high ? std::max(h, x) : std::min(h, x);
    }
    return h;
  };
  const auto bits = [](float x) {
    uint32_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
  };
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> pick(-3, 3);
  for (int k = 1; k <= 11; ++k) {
    for (int trial = 0; trial < 40; ++trial) {
      std::vector<float> ring(static_cast<std::size_t>(k));
      for (float& x : ring) {
        const int c = pick(gen);
        // Mostly zeros of either sign, with a few small numbers and an odd NaN.
        x = c == 3 ? nan : c == -3 ? -0.0f : c == 2 ? 0.0f : static_cast<float>(c) * 0.5f;
      }
      for (int head = 0; head < k; ++head) {
        for (bool high : {true, false}) {
          EXPECT_EQ(bits(RingExtreme(ring.data(), head, k, high)), bits(scan(ring, head, high)))
              << "k " << k << " head " << head << (high ? " high" : " low");
        }
      }
    }
  }
}

TEST(TesterRunningFigures, QuarterlyAverageIsTheMeanOfItsQuarterlyValuesAndMovesOncePerQuarter) {
  // Earnings per share (variable 8) of quarter q is 5 + s + q in the fixture; a 4-quarter
  // average at week W takes the values at W, W − 13, W − 26, W − 39 and divides by 4.
  FixtureDatabase fx = MakeFixtureDatabase(1, 200, 1);
  for (int q = 0; q < fx.quarterCount; ++q)
    fx.Quarterly(q, 1).earningsPerShare = static_cast<int16_t>(10 * (q + 1));
  Rule rule = MakeRule(181, 52, 0, 1, 1, 8);
  rule.periodWeeks = 13;
  EngineHarness h(fx, MakeStoredSystem({{}, {rule}}));
  TestRule& r = h.rule(0);
  for (int w = 60; w <= 120; ++w) {
    if (w % 3 == 0) continue;  // skipped weeks do not matter
    const float got = WindowCalc(h.e, r, kMovingAverage, w, 1);
    float expected = 0;
    for (int k = 0; k < 4; ++k)
      expected += static_cast<float>(10 * (QuarterOfWeek(w - 13 * k, h.db.anchorWeek) + 1));
    EXPECT_FLOAT_EQ(got, expected / 4) << "week " << w;
  }
}

TEST(TesterRunningFigures, ResetOfAnExitClassRestartsItsFigures) {
  FixtureDatabase fx = RandomSeries(3);
  EngineHarness h(fx, MakeStoredSystem({{}, {}, {MakeRule(181, 4, 0, 1)}}));
  h.Eval(0, 10);
  RunningFigure& f = h.e.figures.tables.At(h.e.figures.tables.averages, 1, 1);
  EXPECT_NE(f.period, RunningFigure::kNotStarted);
  EXPECT_TRUE(DisableClass(h.e, kSell, 1));  // no long position: reset and skipped
  EXPECT_EQ(f.period, RunningFigure::kNotStarted);
}

}  // namespace
}  // namespace vt
