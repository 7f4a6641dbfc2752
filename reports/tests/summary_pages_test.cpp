// Every page of the fixture's reports as golden screens (text and colours). The cells are worked
// out in summaries_test.cpp; what the pages show of them, rounded as the pictures round:
//
// All trades, page 1: net profit of the account $1,054.50 (13 trades); 100 × 1054.50 / 25000 =
//   4.2%; S&P (32000 − 25000) / 250 = 28.0%; annual (1.04218 ^ (52 / 58) − 1) × 100 = 3.8%;
//   closed (10) −$350.00, open (3) $170.00, long (7) $30.00, short (6) −$210.00; averages
//   −180 / 44720 = −0.4% and −180 / 13 = −$13.85, closed −1.0% −$35.00, open 170 / 10710 = 1.6%
//   and $56.67, long 0.1% $4.29, short −210 / 22650 = −0.9% −$35.00; interest −$25.50 and
//   $1,200.00, dividends $60.00.
// All trades, page 2: profitable 1500 / 15710 = 9.5% $250.00; losing −1680 / 29010 = −5.8%
//   −$240.00; 6 of 13 = 46.2%; 5 of 13 beat the index = 38.5%; commissions 23 × $10.
// Closed: −$350.00 (10), long $50.00 (5), short −$400.00 (5); −1.0% −$35.00, 50 / 16050 = 0.3%
//   $10.00, −400 / 17960 = −2.2% −$80.00; profitable 1120 / 9010 = 12.4% $280.00, losing
//   −1470 / 25000 = −5.9% −$245.00; 4 of 10 = 40.0%; 3 beat = 30.0%; commissions $200.00.
// Open: $170.00 (3), long −$20.00 (2), short $190.00 (1); 1.6% $56.67, −20 / 6020 = −0.3%
//   −$10.00, 190 / 4690 = 4.1% $190.00; profitable 380 / 6700 = 5.7% $190.00, losing
//   −210 / 4010 = −5.2% −$210.00; 2 of 3 = 66.7%, 2 beat = 66.7%; commissions $30.00.
// Long: $30.00 (7), open −$20.00 (2), closed $50.00 (5); profitable 750 / 7030 = 10.7% $250.00,
//   losing −720 / 15040 = −4.8% −$180.00; 3 of 7 = 42.9%, 3 beat; commissions $120.00.
// Short: −$210.00 (6), open $190.00 (1), closed −$400.00 (5); profitable 750 / 8680 = 8.6%
//   $250.00, losing −960 / 13970 = −6.9% −$320.00; 3 of 6 = 50.0%, 2 beat = 33.3%; $110.00.
// Statement: $26,054.50, cash $24,554.50, stock $1,500.00, 3 open positions; page 2:
//   ALFA 14-JAN-00 Short 100 $47.00 $45.00 −4.1% $190.00; DELT 12-NOV-99 Buy 200 (split) $10.00
//   $11.00 9.5% $190.00; ECHO 24-DEC-99 Buy 100 $40.00 $38.00 −5.2% −$210.00.
// Years: closed in 1998 nothing; opened in 1998: (2) −$40.00, $7,000 invested, long $480.00
//   (23.9%), short −$520.00 (−10.4%). Closed in 1999: (9) −$130.00, −130 / 29020 = −0.4%
//   −$14.44; long (5) $50.00; short (4) −$180.00, −180 / 12970 = −1.4% −$45.00. Opened in 1999:
//   (10) −$330.00, closed (8) −$310.00, open (2) −$20.00, $33,030, long (6) −$450.00 (−2.2%
//   −$75.00), short (4) $120.00 (0.9% $30.00). Closed in 2000: short (1) −$220.00, −4.4%;
//   opened in 2000: the open short, $190.00 on $4,690 = 4.1%.
// Trades: 18 on page 1, 5 on page 2; a closing line shows the profit, 100 × profit / invested
//   (0.0% for the trade with nothing invested) and the weeks held (closing − opening week).
// Group 97 (DELT only): (3) $50.00 on $4,020 = 1.2% $16.67; closed (2) −$140.00, −7.0%;
//   open (1) $190.00, 9.5%; long (2) −$30.00, −0.7% −$15.00; short (1) $80.00 with nothing
//   invested: 0.0%; the stock list shows DELT $50.
#include "reports/tests/report_test_support.h"

