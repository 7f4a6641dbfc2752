// Money in the report figures: stored figures taken to the cent, derived ones rounded once, sums
// exact in cents, prices rounded only when shown, and a trade profitable only when it made a cent.
#include <gtest/gtest.h>

#include <limits>

#include "data/money.h"
#include "results/summaries.h"
#include "results/tests/report_fixture.h"
#include "text/number_text.h"

namespace vt {
namespace {

constexpr TradeSide B = TradeSide::kBoth;
constexpr TradeStatus All = TradeStatus::kAll, Open = TradeStatus::kOpen,
                      Closed = TradeStatus::kClosed;

TEST(MoneyRuleTest, StoredAndDerivedMoneyToTheCent) {
  struct Case {
    const char* what;
    Money money;
    std::int64_t cents;
  } cases[] = {
      {"a stored tie at half a cent, away from zero", StoredMoney(0.125f), 13},
      {"and below zero", StoredMoney(-0.125f), -13},
      {"a stored single a hair below half a cent", StoredMoney(0.005f), 0},
      {"a stored opening cost with single noise", StoredMoney(2334.99994f), 233500},
      {"shares × a single price + commission", DollarsToMoney(300 * 7.69999981 + 25), 233500},
      {"a product meant to end in half a cent", DollarsToMoney(3 * 0.835), 251},
      {"a large balance", StoredMoney(16777216.0f), 1677721600},
      {"not a number", StoredMoney(std::numeric_limits<float>::quiet_NaN()), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.money.cents, c.cents) << c.what;
}

TEST(MoneyRuleTest, PricesAreRoundedOnlyWhenShown) {
  // A traded price of 92.225 is held by the single as 92.2249985: shown as traded, it rounds up.
  EXPECT_DOUBLE_EQ(StoredPrice(92.225f), 92.225);
  EXPECT_EQ(FormatPicture(StoredPrice(92.225f), "$$###.##"), "  $92.23");
  EXPECT_EQ(FormatPicture(92.225, "$$###.##"), "  $92.23");
  EXPECT_EQ(FormatPicture(92.225f, "$$###.##"), "  $92.22");  // the single's own value
}

struct MoneyFixture {
  TemporaryDirectory dir;
  MarketDatabase db;
  ReportInputs in;
  MoneyFixture() {
    FixtureDatabase f = MakeFixtureDatabase(3, 20, 1);
    // Stock 1 closes at $12.10 in the last week (1.21 × 10 with a divisor of 100).
    f.Weekly(20, 1).close = 121;
    f.Weekly(20, 1).splitDivisor = 100;
    // Stock 2 closes at $7.70.
    f.Weekly(20, 2).close = 77;
    f.Weekly(20, 2).splitDivisor = 100;
    f.Weekly(10, 2).splitDivisor = 100;
    EXPECT_TRUE(WriteFixtureDatabase(dir.Path(), f));
    EXPECT_TRUE(OpenMarketDatabase(dir.Path(), db, DatabaseParts::kWithoutQuarterly));
    in.summary.firstWeek = 1;
    in.summary.lastWeek = 20;
  }
};

TransactionRecord Record(int week, int position, int action, int shares, float price,
                         float commission, float netProfit = 0, float invested = 0,
                         int openWeek = 0) {
  TransactionRecord t;
  t.week = static_cast<int16_t>(week);
  t.stockPosition = static_cast<int16_t>(position);
  t.action = static_cast<int16_t>(action);
  t.shares = static_cast<int16_t>(shares);
  t.price = price;
  t.commission = commission;
  t.netProfit = netProfit;
  t.amountInvested = invested;
  t.openWeek = static_cast<int16_t>(openWeek);
  return t;
}

TEST(MoneyRuleTest, AZeroProfitOpenShortIsNeitherProfitableNorAheadOfTheIndex) {
  MoneyFixture f;
  // Two closed losers and a short opened in the last week at $12.10, valued at $12.10.
  f.in.transactions = {Record(2, 3, 1, 100, 10, 0), Record(5, 3, 2, 100, 9, 0, -100, 1000, 2),
                       Record(6, 3, 1, 100, 10, 0), Record(9, 3, 2, 100, 9, 0, -100, 1000, 6),
                       Record(20, 1, 3, 100, 12.1f, 0)};
  const ReportSummaries r = PrepareSummaries(f.db, f.in);
  ASSERT_EQ(r.openPositions.size(), 1u);
  EXPECT_EQ(r.openPositions[0].unrealised.cents, 0);
  const Tally& all = r.tally(B, All);
  EXPECT_EQ(all.count, 3);
  EXPECT_EQ(all.profitableCount, 0);  // "0.0% (0/3)", not "33.3% (1/3)"
  EXPECT_EQ(all.percentOfTradesProfitable, 0);
  EXPECT_EQ(r.tally(B, Open).beatIndexCount, 0);  // 0 % against an unchanged index
}

TEST(MoneyRuleTest, TradesProfitableOnlyFromACent) {
  MoneyFixture f;
  // Net profits of a fifth of a cent, a tie at half a cent and a cent below zero.
  f.in.transactions = {
      Record(2, 1, 1, 100, 10, 0), Record(3, 1, 2, 100, 10, 0, 0.002f, 1000, 2),
      Record(4, 1, 1, 100, 10, 0), Record(5, 1, 2, 100, 10, 0, 0.125f, 1000, 4),
      Record(6, 1, 1, 100, 10, 0), Record(7, 1, 2, 100, 10, 0, -0.01f, 1000, 6),
  };
  const ReportSummaries r = PrepareSummaries(f.db, f.in);
  const Tally& closed = r.tally(B, Closed);
  EXPECT_EQ(closed.profitableCount, 1);
  EXPECT_EQ(closed.profitableProfit.cents, 13);
  EXPECT_EQ(closed.netProfit.cents, 12);  // 0 + 13 − 1
  EXPECT_EQ(closed.losingProfit.cents, -1);
  EXPECT_EQ(r.maxConsecutiveLosses, 1);
}

TEST(MoneyRuleTest, SumsAreExactInCents) {
  MoneyFixture f;
  // Closed trades of $16,777,216, $1.25 and $1.25: a single sum gives $16,777,218.00. Then an
  // open long of 300 shares bought at $7.70 (the single 7.69999981) with $25 commission: its cost
  // of $2,335.00 and the $9,437.50 of a closed trade invest $11,772.50, shown as $11,773.
  f.in.transactions = {
      Record(2, 3, 1, 100, 10, 0),     Record(3, 3, 2, 100, 10, 0, 16777216.0f, 9437.5f, 2),
      Record(4, 3, 1, 100, 10, 0),     Record(5, 3, 2, 100, 10, 0, 1.25f, 0, 4),
      Record(6, 3, 1, 100, 10, 0),     Record(7, 3, 2, 100, 10, 0, 1.25f, 0, 6),
      Record(10, 2, 1, 300, 7.7f, 25),
  };
  const ReportSummaries r = PrepareSummaries(f.db, f.in);
  EXPECT_EQ(r.tally(B, Closed).netProfit.cents, 1677721850);
  ASSERT_EQ(r.openPositions.size(), 1u);
  EXPECT_EQ(r.openPositions[0].openCost.cents, 233500);
  EXPECT_EQ(r.openPositions[0].unrealised.cents, -2500);  // 300 × 7.70 − 2,335.00
  const Money invested = r.tally(B, All).invested;
  EXPECT_EQ(invested.cents, 1177250);
  EXPECT_EQ(FormatPicture(invested.Dollars(), "$$#########,"), "     $11,773");
}

}  // namespace
}  // namespace vt
