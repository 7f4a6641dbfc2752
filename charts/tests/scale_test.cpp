#include "charts/scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vt::charts {
namespace {

TEST(Scale, LinearAndLogPositions) {
  Scale linear = Scale::Linear(50000, 12500);  // either way round
  EXPECT_EQ(linear.Kind(), ScaleKind::kLinear);
  EXPECT_DOUBLE_EQ(linear.Low(), 12500);
  EXPECT_DOUBLE_EQ(linear.High(), 50000);
  EXPECT_DOUBLE_EQ(linear.Position(20000), 20000);
  EXPECT_DOUBLE_EQ(linear.Beyond(-0.2), 12500 - 0.2 * 37500);
  std::vector<double> steps = linear.Steps(6);
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_DOUBLE_EQ(steps[1], 18750);
  EXPECT_DOUBLE_EQ(steps[6], 50000);

  Scale log = Scale::Log(2, 2000);
  EXPECT_DOUBLE_EQ(log.Low(), std::log10(2.0));
  EXPECT_DOUBLE_EQ(log.Span(), 3);
  EXPECT_DOUBLE_EQ(log.Position(20), std::log10(20.0));
  EXPECT_NEAR(log.Value(log.Position(123.4)), 123.4, 1e-9);
  steps = log.Steps(3);
  EXPECT_NEAR(steps[1], 20, 1e-9);  // a decade a step
  EXPECT_NEAR(steps[3], 2000, 1e-9);
}

// Data that would leave no range or no logarithm still gives a usable scale.
TEST(Scale, EveryRangeIsSound) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    Scale scale;
    double low, high;  // positions expected
  } cases[] = {
      {"equal prices", Scale::Log(20, 20), std::log10(20.0) - 0.1, std::log10(20.0) + 0.1},
      {"a zero low", Scale::Log(0, 500), std::log10(500.0) - 1, std::log10(500.0)},
      {"a negative low", Scale::Log(-3, 500), std::log10(500.0) - 1, std::log10(500.0)},
      {"no positive price", Scale::Log(0, 0), 0, 1},
      {"a price that is no number", Scale::Log(1, nan), 0, 1},
      {"an infinite price", Scale::Log(1, inf), 0, 1},
      {"equal dollars", Scale::Linear(25000, 25000), 22500, 27500},
      {"equal zeros", Scale::Linear(0, 0), -1, 1},
      {"dollars that are no number", Scale::Linear(nan, 5), 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.scale.Low(), c.low, 1e-12) << c.what;
    EXPECT_NEAR(c.scale.High(), c.high, 1e-12) << c.what;
    EXPECT_GT(c.scale.Span(), 0) << c.what;
  }
  // A week without prices sits on the floor of a log scale rather than at minus infinity.
  Scale log = Scale::Log(5, 50);
  EXPECT_DOUBLE_EQ(log.Position(0), log.Low());
  EXPECT_DOUBLE_EQ(log.Position(-1), log.Low());
}

}  // namespace
}  // namespace vt::charts
