// The statistics pass at its edges: no trades, zero divisors, the sign of the annual figure,
// tests larger than the old fixed tables, and damaged results reported by name.
#include <gtest/gtest.h>

#include "data/market_database.h"
#include "data/record_file.h"
#include "reports/summaries.h"
#include "reports/tests/report_fixture.h"

namespace vt {
namespace {

constexpr TradeSide B = TradeSide::kBoth, L = TradeSide::kLong;
constexpr TradeStatus All = TradeStatus::kAll, Closed = TradeStatus::kClosed;

struct SmallTest {
  TemporaryDirectory dir;
  MarketDatabase db;
  explicit SmallTest(FixtureDatabase fixture) {
    EXPECT_TRUE(WriteFixtureDatabase(dir.Path(), fixture));
    EXPECT_TRUE(OpenMarketDatabase(dir.Path(), db, DatabaseParts::kWithoutQuarterly));
  }
};

TransactionRecord Trade(int week, int position, int action, float netProfit = 0, float invested = 0,
                        int openWeek = 0) {
  TransactionRecord t;
  t.week = static_cast<int16_t>(week);
  t.stockPosition = static_cast<int16_t>(position);
  t.action = static_cast<int16_t>(action);
  t.shares = 100;
  t.price = 10;
  t.netProfit = netProfit;
  t.amountInvested = invested;
  t.openWeek = static_cast<int16_t>(openWeek);
  t.commission = 10;
  return t;
}

TEST(SummariesEdgeTest, NoTransactionsGiveZeroEverywhere) {
  SmallTest t(MakeFixtureDatabase(3, 20, 2));
  ReportInputs in;
  in.summary.firstWeek = 1;
  in.summary.lastWeek = 20;
  const ReportSummaries r = PrepareSummaries(t.db, in);
  EXPECT_EQ(r.tally(B, All).count, 0);
  EXPECT_EQ(r.tally(B, All).averageProfit, 0);
  EXPECT_EQ(r.tally(B, All).percentOfTradesProfitable, 0);
  EXPECT_EQ(r.maxConsecutiveLosses, 0);
  EXPECT_TRUE(r.openPositions.empty());
  EXPECT_EQ(r.percentProfit, 0);  // nothing invested
  EXPECT_EQ(r.YearCount(), 1);
}

TEST(SummariesEdgeTest, AnnualFigureKeepsTheSizeOfGainOrLoss) {
  SmallTest t(MakeFixtureDatabase(1, 120, 1));
  struct Case {
    float netProfit;
    int lastWeek;
    double annual;
  } cases[] = {
      {4400, 105, 20.0},    // 44% over two years
      {-4400, 105, -20.0},  // not −25.2
      {4400, 1, 0},         // no weeks tested
      {4400, 0, 0},         // stopped in the first week: last week before the first
  };
  for (const Case& c : cases) {
    ReportInputs in;
    in.summary.firstWeek = 1;
    in.summary.lastWeek = static_cast<int16_t>(c.lastWeek);
    in.summary.netProfit = c.netProfit;
    in.summary.cashInvested = 10000;
    EXPECT_NEAR(PrepareSummaries(t.db, in).annualizedPercent, c.annual, 1e-9) << c.lastWeek;
  }
}

TEST(SummariesEdgeTest, ZeroIndexAndZeroCostAreNeverDividedBy) {
  FixtureDatabase f = MakeFixtureDatabase(2, 20, 1);
  f.Calendar(3).sp500 = 0;           // the index at the opening of the first trade
  f.Weekly(20, 2).splitDivisor = 0;  // the last week of the open position
  SmallTest t(f);
  ReportInputs in;
  in.summary.firstWeek = 1;
  in.summary.lastWeek = 20;
  in.transactions = {Trade(3, 1, 1), Trade(8, 1, 2, 50, 1010, 3), Trade(10, 2, 1)};
  const ReportSummaries r = PrepareSummaries(t.db, in);
  // 5% against an index change of 0 (the index stood at 0): beats.
  EXPECT_EQ(r.tally(L, Closed).beatIndexCount, 1);
  ASSERT_EQ(r.openPositions.size(), 1u);
  EXPECT_EQ(r.openPositions[0].currentPrice, 0);
  EXPECT_EQ(r.openPositions[0].adjustedOpenPrice, 0);
  EXPECT_DOUBLE_EQ(r.openPositions[0].unrealised.Dollars(), -1010);  // nothing left of the cost
}

TEST(SummariesEdgeTest, TablesAreSizedFromTheTest) {
  // 600 stocks, 120 groups and 23 calendar years (one week a year, 1985 .. 2007): more than the
  // 500 stocks, 100 groups and 11 years the tables once held.
  FixtureDatabase f = MakeFixtureDatabase(600, 23, 120, 0);
  for (int w = 1; w <= 23; ++w) {
    const int year = (85 + w - 1) % 100;
    f.Calendar(w).year.Assign(
        std::string{static_cast<char>('0' + year / 10), static_cast<char>('0' + year % 10)});
  }
  f.Stock(600).industryIndex = 120;
  SmallTest t(f);
  ReportInputs in;
  in.summary.firstWeek = 1;
  in.summary.lastWeek = 23;
  in.transactions = {Trade(2, 600, 1), Trade(22, 600, 2, 100, 1010, 2), Trade(23, 600, 1)};
  const ReportSummaries r = PrepareSummaries(t.db, in);
  EXPECT_EQ(r.startYear, 1985);
  EXPECT_EQ(r.endYear, 2007);
  ASSERT_EQ(r.YearCount(), 23);
  EXPECT_EQ(r.byYearClosed[21](B, Closed).count, 1);  // 2006
  EXPECT_EQ(r.byYearOpened[1](B, All).count, 1);      // 1986
  EXPECT_EQ(r.byYearOpened[22](B, All).count, 1);     // the open position, 2007
  EXPECT_EQ(r.byIndustry[120](B, All).count, 2);
  EXPECT_EQ(r.stockTradeCount[600], 2);
  EXPECT_EQ(r.openPositions.size(), 1u);
}

TEST(SummariesEdgeTest, TradesOfAnInterruptedWeekFallInsideTheTables) {
  // A test stopped with Esc records the last week as the one before the interrupted week,
  // while that week's trades are in the file: here the trade falls in the next year.
  SmallTest t(MakeFixtureDatabase(1, 60, 1, -1, FixtureDate{1999, 1, 1}));
  ReportInputs in;
  in.summary.firstWeek = 1;
  in.summary.lastWeek = 52;  // 24-DEC-99; the trade is in week 54, 07-JAN-00
  in.transactions = {Trade(2, 1, 1), Trade(54, 1, 2, 10, 1010, 2)};
  const ReportSummaries r = PrepareSummaries(t.db, in);
  EXPECT_EQ(r.endYear, 1999);
  ASSERT_EQ(r.YearCount(), 2);
  EXPECT_EQ(r.byYearClosed[1](B, Closed).count, 1);
}

struct DamageCase {
  const char* what;
  void (*damage)(ReportInputs&);
  const char* message;
};

TEST(ReportInputsTest, DamagedResultsAreReportedByName) {
  const DamageCase cases[] = {
      {"position", [](ReportInputs& in) { in.transactions[4].stockPosition = 9; },
       "reptin2.vtd: record 5 names stock position 9 of a test of 4 stocks"},
      {"action", [](ReportInputs& in) { in.transactions[0].action = 7; },
       "reptin2.vtd: record 1 has the unknown action 7"},
      {"listed stock", [](ReportInputs& in) { in.stockList[2].stockNumber = 6; },
       "reptin3.vtd: record 3 names stock 6, which the database does not hold"},
      {"mode", [](ReportInputs& in) { in.summary.universeMode = 3; },
       "reptin.vtd: the universe mode 3 is neither 0 (all stocks) nor 1 (a list)"},
  };
  for (const DamageCase& c : cases) {
    ReportFixture f = MakeReportFixture();
    SmallTest t(f.db);
    c.damage(f.inputs);
    Status s = CheckReportInputs(t.db, f.inputs);
    EXPECT_EQ(s.message(), c.message) << c.what;
  }
}

TEST(ReportInputsTest, MissingEmptyAndCutFiles) {
  TemporaryDirectory dir;
  ReportInputs in;
  EXPECT_EQ(LoadReportInputs(dir.Path(), in).message(), kNoTestResultsMessage);
  WriteBytes(dir.File("reptin.vtd"), {});
  EXPECT_EQ(LoadReportInputs(dir.Path(), in).message(), kNoTestResultsMessage);
  ReportFixture f = MakeReportFixture();
  ASSERT_TRUE(WriteReportResults(dir.Path(), f.inputs));
  ASSERT_TRUE(LoadReportInputs(dir.Path(), in));
  EXPECT_EQ(in.transactions, f.inputs.transactions);
  EXPECT_EQ(in.summary, f.inputs.summary);
  std::vector<uint8_t> bytes = ReadBytes(dir.File("reptin2.vtd"));
  bytes.resize(bytes.size() - 7);
  WriteBytes(dir.File("reptin2.vtd"), bytes);
  EXPECT_NE(LoadReportInputs(dir.Path(), in).message().find("reptin2.vtd: length 683"),
            std::string::npos);
}

}  // namespace
}  // namespace vt
