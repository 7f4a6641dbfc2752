// The costs of trading beyond the flat commission, worked by hand: the commission's parts with
// its minimum and maximum, slippage against the trader on each of the four trades, and the
// weekly borrowing fee of short positions.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "tester/account.h"
#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

// One stock whose close, high and low (divisor 10: dollars as stored) are the same every week.
FixtureDatabase SteadyWeeks(int weeks, int close, int high, int low) {
  FixtureDatabase fx = MakeFixtureDatabase(1, weeks, 1);
  for (int w = 1; w <= weeks; ++w) {
    WeeklyRecord& r = fx.Weekly(w, 1);
    r.close = static_cast<int16_t>(close);
    r.high = static_cast<int16_t>(high);
    r.low = static_cast<int16_t>(low);
    r.dividendPaid = 0;
  }
  return fx;
}

void UseCosts(EngineHarness& h, const CostSettings& costs) {
  h.e.book.terms.costs = costs;
  h.e.book.terms.extendedCosts = costs.Extended();
}

TEST(TradingCosts, CommissionIsFixedPlusPerSharePlusPercentWithinItsMinimumAndMaximum) {
  // 100 shares bought at 20 (value 2000), sold at 30 (value 3000); the account's commission 10.
  struct Case {
    std::optional<float> fixed;
    float perShare, percent, minimum;
    std::optional<float> maximum;
    float buy, sell;
  } cases[] = {
      {5, 0.01f, 0.1f, 0, std::nullopt, 8, 9},            // 5 + 1 + 2; 5 + 1 + 3
      {5, 0.01f, 0.1f, 8.5f, std::nullopt, 8.5f, 9},      // the minimum lifts the buy only
      {5, 0.01f, 0.1f, 0, 8.5f, 8, 8.5f},                 // the maximum caps the sale only
      {std::nullopt, 0.02f, 0, 0, std::nullopt, 12, 12},  // the account's 10 is the fixed part
      {0, 0, 1, 0, 25, 20, 25},                           // percent alone: 20; 30 capped to 25
      {0, 0, 0, 7, std::nullopt, 7, 7},                   // nothing but the minimum
  };
  for (const Case& c : cases) {
    FixtureDatabase fx = SteadyWeeks(2, 20, 21, 19);
    fx.Weekly(2, 1).close = 30;
    fx.Weekly(2, 1).high = 31;
    AccountSettings a = PlainAccount();
    a.targetInvestment = 2000;
    EngineHarness h(fx, MakeStoredSystem({}), 1, a);
    CostSettings costs;
    costs.commissionFixed = c.fixed;
    costs.commissionPerShare = c.perShare;
    costs.commissionPercent = c.percent;
    costs.commissionMinimum = c.minimum;
    costs.commissionMaximum = c.maximum;
    UseCosts(h, costs);
    ASSERT_TRUE(OpenLong(h.e.book, h.e.market, 1, 1));
    h.e.book.positions[1].lastTradeWeek = 1;
    RecordTransaction(h.e.book, h.e.events, 1, 1, kBuy);
    EXPECT_EQ(h.e.book.lastTrade.shares, 100);
    EXPECT_FLOAT_EQ(h.e.book.lastTrade.commission, c.buy) << c.perShare << " " << c.minimum;
    EXPECT_FLOAT_EQ(h.e.book.account.cash, 100000.0f - 2000.0f - c.buy);
    ASSERT_TRUE(CloseLong(h.e.book, h.e.market, 1, 2));
    RecordTransaction(h.e.book, h.e.events, 1, 2, kSell);
    EXPECT_FLOAT_EQ(h.e.book.lastTrade.commission, c.sell) << c.perShare << " " << c.minimum;
    EXPECT_FLOAT_EQ(h.e.book.lastTrade.netProfit, 1000.0f - c.buy - c.sell);
    EXPECT_FLOAT_EQ(h.e.book.account.commissionsPaid, c.buy + c.sell);
    ASSERT_EQ(h.sink.transactions.size(), 2u);
    EXPECT_FLOAT_EQ(h.sink.transactions[1].commission, c.sell);
  }
}

