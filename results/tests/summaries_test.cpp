// The statistics pass over the fixture of report_fixture.cpp, every figure worked out by hand.
//
// Tested positions: 1 CHAR (stock 3, group 2), 2 ALFA (stock 1, group 2), 3 DELT (stock 4,
// group 97), 4 ECHO (stock 5, group 5). Weeks: w1 = 04-DEC-98; w5 = 01-JAN-99; w58 = 07-JAN-00;
// the test runs from w2 to w60 (21-JAN-00). S&P 500 in week w: 200 + w. Commission 10 a trade.
//
// Closed trades in file order (transaction number, stock, side, opened → closed, net profit,
// amount invested, percent profit against the S&P's change over the same weeks):
//    3 CHAR long   w3 → w6    +480  2010   23.88% vs 3/203 = 1.48%   beats
//    5 ALFA short  w4 → w10   −520  4990  −10.42% vs 6/204 = 2.94%
//    6 DELT long   w8 → w12   −220  2010  −10.95% vs 4/208 = 1.92%
//    9 ECHO long  w13 → w18    +80  3010    2.66% vs 5/213 = 2.35%   beats
//   10 CHAR short w15 → w20   +480  3990   12.03% vs 5/215 = 2.33%   beats
//   12 ALFA long  w22 → w25   −220  6010   −3.66% vs 3/222 = 1.35%
//   14 DELT short w26 → w30    +80     0   nothing invested: not compared
//   16 ECHO short w32 → w35   −220  3990   −5.51% vs 3/232 = 1.29%
//   18 CHAR long  w38 → w45    −70  3010   −2.33% vs 7/238 = 2.94%
//   22 ALFA short w55 → w58   −220  4990   −4.41% vs 3/255 = 1.18%
// Losses run 2 (5, 6), 1 (12), then 3 at the end (16, 18, 22): the longest run is 3.
//
// Open at w60, valued at its close (a position's cost is sign × shares × price + 10):
//   ALFA short 100 from w59 at $47: cost −4690; close $45; −100 × 45 + 4690 = +190;
//        100 / 4690 × 190 = 4.05% vs 1/259 = 0.39%: beats; change 100 × 190 / −4690 = −4.05%.
//   DELT long 100 from w50 at $20: cost 2010; split divisor 10 then 20 from w53, stored close
//        22 → $11; shares 100 × 20 / 10 = 200; 11 × 200 − 2010 = +190; 9.45% vs 10/250 = 4%:
//        beats; opening price 10 / 20 × 20 = $10; change 100 × 190 / 2010 = 9.45%.
//   ECHO long 100 from w56 at $40: cost 4010; close $38; 3800 − 4010 = −210; −5.24% vs
//        4/256 = 1.56%; change −5.24%.
#include "results/summaries.h"

#include <gtest/gtest.h>

#include "data/market_database.h"
#include "results/tests/report_fixture.h"

namespace vt {
namespace {

constexpr TradeSide B = TradeSide::kBoth, L = TradeSide::kLong, S = TradeSide::kShort;
constexpr TradeStatus All = TradeStatus::kAll, Open = TradeStatus::kOpen,
                      Closed = TradeStatus::kClosed;

class SummariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_ = MakeReportFixture();
    ASSERT_TRUE(WriteFixtureDatabase(dir_.Path(), fixture_.db));
    Status s = OpenMarketDatabase(dir_.Path(), db_, DatabaseParts::kWithoutQuarterly);
    ASSERT_TRUE(s) << s.message();
    ASSERT_TRUE(CheckReportInputs(db_, fixture_.inputs));
    r_ = PrepareSummaries(db_, fixture_.inputs);
  }
  TemporaryDirectory dir_;
  ReportFixture fixture_;
  MarketDatabase db_;
  ReportSummaries r_;
};

struct TallyCase {
  TradeSide side;
  TradeStatus status;
  int count, profitable;
  double net, profitableNet, invested, profitableInvested;
  int beat;
  double commissions;
};

