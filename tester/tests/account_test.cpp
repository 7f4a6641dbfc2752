// Share sizing, the trades, interest and the week's close, with the worked figures of the
// account rules.
#include "tester/account.h"

#include <gtest/gtest.h>

#include <limits>

#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

TEST(TesterAccount, ShareSizingRoundsToLotsHalfToEven) {
  struct Case {
    float target, price;
    int32_t buy, sellShort;
  } cases[] = {
      {5000, 40.00f, 100, 100},    // 125 → round(1.25) = 1 → 100
      {5000, 20.00f, 200, 200},    // 250 → round(2.5) = 2 → 200
      {5000, 100.00f, 50, 50},     // 50 → 50
      {5000, 66.67f, 100, 50},     // 75 → 100 for a BUY, 50 for a SELL SHORT
      {5000, 14.2857f, 400, 400},  // 350 → round(3.5) = 4 → 400
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuyShares(c.target, 1e9f, kBorrowUnlimited, c.price), c.buy) << c.price;
    EXPECT_EQ(SellShortShares(c.target, c.price), c.sellShort) << c.price;
  }
  // Nothing may be borrowed: the cash limits the order (1200 / 10 = 120 → 100).
  EXPECT_EQ(BuyShares(2000, 1200, kBorrowNone, 10.0f), 100);
  // Ties go to the even neighbour below zero as well: −2.5 gives −2, not −3.
  EXPECT_EQ(RoundHalfEven(-2.5f), -2.0f);
  EXPECT_EQ(RoundHalfEven(3.5f), 4.0f);
}

TEST(TesterAccount, OrdersAtAVeryLowPriceAreCappedToA16BitLot) {
  // 3000 / 0.01 = 300000 shares would wrap a 16-bit count; the order is the largest lot.
  EXPECT_EQ(BuyShares(3000, 1e9f, kBorrowUnlimited, 0.01f), kLargestOrder);
  EXPECT_EQ(SellShortShares(3000, 0.01f), kLargestOrder);
  // The quotient 1e60 is beyond the range of a float, so the cap has to act before the count is
  // turned into an integer.
  EXPECT_EQ(BuyShares(1e30f, 1e30f, kBorrowUnlimited, 1e-30f), kLargestOrder);
}