TEST(TradingCosts, SlippageFillsEveryTradeAgainstTheTrader) {
  // Price 20 in a week from 17 to 22 (range 5); 50 shares a trade (1000 / about 20).
  struct Case {
    float percent, range;
    float buy, sell, sellShort, cover;
  } cases[] = {
      {1, 0, 20.2f, 19.8f, 19.8f, 20.2f},  // 1 % of the price
      {0, 0.2f, 21, 19, 19, 21},           // a fifth of the range: 1
      {0, 1, 22, 17, 17, 22},              // the whole range: up to the high, down to the low
  };
  for (const Case& c : cases) {
    EngineHarness h(SteadyWeeks(4, 20, 22, 17), MakeStoredSystem({}));
    CostSettings costs;
    costs.slippagePercent = c.percent;
    costs.slippageRange = c.range;
    UseCosts(h, costs);
    struct Step {
      bool (*trade)(Book&, MarketReader&, int, int);
      int action;
      float price;
    } steps[] = {{OpenLong, kBuy, c.buy},
                 {CloseLong, kSell, c.sell},
                 {OpenShort, kSellShort, c.sellShort},
                 {CloseShort, kCoverShort, c.cover}};
    float slippage = 0;
    for (int week = 1; week <= 4; ++week) {
      const Step& s = steps[week - 1];
      ASSERT_TRUE(s.trade(h.e.book, h.e.market, 1, week));
      h.e.book.positions[1].lastTradeWeek = week;
      EXPECT_FLOAT_EQ(h.e.book.lastTrade.price, s.price) << "week " << week << " range " << c.range;
      EXPECT_EQ(h.e.book.lastTrade.shares, 50);
      EXPECT_NEAR(h.e.book.lastTrade.slippage, 50 * std::fabs(s.price - 20.0f), 1e-3);
      slippage += 50 * std::fabs(s.price - 20.0f);
      RecordTransaction(h.e.book, h.e.events, 1, week, s.action);
    }
    EXPECT_NEAR(h.e.book.account.slippagePaid, slippage, 1e-3);
    // Long: bought dear, sold cheap; short: sold cheap, covered dear. Both lose the slippage.
    ASSERT_EQ(h.sink.transactions.size(), 4u);
    EXPECT_NEAR(h.sink.transactions[1].netProfit, -50 * (c.buy - c.sell) - 20, 1e-3);
    EXPECT_NEAR(h.sink.transactions[3].netProfit, -50 * (c.cover - c.sellShort) - 20, 1e-3);
  }
}

TEST(TradingCosts, SlippageByRangeIsLeftOutInAWeekWithoutASoundRange) {
  EngineHarness h(SteadyWeeks(1, 20, 22, 0), MakeStoredSystem({}));
  CostSettings costs;
  costs.slippageRange = 0.5f;
  UseCosts(h, costs);
  ASSERT_TRUE(OpenShort(h.e.book, h.e.market, 1, 1));
  EXPECT_FLOAT_EQ(h.e.book.lastTrade.price, 20.0f);
}

TEST(TradingCosts, TheBorrowFeeIsAWeeklyShareOfTheAnnualFeeOnTheShortValue) {
  // 50 shares short at 20; 5.2 % a year is 0.1 % a week of the week's short value.
  FixtureDatabase fx = SteadyWeeks(4, 20, 21, 19);
  const int closes[] = {20, 30, 10, 10};
  for (int w = 1; w <= 4; ++w) fx.Weekly(w, 1).close = static_cast<int16_t>(closes[w - 1]);
  EngineHarness h(fx, MakeStoredSystem({}));
  CostSettings costs;
  costs.borrowFeePercent = 5.2f;
  UseCosts(h, costs);
  ASSERT_TRUE(OpenShort(h.e.book, h.e.market, 1, 1));
  h.e.book.positions[1].lastTradeWeek = 1;
  RecordTransaction(h.e.book, h.e.events, 1, 1, kSellShort);
  const float fees[] = {1.0f, 1.5f, 0.5f};  // of 1000, 1500, 500
  float cash = h.e.book.account.cash;
  float total = 0;
  for (int w = 1; w <= 3; ++w) {
    ValuePosition(h.e.book, h.e.market, 1, w);
    CloseWeek(h.e.book, h.e.events, h.db, h.e.frame, w);
    cash -= fees[w - 1];
    total += fees[w - 1];
    EXPECT_NEAR(h.e.book.account.cash, cash, 1e-3) << "week " << w;
    EXPECT_NEAR(h.e.book.account.borrowFeesPaid, total, 1e-4) << "week " << w;
  }
  // Flat after the cover: no fee.
  ASSERT_TRUE(CloseShort(h.e.book, h.e.market, 1, 4));
  RecordTransaction(h.e.book, h.e.events, 1, 4, kCoverShort);
  CloseWeek(h.e.book, h.e.events, h.db, h.e.frame, 4);
  EXPECT_NEAR(h.e.book.account.borrowFeesPaid, 3.0f, 1e-4);
}

}  // namespace
}  // namespace vt