TEST_F(SummariesTest, TalliesBySideAndStatus) {
  // Closed long: 3, 6, 9, 12, 18; profitable 3 and 9. Closed short: 5, 10, 14, 16, 22;
  // profitable 10 and 14 (14 invested nothing). Open long: DELT, ECHO; open short: ALFA.
  // Commissions: 12 long and 11 short transactions at $10; the opening commissions of the
  // three open positions belong to the open cells.
  const TallyCase cases[] = {
      {L, Closed, 5, 2, 50, 560, 16050, 5020, 2, 100},
      {S, Closed, 5, 2, -400, 560, 17960, 3990, 1, 100},
      {L, Open, 2, 1, -20, 190, 6020, 2010, 1, 20},
      {S, Open, 1, 1, 190, 190, 4690, 4690, 1, 10},
      {B, Closed, 10, 4, -350, 1120, 34010, 9010, 3, 200},
      {B, Open, 3, 2, 170, 380, 10710, 6700, 2, 30},
      {L, All, 7, 3, 30, 750, 22070, 7030, 3, 120},
      {S, All, 6, 3, -210, 750, 22650, 8680, 2, 110},
      {B, All, 13, 6, -180, 1500, 44720, 15710, 5, 230},
  };
  for (const TallyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << static_cast<int>(c.side) << " status "
                                    << static_cast<int>(c.status));
    const Tally& t = r_.tally(c.side, c.status);
    EXPECT_EQ(t.count, c.count);
    EXPECT_EQ(t.profitableCount, c.profitable);
    EXPECT_DOUBLE_EQ(t.netProfit.Dollars(), c.net);
    EXPECT_DOUBLE_EQ(t.profitableProfit.Dollars(), c.profitableNet);
    EXPECT_DOUBLE_EQ(t.invested.Dollars(), c.invested);
    EXPECT_DOUBLE_EQ(t.profitableInvested.Dollars(), c.profitableInvested);
    EXPECT_EQ(t.beatIndexCount, c.beat);
    EXPECT_DOUBLE_EQ(t.commissions.Dollars(), c.commissions);
  }
}

TEST_F(SummariesTest, DerivedFiguresOfAllTrades) {
  // 13 trades, 6 profitable: losing 7, −180 − 1500 = −1680, 44720 − 15710 = 29010.
  const Tally& t = r_.tally(B, All);
  EXPECT_EQ(t.losingCount, 7);
  EXPECT_DOUBLE_EQ(t.losingProfit.Dollars(), -1680);
  EXPECT_DOUBLE_EQ(t.losingInvested.Dollars(), 29010);
  EXPECT_NEAR(t.averageProfit, -180.0 / 13, 1e-9);               // −13.85
  EXPECT_NEAR(t.averageProfitable, 250, 1e-9);                   // 1500 / 6
  EXPECT_NEAR(t.averageLoss, -240, 1e-9);                        // −1680 / 7
  EXPECT_NEAR(t.percentProfit, -180.0 / 44720 * 100, 1e-9);      // −0.40%
  EXPECT_NEAR(t.percentProfitable, 1500.0 / 15710 * 100, 1e-9);  // 9.55%
  EXPECT_NEAR(t.percentLoss, -1680.0 / 29010 * 100, 1e-9);       // −5.79%
  EXPECT_NEAR(t.percentOfTradesProfitable, 600.0 / 13, 1e-9);    // 46.15%
  EXPECT_NEAR(t.percentBeatIndex, 500.0 / 13, 1e-9);             // 38.46%
  // Closed short trades: 2 profitable of 5, invested in the profitable ones 3990.
  const Tally& cs = r_.tally(S, Closed);
  EXPECT_NEAR(cs.percentProfitable, 560.0 / 3990 * 100, 1e-9);
  EXPECT_NEAR(cs.averageLoss, -960.0 / 3, 1e-9);
}