// A positive figure on a base of 0 or less, or a negative one on a base of 0 or more, has no
// usable percentage and gives ±99998 with the sign of the move. Between negative figures the
// change is taken on the size of the base: from −2 to −3 is −1 / 2, or −50.
TEST(TesterAccount, PercentChangeCases) {
  struct Case {
    float a, b, expected;
  } cases[] = {
      {110, 100, 10},  {90, 100, -10}, {5, 0, 99998}, {5, -2, 99998}, {-5, 0, -99998},
      {-5, 2, -99998}, {-3, -2, -50},  {-1, -2, 50},  {0, -2, 100},   {0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(PercentChange(c.a, c.b), c.expected) << c.a << " " << c.b;
}

// A one-stock database whose close (stored, divisor 10: the dollar price equals the close) is
// set per week.
FixtureDatabase PriceSeries(const std::vector<int>& closes, int stocks = 1) {
  FixtureDatabase fx = MakeFixtureDatabase(stocks, static_cast<int>(closes.size()), 1);
  for (int w = 1; w <= fx.weekCount; ++w) {
    for (int s = 1; s <= stocks; ++s) {
      WeeklyRecord& r = fx.Weekly(w, s);
      r.close = static_cast<int16_t>(closes[static_cast<std::size_t>(w - 1)]);
      r.high = static_cast<int16_t>(r.close + 1);
      r.low = static_cast<int16_t>(r.close - 1);
      // Cleared so that no dividend enters the worked figures; the dividend test sets its own.
      r.dividendPaid = 0;
    }
  }
  return fx;
}

TEST(TesterAccount, InterestOnBorrowedCashCompoundsWeekly) {
  AccountSettings a = PlainAccount();
  a.borrowRate = 0.104f;
  EngineHarness h(PriceSeries({100, 100, 100}), MakeStoredSystem({}), 1, a);
  h.e.book.account.cash = -1000;
  // The weekly rate is 0.104 / 52 = 0.002, so −1000 becomes −1000 × 1.002 = −1002.
  CloseWeek(h.e.book, h.e.events, h.db, h.e.frame, 2);
  EXPECT_NEAR(h.e.book.account.cash, -1002.0f, 1e-3);
  // The interest is counted on the cash after the charge: 0.002 × −1002 = −2.004, not −2.
  EXPECT_NEAR(h.e.book.account.interestPaid, -2.004f, 1e-4);
  // The minimum is taken after the interest, so it is −1002 and not −1000.
  EXPECT_EQ(h.e.book.account.minimumCash.value, h.e.book.account.cash);
  EXPECT_EQ(h.e.book.account.minimumCash.week, 2);
}

TEST(TesterAccount, SplitDuringALongPositionSellsTheGrownCountAtUnchangedValue) {
  // Stored prices are split-adjusted; the divisor doubles at week 3 (a 2-for-1 split).
  FixtureDatabase fx = PriceSeries({100, 100, 100, 100});
  // The stored close stays 100 while the dollar price, close × 10 / divisor, falls from 100 to 50.
  for (int w = 3; w <= 4; ++w) fx.Weekly(w, 1).splitDivisor = 20;
  EngineHarness h(fx, MakeStoredSystem({}));
  ASSERT_TRUE(OpenLong(h.e.book, h.e.market, 1, 1));  // price 100: 1000 / 100 = 10 → 50 shares
  // The trade week gives the divisor the shares were bought under: 10 in week 1 against 20 at the
  // sale turns 50 shares into 100.
  h.e.book.positions[1].lastTradeWeek = 1;
  RecordTransaction(h.e.book, h.e.events, 1, 1, kBuy);
  EXPECT_EQ(h.e.book.positions[1].shares, 50);
  ValuePosition(h.e.book, h.e.market, 1,
                3);  // value at week 3: 50 / 10 × 10 × 100 = 5000, as before the split
  EXPECT_FLOAT_EQ(h.e.book.account.longValue, 5000.0f);
  ASSERT_TRUE(CloseLong(h.e.book, h.e.market, 1, 4));
  EXPECT_EQ(h.e.book.lastTrade.shares, 100);              // twice the shares bought
  EXPECT_FLOAT_EQ(h.e.book.lastTrade.price, 50.0f);       // 100 × 10 / 20
  EXPECT_FLOAT_EQ(h.e.book.lastTrade.netProfit, -20.0f);  // both commissions
}

TEST(TesterAccount, ShortCoveredForAProfitMovesCashByTheProfitOnly) {
  // Proceeds 9990 (commission 10), covered for 8000 + 10 commission: net profit 1980.
  FixtureDatabase fx = PriceSeries({100, 80});
  AccountSettings a = PlainAccount();
  a.targetInvestment = 10000;  // 100 shares at 100
  EngineHarness h(fx, MakeStoredSystem({}), 1, a);
  ASSERT_TRUE(OpenShort(h.e.book, h.e.market, 1, 1));
  h.e.book.positions[1].lastTradeWeek = 1;
  RecordTransaction(h.e.book, h.e.events, 1, 1, kSellShort);
  EXPECT_FLOAT_EQ(h.e.book.positions[1].costBasis, 9990.0f);
  // Opening a short leaves the cash alone; the proceeds are held in the cost basis until the
  // cover.
  EXPECT_FLOAT_EQ(h.e.book.account.cash, 100000.0f);
  ASSERT_TRUE(CloseShort(h.e.book, h.e.market, 1, 2));
  RecordTransaction(h.e.book, h.e.events, 1, 2, kCoverShort);
  EXPECT_FLOAT_EQ(h.e.book.lastTrade.netProfit, 1980.0f);
  // 1980 / 9990: the percentage is on the proceeds after commission, not on the 10000 sold.
  EXPECT_NEAR(h.e.book.lastTrade.percentProfit, 19.82f, 0.01f);
  EXPECT_FLOAT_EQ(h.e.book.account.cash, 101980.0f);
  EXPECT_EQ(h.e.book.account.winningTrades, 1);
  ASSERT_EQ(h.sink.transactions.size(), 2u);
  const TransactionRecord& cover = h.sink.transactions[1];
  EXPECT_EQ(cover.shares, 100);
  EXPECT_FLOAT_EQ(cover.amountInvested, 9990.0f);
  EXPECT_EQ(cover.openWeek, 1);
}

TEST(TesterAccount, NetProfitOfZeroIsALosingTrade) {
  FixtureDatabase fx = PriceSeries({100, 100});
  AccountSettings a = PlainAccount();
  // With no commission, a purchase and a sale at 100 net exactly 0, the border between the two
  // counters.
  a.commission = 0;
  EngineHarness h(fx, MakeStoredSystem({}), 1, a);
  ASSERT_TRUE(OpenLong(h.e.book, h.e.market, 1, 1));
  h.e.book.positions[1].lastTradeWeek = 1;
  RecordTransaction(h.e.book, h.e.events, 1, 1, kBuy);
  ASSERT_TRUE(CloseLong(h.e.book, h.e.market, 1, 2));
  RecordTransaction(h.e.book, h.e.events, 1, 2, kSell);
  EXPECT_EQ(h.e.book.account.losingTrades, 1);
  EXPECT_EQ(h.e.book.account.winningTrades, 0);
}

TEST(TesterAccount, NoTradeAtAZeroPriceOrDivisor) {
  FixtureDatabase fx = PriceSeries({0, 100, 100});
  // A divisor of 0 leaves no dollar price to trade at, just as the close of 0 does in week 1.
  fx.Weekly(2, 1).splitDivisor = 0;
  EngineHarness h(fx, MakeStoredSystem({}));
  EXPECT_FALSE(OpenLong(h.e.book, h.e.market, 1, 1));
  EXPECT_FALSE(OpenShort(h.e.book, h.e.market, 1, 2));
  EXPECT_EQ(h.e.book.positions[1].shares, 0);
  EXPECT_FLOAT_EQ(h.e.book.account.cash, 100000.0f);
  EXPECT_TRUE(OpenLong(h.e.book, h.e.market, 1, 3));
}

TEST(TesterAccount, APositionGrownBySplitsPastSixteenBitsIsRecordedExactly) {
  // 32700 shares at 0.10, then the divisor grows eightfold: 261600 shares are sold.
  FixtureDatabase fx = PriceSeries({1, 1, 1});
  fx.Weekly(1, 1).splitDivisor = 100;  // price 0.10
  fx.Weekly(2, 1).splitDivisor = 800;
  fx.Weekly(3, 1).splitDivisor = 800;
  AccountSettings a = PlainAccount();
  // 100000 / 0.10 asks for a million shares, so the order is cut to the largest lot, 32700.
  a.targetInvestment = 100000;
  EngineHarness h(fx, MakeStoredSystem({}), 1, a);
  ASSERT_TRUE(OpenLong(h.e.book, h.e.market, 1, 1));
  h.e.book.positions[1].lastTradeWeek = 1;
  RecordTransaction(h.e.book, h.e.events, 1, 1, kBuy);
  EXPECT_EQ(h.e.book.positions[1].shares, kLargestOrder);
  ASSERT_TRUE(CloseLong(h.e.book, h.e.market, 1, 3));
  RecordTransaction(h.e.book, h.e.events, 1, 3, kSell);
  EXPECT_EQ(h.e.book.lastTrade.shares, 261600);
  const TransactionRecord& sell = h.sink.transactions[1];
  // The record's 16-bit count cannot hold 261600, so the product of its shares and price is
  // checked against the trade instead.
  EXPECT_GT(sell.shares, 0);
  EXPECT_NEAR(sell.shares * sell.price, 261600 * 0.0125f, 0.01f);  // the trade's value
  // Both sides are worth 3270, as 32700 × 0.10 and as 261600 × 0.0125, which leaves the two
  // commissions as the loss: −20.
  EXPECT_NEAR(sell.netProfit, 261600 * 0.0125f - 10 - (kLargestOrder * 0.1f + 10), 0.01f);
}

TEST(TesterAccount, AnOpenPositionEarnsItsFirstDividendTheWeekAfter) {
  FixtureDatabase fx = PriceSeries({100, 100, 100});
  for (int w = 1; w <= 3; ++w) fx.Weekly(w, 1).dividendPaid = 20;  // 20 × 50 / 10 × 0.1 = 10
  EngineHarness h(fx, MakeStoredSystem({}));
  ASSERT_TRUE(OpenLong(h.e.book, h.e.market, 1, 1));
  h.e.book.positions[1].lastTradeWeek = 1;
  // Week 1 is the week of the purchase, so its dividend is not earned although the stock pays one.
  ValuePosition(h.e.book, h.e.market, 1, 1);
  EXPECT_FLOAT_EQ(h.e.book.account.weekDividends, 0.0f);
  CloseWeek(h.e.book, h.e.events, h.db, h.e.frame, 1);
  ValuePosition(h.e.book, h.e.market, 1, 2);
  EXPECT_FLOAT_EQ(h.e.book.account.weekDividends, 10.0f);
}

TEST(TesterAccount, SpEquivalentMirrorsNewBorrowing) {
  EngineHarness h(PriceSeries({100, 100, 100}), MakeStoredSystem({}));
  AccountState& a = h.e.book.account;
  // A first negative cash of −500 after a positive minimum adds 500.
  a.cash = -500;
  // The previous minimum is above 0, so the debt is measured from 0: the whole 500 is new.
  CloseWeek(h.e.book, h.e.events, h.db, h.e.frame, 2);
  EXPECT_FLOAT_EQ(a.sp500Borrowed, 500.0f);
  // A new low at −3000 after −1000 adds 2000.
  a.minimumCash.value = -1000;
  a.cash = -3000;
  CloseWeek(h.e.book, h.e.events, h.db, h.e.frame, 3);
  // The new borrowing adds to the 500 of the week before: 500 + 2000.
  EXPECT_FLOAT_EQ(a.sp500Borrowed, 2500.0f);
}

// The account's extremes keep the first week of their value: a tie moves nothing, and neither
// does a figure that is not a number.
TEST(TesterAccount, ExtremesKeepTheFirstWeekOfTheirValue) {
  struct Step {
    float x;
    int week;
    float highest;
    int highestWeek;
    float lowest;
    int lowestWeek;
  };
  const Step steps[] = {
      {5, 11, 5, 11, 0, 10},
      {5, 12, 5, 11, 0, 10},
      {-2, 13, 5, 11, -2, 13},
      {-2, 14, 5, 11, -2, 13},
      {std::numeric_limits<float>::quiet_NaN(), 15, 5, 11, -2, 13},
      {9, 16, 9, 16, -2, 13},
  };
  Highest highest;
  Lowest lowest;
  highest.Start(0, 10);
  lowest.Start(0, 10);
  // The trackers live through all the steps, so a row also shows what the earlier ones left: the 9
  // of week 16 is taken, hence the NaN of week 15 did not stick.
  for (const Step& s : steps) {
    highest.Track(s.x, s.week);
    lowest.Track(s.x, s.week);
    EXPECT_EQ(highest.value, s.highest) << s.week;
    EXPECT_EQ(highest.week, s.highestWeek) << s.week;
    EXPECT_EQ(lowest.value, s.lowest) << s.week;
    EXPECT_EQ(lowest.week, s.lowestWeek) << s.week;
  }
}

}  // namespace
}  // namespace vt
