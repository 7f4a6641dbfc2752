// The statistics pass at its edges: no trades, zero divisors, the sign of the annual figure,
// tests larger than the old fixed tables, and damaged results reported by name.
#include <gtest/gtest.h>

#include "data/market_database.h"
#include "data/record_file.h"
#include "results/summaries.h"
#include "results/tests/report_fixture.h"

namespace vt {
namespace {

constexpr TradeSide B = TradeSide::kBoth, L = TradeSide::kLong;
constexpr TradeStatus All = TradeStatus::kAll, Closed = TradeStatus::kClosed;

struct SmallTest {
  // Declared before db, so that it is created first and destroyed after the database that was
  // opened from it.
  TemporaryDirectory dir;
  MarketDatabase db;
  // The fixture is written out at once, so a test must make its changes to it before building a
  // SmallTest. The checks are EXPECT because gtest's ASSERT macros return from the function, which
  // a constructor does not allow; after a failure the test therefore runs on.
  explicit SmallTest(FixtureDatabase fixture) {
    EXPECT_TRUE(WriteFixtureDatabase(dir.Path(), fixture));
    EXPECT_TRUE(OpenMarketDatabase(dir.Path(), db, DatabaseParts::kWithoutQuarterly));
  }
};

// The defaults suit an opening trade. Action 1 buys and 2 sells; 100 shares at $10 plus the
// commission of 10 give the 1010 that the tests pass as invested. The net profit is taken as given
// and need not follow from the price.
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
  // cashInvested is left at 0, which would otherwise be the divisor of this percentage.
  EXPECT_EQ(r.percentProfit, 0);  // nothing invested
  // The year tables do not depend on trades: the tested weeks alone give one year.
  EXPECT_EQ(r.YearCount(), 1);
}

TEST(SummariesEdgeTest, AnnualFigureKeepsTheSizeOfGainOrLoss) {
  SmallTest t(MakeFixtureDatabase(1, 120, 1));
  struct Case {
    float netProfit;
    int lastWeek;
    // The rate is worked out on the size of the result and the sign put back afterwards. Weeks 1
    // to 105 are 104 weeks, or two years, and the square root of 1.44 is 1.2, hence 20%.
    // Compounding the loss directly would take the root of 0.56, about 0.748, and give −25.2%.
    double annual;
  } cases[] = {
      {4400, 105, 20.0},    // 44% over two years
      {-4400, 105, -20.0},  // not −25.2
      {4400, 1, 0},         // no weeks tested
      {4400, 0, 0},         // stopped in the first week: last week before the first
  };
  for (const Case& c : cases) {
    // No trades are set: the annual figure comes from the summary alone.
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
  // This divisor is used both to turn the stored close into a price and to adjust the opening
  // price, so both must come out as 0 instead of infinite.
  f.Weekly(20, 2).splitDivisor = 0;  // the last week of the open position
  SmallTest t(f);
  ReportInputs in;
  in.summary.firstWeek = 1;
  in.summary.lastWeek = 20;
  // With no stock list the position is the stock number itself. Stock 1 is bought in week 3 and
  // sold in week 8 for 50 on 1010, or 4.95%; stock 2 is bought in week 10 and stays open.
  in.transactions = {Trade(3, 1, 1), Trade(8, 1, 2, 50, 1010, 3), Trade(10, 2, 1)};
  const ReportSummaries r = PrepareSummaries(t.db, in);
  // 5% against an index change of 0 (the index stood at 0): beats.
  EXPECT_EQ(r.tally(L, Closed).beatIndexCount, 1);
  // Stops the test here if the count is wrong, because the lines below index the first entry.
  ASSERT_EQ(r.openPositions.size(), 1u);
  EXPECT_EQ(r.openPositions[0].currentPrice, 0);
  EXPECT_EQ(r.openPositions[0].adjustedOpenPrice, 0);
  // At a price of 0 the position is worth 0, so the loss is the whole cost, 100 × 10 + 10.
  EXPECT_DOUBLE_EQ(r.openPositions[0].unrealised.Dollars(), -1010);  // nothing left of the cost
}

TEST(SummariesEdgeTest, TablesAreSizedFromTheTest) {
  // 600 stocks, 120 groups and 23 calendar years (one week a year, 1985 .. 2007): more than the
  // 500 stocks, 100 groups and 11 years the tables once held.
  FixtureDatabase f = MakeFixtureDatabase(600, 23, 120, 0);
  for (int w = 1; w <= 23; ++w) {
    // The calendar stores two digits, so the count wraps at the century: week 15 is 99, week 16 is
    // 00 and week 23 is 07. The digits are written one by one to keep the leading zero.
    const int year = (85 + w - 1) % 100;
    f.Calendar(w).year.Assign(
        std::string{static_cast<char>('0' + year / 10), static_cast<char>('0' + year % 10)});
  }
  // Puts the highest stock in the highest group, so that its trades reach the last entry of both
  // tables.
  f.Stock(600).industryIndex = 120;
  SmallTest t(f);
  ReportInputs in;
  in.summary.firstWeek = 1;
  in.summary.lastWeek = 23;
  // Bought in week 2 (1986), sold in week 22 (2006) and bought again in week 23 (2007). A year's
  // place in the tables is the year less 1985, so these fall at 1, 21 and 22.
  in.transactions = {Trade(2, 600, 1), Trade(22, 600, 2, 100, 1010, 2), Trade(23, 600, 1)};
  const ReportSummaries r = PrepareSummaries(t.db, in);
  EXPECT_EQ(r.startYear, 1985);
  EXPECT_EQ(r.endYear, 2007);
  ASSERT_EQ(r.YearCount(), 23);
  EXPECT_EQ(r.byYearClosed[21](B, Closed).count, 1);  // 2006
  EXPECT_EQ(r.byYearOpened[1](B, All).count, 1);      // 1986
  EXPECT_EQ(r.byYearOpened[22](B, All).count, 1);     // the open position, 2007
  // The closed trade and the open position both count. The tables are indexed by the group or
  // stock number itself, counted from 1.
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
  // Called without CheckReportInputs, so the pass itself has to find room for the late trade.
  const ReportSummaries r = PrepareSummaries(t.db, in);
  EXPECT_EQ(r.endYear, 1999);
  // One more than the span from startYear to endYear: endYear follows the summary's last week,
  // while the tables also take in the year of the late trade. Sizing them from endYear alone would
  // leave the index below out of range.
  ASSERT_EQ(r.YearCount(), 2);
  EXPECT_EQ(r.byYearClosed[1](B, Closed).count, 1);
}

// One way to spoil good results. The damage is a plain function pointer, so its lambda cannot
// capture anything and works only on the inputs it is handed.
struct DamageCase {
  const char* what;
  void (*damage)(ReportInputs&);
  const char* message;
};

TEST(ReportInputsTest, DamagedResultsAreReportedByName) {
  // Messages count records from 1 while the vectors count from 0, so transactions[4] is record 5.
  const DamageCase cases[] = {
      {"position beyond the list", [](ReportInputs& in) { in.transactions[4].stockPosition = 9; },
       "reptin3.vtd: lists 4 stocks, but record 5 of reptin2.vtd trades stock position 9; the "
       "list is cut or of another test"},
      {"position 0", [](ReportInputs& in) { in.transactions[4].stockPosition = 0; },
       "reptin2.vtd: record 5 names stock position 0 of a test of 4 stocks"},
      {"action", [](ReportInputs& in) { in.transactions[0].action = 7; },
       "reptin2.vtd: record 1 has the unknown action 7"},
      {"listed stock", [](ReportInputs& in) { in.stockList[2].stockNumber = 6; },
       "reptin3.vtd: record 3 names stock 6, which the database does not hold"},
      {"mode", [](ReportInputs& in) { in.summary.universeMode = 3; },
       "reptin.vtd: the universe mode 3 is neither 0 (all stocks) nor 1 (a list)"},
      {"delisting of an opening trade",
       [](ReportInputs& in) {
         // Record 4 is the purchase of DELT in week 8, and a delisting can only have closed a
         // position.
         in.delistings = {{3, 4}};
       },
       "reptdel.vtd: names record 4 of reptin2.vtd as closed at a delisting, but it is not a SELL "
       "or a COVER SHORT; the results are damaged or mixed"},
  };
  for (const DamageCase& c : cases) {
    // Built anew for each case, because the damage changes the inputs in place.
    ReportFixture f = MakeReportFixture();
    SmallTest t(f.db);
    c.damage(f.inputs);
    Status s = CheckReportInputs(t.db, f.inputs);
    EXPECT_EQ(s.message(), c.message) << c.what;
  }
}

// The fixture's test (weeks 2 to 60, four listed stocks, closed profit -350) with a weekly
// series from week 1, the week before the first trading week, to week 60.
ReportInputs WithWeeklySeries(ReportInputs in) {
  // Record n must be of week n here. Weeks 2 to 60 are 59 trading weeks, and the week before them
  // makes 60 records.
  for (int w = 1; w <= 60; ++w) {
    WeeklyAccountRecord r;
    r.week = static_cast<int16_t>(w);
    in.weeks.push_back(r);
  }
  // Tells a stored series that is empty, which is an error, from results that have no series,
  // which are accepted.
  in.weeklySeriesStored = true;
  return in;
}

template <class T>
void AppendToItself(std::vector<T>& v) {
  // The copy is needed because a vector may not insert a range of its own elements.
  const std::vector<T> copy = v;
  v.insert(v.end(), copy.begin(), copy.end());
}

// Files that are whole one by one but do not belong together: emptied, appended to themselves,
// cut, or of another test.
TEST(ReportInputsTest, FilesThatDisagreeWithOneAnotherAreReportedByName) {
  // The numbers in the messages follow from the 23 trades. The first trade appended again is
  // record 24; without record 1, CHAR's sale moves up from record 3 to 2; a profit of 481 for 480
  // turns −350 into −349. With week 57 as the last, the trade of week 58 still passes, as one week
  // beyond the end is allowed, and week 59 is the first refused.
  const DamageCase cases[] = {
      {"no trades beside a closed profit", [](ReportInputs& in) { in.transactions.clear(); },
       "reptin2.vtd: the file holds no trades, but the summary (reptin.vtd) gives a closed "
       "profit of -350.00; the two files are of different tests"},
      {"trades appended to themselves", [](ReportInputs& in) { AppendToItself(in.transactions); },
       "reptin2.vtd: record 24 is a trade of week 3, after a trade of week 59; the trades are "
       "out of order (the file is appended to or mixed)"},
      {"the first trades cut off",
       [](ReportInputs& in) { in.transactions.erase(in.transactions.begin()); },
       "reptin2.vtd: record 2 closes a position of stock position 1 that is not open; the file "
       "is cut or mixed"},
      {"a position opened twice",
       [](ReportInputs& in) {
         // CHAR's next opening, in week 15, moves up from record 8 to 7 and finds the position
         // still open.
         in.transactions.erase(in.transactions.begin() + 2);  // CHAR's sale in week 6
       },
       "reptin2.vtd: record 7 opens a position of stock position 1 that is already open"},
      {"a closing trade's profit changed",
       [](ReportInputs& in) { in.transactions[2].netProfit = 481; },
       "reptin2.vtd: its 23 trades close positions for a profit of -349.00, but the summary "
       "(reptin.vtd) gives a closed profit of -350.00"},
      {"two trades of a stock in one week",
       [](ReportInputs& in) { in.transactions[0].week = in.transactions[2].week = 4; },
       "reptin2.vtd: record 3 is a second trade of stock position 1 in week 4"},
      {"a trade before the test", [](ReportInputs& in) { in.summary.firstWeek = 4; },
       "reptin2.vtd: record 1 is a trade of week 3, outside the test's weeks 4 to 60"},
      {"a trade after the week after the last", [](ReportInputs& in) { in.summary.lastWeek = 57; },
       "reptin2.vtd: record 23 is a trade of week 59, outside the test's weeks 2 to 57"},
      {"the stock list appended to itself", [](ReportInputs& in) { AppendToItself(in.stockList); },
       "reptin3.vtd: record 5 lists stock 3 again (record 1); a test lists each stock once"},
      {"an empty stock list", [](ReportInputs& in) { in.stockList.clear(); },
       "reptin3.vtd: the file is empty, but the summary (reptin.vtd) is of a test of a stock "
       "list"},
      {"an empty weekly series",
       [](ReportInputs& in) {
         in = WithWeeklySeries(in);
         // Clears the records but leaves weeklySeriesStored set, which is what makes the empty
         // series an error.
         in.weeks.clear();
       },
       "reptin4.vtd: the file is empty, but the test of weeks 2 to 60 (reptin.vtd) has 60 "
       "weekly records"},
      {"a weekly series appended to itself",
       [](ReportInputs& in) {
         in = WithWeeklySeries(in);
         // The first 60 records are in order, so the fault shows at record 61, which starts again
         // at week 1.
         AppendToItself(in.weeks);
       },
       "reptin4.vtd: record 61 is of week 1 where week 61 belongs"},
      {"a weekly series cut",
       [](ReportInputs& in) {
         in = WithWeeklySeries(in);
         // The 30 records left are the right weeks in the right order, so only their number gives
         // the cut away.
         in.weeks.resize(30);
       },
       "reptin4.vtd: holds 30 weekly records, but the test of weeks 2 to 60 (reptin.vtd) has 60"},
  };
  for (const DamageCase& c : cases) {
    ReportFixture f = MakeReportFixture();
    SmallTest t(f.db);
    // Shows that the undamaged results pass, so the message below can only come from the damage.
    // The series is added to a copy; cases that need one add it themselves.
    ASSERT_TRUE(CheckReportInputs(t.db, WithWeeklySeries(f.inputs))) << "the fixture agrees";
    c.damage(f.inputs);
    const std::string message = CheckReportInputs(t.db, f.inputs).message();
    // Looks for the expected text within the message, unlike the whole comparison in the test
    // above.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
  }
  // Results from before the weekly series existed have none, and agree.
  ReportFixture f = MakeReportFixture();
  SmallTest t(f.db);
  EXPECT_TRUE(CheckReportInputs(t.db, f.inputs));
}

TEST(ReportInputsTest, MissingEmptyAndCutFiles) {
  TemporaryDirectory dir;
  ReportInputs in;
  EXPECT_EQ(LoadReportInputs(dir.Path(), in).message(), kNoTestResultsMessage);
  // A summary file of no length counts as no results at all, with the same message as a missing
  // one.
  WriteBytes(dir.File("reptin.vtd"), {});
  EXPECT_EQ(LoadReportInputs(dir.Path(), in).message(), kNoTestResultsMessage);
  ReportFixture f = MakeReportFixture();
  ASSERT_TRUE(WriteReportResults(dir.Path(), f.inputs));
  ASSERT_TRUE(LoadReportInputs(dir.Path(), in));
  EXPECT_EQ(in.transactions, f.inputs.transactions);
  EXPECT_EQ(in.summary, f.inputs.summary);
  std::vector<uint8_t> bytes = ReadBytes(dir.File("reptin2.vtd"));
  // The 23 trades take 30 bytes each, 690 in all; 7 fewer leave 683, which is no whole number of
  // records.
  bytes.resize(bytes.size() - 7);
  WriteBytes(dir.File("reptin2.vtd"), bytes);
  EXPECT_NE(LoadReportInputs(dir.Path(), in).message().find("reptin2.vtd: length 683"),
            std::string::npos);
}

}  // namespace
}  // namespace vt