TEST_F(SummariesTest, YearTablesUseFourDigitYears) {
  // The test runs from 1998 into 2000: three years, none of them cut off or misplaced.
  EXPECT_EQ(r_.startYear, 1998);
  EXPECT_EQ(r_.endYear, 2000);
  ASSERT_EQ(r_.YearCount(), 3);
  // Closed in 1998: nothing. In 1999: long 3, 6, 9, 12, 18; short 5, 10, 14, 16. In 2000: 22.
  EXPECT_EQ(r_.byYearClosed[0](B, Closed).count, 0);
  const auto& c99 = r_.byYearClosed[1];
  EXPECT_EQ(c99(L, Closed).count, 5);
  EXPECT_DOUBLE_EQ(c99(L, Closed).netProfit.Dollars(), 50);
  EXPECT_DOUBLE_EQ(c99(L, Closed).invested.Dollars(), 16050);
  EXPECT_EQ(c99(S, Closed).count, 4);
  EXPECT_DOUBLE_EQ(c99(S, Closed).netProfit.Dollars(), -180);
  EXPECT_DOUBLE_EQ(c99(S, Closed).invested.Dollars(), 12970);
  EXPECT_EQ(c99(B, Closed).count, 9);
  EXPECT_NEAR(c99(B, Closed).averageProfit, -130.0 / 9, 1e-9);
  EXPECT_NEAR(c99(B, Closed).percentProfit, -130.0 / 29020 * 100, 1e-9);
  EXPECT_EQ(r_.byYearClosed[2](S, Closed).count, 1);
  EXPECT_DOUBLE_EQ(r_.byYearClosed[2](B, Closed).netProfit.Dollars(), -220);
  // Opened in 1998: 3 and 5. In 1999: closed 6, 9, 12, 18 (long), 10, 14, 16, 22 (short) and
  // open DELT, ECHO. In 2000: open ALFA.
  const auto& o98 = r_.byYearOpened[0];
  EXPECT_EQ(o98(B, All).count, 2);
  EXPECT_DOUBLE_EQ(o98(B, All).netProfit.Dollars(), -40);
  EXPECT_DOUBLE_EQ(o98(B, All).invested.Dollars(), 7000);
  const auto& o99 = r_.byYearOpened[1];
  EXPECT_EQ(o99(L, Closed).count, 4);
  EXPECT_DOUBLE_EQ(o99(L, Closed).netProfit.Dollars(), -430);
  EXPECT_DOUBLE_EQ(o99(S, Closed).netProfit.Dollars(), 120);
  EXPECT_DOUBLE_EQ(o99(S, Closed).invested.Dollars(), 12970);
  EXPECT_EQ(o99(B, Open).count, 2);
  EXPECT_DOUBLE_EQ(o99(B, Open).netProfit.Dollars(), -20);
  EXPECT_DOUBLE_EQ(o99(B, All).invested.Dollars(), 33030);
  EXPECT_DOUBLE_EQ(o99(L, All).netProfit.Dollars(), -450);
  const auto& o00 = r_.byYearOpened[2];
  EXPECT_EQ(o00(S, Open).count, 1);
  EXPECT_DOUBLE_EQ(o00(B, All).netProfit.Dollars(), 190);
  EXPECT_DOUBLE_EQ(o00(B, All).invested.Dollars(), 4690);
}