namespace vt {
namespace {

class SummaryPagesTest : public ReportTest {};

TEST_F(SummaryPagesTest, OverallSummaries) {
  DrawPage(OverallSummaryReport(*data_, OverallSummary::kAll), 1);
  EXPECT_EQ(Golden("all_trades_1.txt"), "");
  DrawPage(OverallSummaryReport(*data_, OverallSummary::kAll), 2);
  EXPECT_EQ(Golden("all_trades_2.txt"), "");
  DrawPage(OverallSummaryReport(*data_, OverallSummary::kClosed), 1);
  EXPECT_EQ(Golden("closed_trades.txt"), "");
  DrawPage(OverallSummaryReport(*data_, OverallSummary::kOpen), 1);
  EXPECT_EQ(Golden("open_trades_1.txt"), "");
  DrawPage(OverallSummaryReport(*data_, OverallSummary::kLong), 1);
  EXPECT_EQ(Golden("long_trades.txt"), "");
  DrawPage(OverallSummaryReport(*data_, OverallSummary::kShort), 1);
  EXPECT_EQ(Golden("short_trades.txt"), "");
}

// Results of a database with listing spans close the all-trades summary with the positions
// closed at delistings: here CHAR's sale in week 45 (record 18), −$70.00. Without them the page
// is the one above.
TEST_F(SummaryPagesTest, TheAllTradesSummaryCountsTheDelistingsTheResultsKeep) {
  inputs_.delistings = std::vector<int32_t>{18};
  summaries_ = PrepareSummaries(db_, inputs_);
  DrawPage(OverallSummaryReport(*data_, OverallSummary::kAll), 2);
  EXPECT_EQ(Golden("all_trades_2_delistings.txt"), "");
}

TEST_F(SummaryPagesTest, FinalAccountStatementAndOpenPositions) {
  const PagedReport statement = FinalAccountStatement(*data_);
  EXPECT_EQ(statement.pageCount, 2);
  DrawPage(statement, 1);
  EXPECT_EQ(Golden("statement_1.txt"), "");
  DrawPage(statement, 2);
  EXPECT_EQ(Golden("statement_2.txt"), "");
}

TEST_F(SummaryPagesTest, YearByYear) {
  const PagedReport years = YearByYearSummary(*data_);
  ASSERT_EQ(years.pageCount, 3);
  DrawPage(years, 1);
  EXPECT_EQ(Golden("years_1998.txt"), "");
  DrawPage(years, 2);
  EXPECT_EQ(Golden("years_1999.txt"), "");
  DrawPage(years, 3);
  EXPECT_EQ(Golden("years_2000.txt"), "");
}

TEST_F(SummaryPagesTest, TradeByTrade) {
  const PagedReport trades = TradeByTradeDetails(*data_);
  ASSERT_EQ(trades.pageCount, 2);  // 23 transactions, 18 a page
  DrawPage(trades, 1);
  EXPECT_EQ(Golden("trades_1.txt"), "");
  DrawPage(trades, 2);
  EXPECT_EQ(Golden("trades_2.txt"), "");
}

// A figure too wide for its picture is shown on the screen in a compact form that ends where its
// column ends (balances of a million dollars are common in long tests); on paper it is written
// in full after a "%", moved left so that it still ends within 80 columns.
TEST_F(SummaryPagesTest, FiguresTooWideForTheirPicturesFitOnScreenAndStayWholeOnPaper) {
  inputs_.summary.netProfit = -1936928.625f;  // "$$#######,.##" holds -$999,999.99 at most
  inputs_.summary.finalBalance = 10000000.0f;
  inputs_.transactions[0].balance = 1234567.0f;   // an opening: " $$######," holds $999,999
  inputs_.transactions[2].balance = -1005382.0f;  // a closing, whose weeks end at column 67
  DrawPage(OverallSummaryReport(*data_, OverallSummary::kAll), 1);
  EXPECT_EQ(Row(3).substr(60), "        -$1,936,929 ");
  DrawPage(OverallSummaryReport(*data_, OverallSummary::kAll), 2);
  EXPECT_EQ(Row(9).substr(60), "        $10,000,000 ");
  DrawPage(TradeByTradeDetails(*data_), 1);
  EXPECT_EQ(Golden("trades_1_wide_balances.txt"), "");
  EXPECT_EQ(Row(5).substr(62), "           $1.23M ");
  EXPECT_EQ(Row(7).substr(67), "     -$1.01M ");
  // On paper the figures in full.
  UseKeys("{F4}{Esc}");
  output_->Show(TradeByTradeDetails(*data_));
  EXPECT_NE(Printed().find("%$1,234,567\r\n"), std::string::npos);
  EXPECT_NE(Printed().find(" %-$1,005,382\r\n"), std::string::npos);
  EXPECT_EQ(Row(5).substr(62), "           $1.23M ");  // the screen keeps the page it showed
}

TEST_F(SummaryPagesTest, TradePricesShowAsTradedAndMoneyToTheCent) {
  // A price of 92.225 (the single 92.2249985) shows as $92.23; a commission and a net profit of
  // a tie at half a cent (the singles 0.125 and 10.125) round away from zero.
  inputs_.transactions[0].price = 92.225f;
  inputs_.transactions[0].commission = 0.125f;
  inputs_.transactions[2].netProfit = 10.125f;
  DrawPage(TradeByTradeDetails(*data_), 1);
  EXPECT_NE(Row(5).find("  $92.23   $0.13"), std::string::npos) << Row(5);
  EXPECT_NE(Row(7).find("$10.13"), std::string::npos) << Row(7);
}

TEST_F(SummaryPagesTest, IndustryGroupAbove95) {
  DrawPage(IndustryGroupSummary(*data_, 97), 1);
  EXPECT_EQ(Golden("group_97.txt"), "");
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A group of 33 tested stocks: the first page lists 28 of them in rows of four, the next page
// the other five; none is left out.
TEST(GroupPagesTest, AGroupOfManyStocksGoesOnToAnotherPage) {
  TemporaryDirectory dir;
  ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), MakeFixtureDatabase(33, 10, 1)));
  MarketDatabase db;
  ASSERT_TRUE(OpenMarketDatabase(dir.Path(), db, DatabaseParts::kWithoutQuarterly));
  ReportInputs inputs;
  inputs.summary.firstWeek = 1;
  inputs.summary.lastWeek = 10;
  const ReportSummaries r = PrepareSummaries(db, inputs);
  const ReportData data{db, inputs, r, "GROUPS"};
  const PagedReport report = IndustryGroupSummary(data, 1);
  ASSERT_EQ(report.pageCount, 2);
  HeadlessConsole console;
  ScreenContext ctx(console);
  ReportOutput output(ctx);
  auto draw = [&](int page) {
    output.SetPageNumber(page);
    output.BeginReportPage(report);
    output.WritePage(report.page(page));
    output.EndReportPage(report);
  };
  draw(1);
  for (int row = 16; row <= 22; ++row) {
    const std::string text = console.Screen().RowText(row);
    const int first = 4 * (row - 16) + 1;
    EXPECT_EQ(text.find(" S" + std::to_string(first) + " "), 0u) << row;  // from column 2
    EXPECT_NE(text.find("\u2502 S" + std::to_string(first + 3) + " "), std::string::npos) << row;
  }
  EXPECT_NE(console.Screen().RowText(23).find("Page  1 of 2"), std::string::npos);
  draw(2);
  EXPECT_NE(console.Screen().RowText(3).find("Stock  Net Profit"), std::string::npos);
  const std::string row4 = console.Screen().RowText(4);
  for (const char* ticker : {"S29", "S30", "S31", "S32"}) {
    EXPECT_NE(row4.find(std::string(ticker) + " "), std::string::npos) << ticker;
  }
  EXPECT_NE(console.Screen().RowText(5).find("S33"), std::string::npos);
}

}  // namespace
}  // namespace vt
