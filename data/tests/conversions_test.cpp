/*
 * Checks the conversions from stored integers to displayed units with small hand-computed cases,
 * and their result when a divisor is zero.
 */
#include "data/conversions.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(DataConversions, DisplayedUnits) {
  EXPECT_FLOAT_EQ(AdjustedPrice(255, 100), 25.5f);
  WeeklyRecord w;
  w.close = 300;
  w.splitDivisor = 50;
  // 300 * 10 / 50 = 60.
  EXPECT_FLOAT_EQ(TradedPrice(w), 60);
  EXPECT_FLOAT_EQ(VolumeThousands(1200, 40), 480);
  EXPECT_FLOAT_EQ(DividendPaidDollars(25, 10), 0.25f);
  EXPECT_FLOAT_EQ(YieldPercent(15, 300), 1);
  EXPECT_FLOAT_EQ(EarningsPerShareDollars(30, 10), 3);
  EXPECT_FLOAT_EQ(PriceEarnings(30, 3), 10);
  EXPECT_FLOAT_EQ(MarketPriceEarnings(300, 20), 150);
  // The product is 90,000,000, far beyond 16 bits; the result is a hundredth of it.
  EXPECT_FLOAT_EQ(CapitalisationMillions(30000, 3000), 900000);  // a 32-bit product
}

// Comparing with 0 also rejects the infinity or NaN a plain float division would give.
TEST(DataConversions, ZeroDivisorsGiveZero) {
  EXPECT_EQ(AdjustedPrice(255, 0), 0);
  EXPECT_EQ(TradedPrice(WeeklyRecord{}), 0);
  EXPECT_EQ(DividendPaidDollars(25, 0), 0);
  EXPECT_EQ(YieldPercent(15, 0), 0);
  EXPECT_EQ(EarningsPerShareDollars(30, 0), 0);
  EXPECT_EQ(PriceEarnings(30, 0), 0);
  EXPECT_EQ(MarketPriceEarnings(300, 0), 0);
  EXPECT_EQ(GroupDivisor(MarketDatabase{}, 1), 0);
}

}  // namespace
}  // namespace vt