TEST_F(SummariesTest, StocksAndGroupsIncludingAGroupAbove95) {
  // CHAR 480 + 480 − 70; ALFA −520 − 220 − 220 + 190; DELT −220 + 80 + 190; ECHO 80 − 220 − 210.
  EXPECT_DOUBLE_EQ(r_.stockNetProfit[3].Dollars(), 890);
  EXPECT_EQ(r_.stockTradeCount[3], 3);
  EXPECT_DOUBLE_EQ(r_.stockNetProfit[1].Dollars(), -770);
  EXPECT_EQ(r_.stockTradeCount[1], 4);
  EXPECT_DOUBLE_EQ(r_.stockNetProfit[4].Dollars(), 50);
  EXPECT_DOUBLE_EQ(r_.stockNetProfit[5].Dollars(), -350);
  EXPECT_EQ(r_.stockTradeCount[2], 0);  // BRAV was not tested
  EXPECT_EQ(r_.universe.industries, (std::vector<int>{2, 5, 97}));
  EXPECT_DOUBLE_EQ(r_.industryNetProfit[2].Dollars(), 120);
  EXPECT_DOUBLE_EQ(r_.industryNetProfit[97].Dollars(), 50);
  // Group 97 (DELT): closed long 6, closed short 14 (nothing invested), open long DELT.
  const auto& g = r_.byIndustry[97];
  EXPECT_EQ(g(B, All).count, 3);
  EXPECT_DOUBLE_EQ(g(B, All).netProfit.Dollars(), 50);
  EXPECT_DOUBLE_EQ(g(B, All).invested.Dollars(), 4020);
  EXPECT_NEAR(g(B, All).percentProfit, 50.0 / 4020 * 100, 1e-9);
  EXPECT_DOUBLE_EQ(g(S, All).percentProfit, 0);  // nothing invested
  EXPECT_DOUBLE_EQ(g(S, All).averageProfit, 80);
  EXPECT_EQ(g(B, Open).count, 1);
}

TEST_F(SummariesTest, OpenPositionsValuedAtTheLastWeek) {
  ASSERT_EQ(r_.openPositions.size(), 3u);
  const OpenPosition& alfa = r_.openPositions[0];
  EXPECT_EQ(alfa.stock, 1);
  EXPECT_EQ(alfa.side, S);
  EXPECT_EQ(alfa.openRecord, 23);
  EXPECT_DOUBLE_EQ(alfa.openCost.Dollars(), -4690);
  EXPECT_DOUBLE_EQ(alfa.currentShares, -100);
  EXPECT_DOUBLE_EQ(alfa.unrealised.Dollars(), 190);
  EXPECT_NEAR(alfa.percentChange, -19000.0 / 4690, 1e-9);
  const OpenPosition& delt = r_.openPositions[1];
  EXPECT_EQ(delt.stock, 4);
  EXPECT_DOUBLE_EQ(delt.currentPrice, 11);
  EXPECT_DOUBLE_EQ(delt.currentShares, 200);
  EXPECT_DOUBLE_EQ(delt.adjustedOpenPrice, 10);
  EXPECT_DOUBLE_EQ(delt.unrealised.Dollars(), 190);
  const OpenPosition& echo = r_.openPositions[2];
  EXPECT_EQ(echo.stock, 5);
  EXPECT_DOUBLE_EQ(echo.unrealised.Dollars(), -210);
}

TEST_F(SummariesTest, AccountFigures) {
  EXPECT_EQ(r_.maxConsecutiveLosses, 3);
  EXPECT_NEAR(r_.percentProfit, 4.218, 1e-6);          // 100 × 1054.50 / 25000
  EXPECT_NEAR(r_.sp500EquivalentPercent, 28, 1e-9);    // (32000 − 25000) × 100 / 25000
  EXPECT_NEAR(r_.yearsTested, 58.0 / 52, 1e-12);       // weeks 2 .. 60
  EXPECT_NEAR(r_.annualizedPercent, 3.7735299, 1e-6);  // (1.04218 ^ (52 / 58) − 1) × 100
  EXPECT_EQ(r_.firstDate, "11-DEC-98");
  EXPECT_EQ(r_.lastDate, "21-JAN-00");
  EXPECT_EQ(r_.highestBalanceDate, "31-DEC-99");
  EXPECT_EQ(r_.minimumStockDate, "25-DEC-98");
}

}  // namespace
}  // namespace vt
