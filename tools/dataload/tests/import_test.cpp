// Stored fields of a small import against values worked out by hand, the weekly aggregation
// across a holiday week, and the notices of an import.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/dataload/database_files.h"
#include "tools/dataload/importer.h"
#include "tools/dataload/tests/fixture_folder.h"

namespace vt::dataload {
namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

class DataloadImport : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteStandard();
    ASSERT_TRUE(ImportMarketData(folder_.Source(), folder_.Database(), report_))
        << (report_.errors.empty() ? "" : report_.errors.front());
    ASSERT_TRUE(ReadDatabase(folder_.Database(), db_));
  }
  const WeeklyRecord& Weekly(int week, int stock) const {
    return db_.weekly[static_cast<std::size_t>((week - 1) * 2 + stock - 1)];
  }
  FixtureFolder folder_;
  ImportReport report_;
  DatabaseImage db_;
};

TEST_F(DataloadImport, StockListAndGroups) {
  ASSERT_EQ(db_.stocks.size(), 2u);
  EXPECT_EQ(db_.stocks[0].ticker.Raw(), "AAA  ");
  EXPECT_EQ(db_.stocks[1].ticker.Trimmed(), "BBB");  // upper-cased
  EXPECT_EQ(db_.stocks[1].companyName.Trimmed(), "Beta, Inc.");
  // AAA: highest adjusted high 65.4 / 2 = 32.7, so 327670 / 32.7 = 10020.5 rounded down to a
  // multiple of the split basis 2. BBB: 327670 / 12.5 = 26213.6.
  EXPECT_FLOAT_EQ(db_.stocks[0].priceDivisor, 10020);
  EXPECT_FLOAT_EQ(db_.stocks[1].priceDivisor, 26213);
  // The empty group 30 is left out: two groups, one member each.
  ASSERT_EQ(db_.industries.size(), 2u);
  EXPECT_EQ(db_.industries[1].industryCode, 20);
  EXPECT_EQ(db_.industries[1].name.Trimmed(), "Food");
  EXPECT_EQ(db_.industries[1].memberCount, 1);
  EXPECT_EQ(db_.industries[1].memberCount100, 1);
  EXPECT_EQ(db_.stocks[0].industryIndex, 1);
  EXPECT_EQ(db_.stocks[1].industryIndex, 2);
  EXPECT_TRUE(Contains(report_.notices, "industry 30 has no stocks"));
}

TEST_F(DataloadImport, DailyRowsWithSplitAndDividend) {
  ASSERT_EQ(db_.calendar.size(), 3u);
  // Week 1, before the split: prices are halved onto the final basis; basis 5010 = 10020 / 2.
  // high 62.4 / 2 × 1002 = 31262.4; low 59.7 / 2 × 1002 = 29909.7; close 30 × 1002;
  // volume 15 M as traded = 30 M adjusted over 5 days = 6 M a day, / (10 × 10020) = 59.9.
  EXPECT_EQ(Weekly(1, 1), (WeeklyRecord{60, 31262, 29910, 30060, 0, 5010, 0}));
  // The traded price of week 1 is close × 10 / splitDivisor = 60 dollars.
  EXPECT_DOUBLE_EQ(Weekly(1, 1).close * 10.0 / Weekly(1, 1).splitDivisor, 60.0);
  // Week 2 holds the split: the basis doubles; high 65.4 / 2 = 32.7 → 32765.4; low 29.7;
  // volume 2 M before the split (4 M adjusted) + 9 M after = 13 M over 5 days.
  EXPECT_EQ(Weekly(2, 1), (WeeklyRecord{26, 32765, 29759, 30060, 0, 10020, 0}));
  // Week 3, Thanksgiving (four trading days): close is Friday's 31.5; volume 14 M over 4 days
  // = 3.5 M a day → 34.9; dividend 0.26 × 10 × 10020; annual rate 0.26 × 10020 / 2 = 1302.6.
  EXPECT_EQ(Weekly(3, 1), (WeeklyRecord{35, 32465, 29759, 31563, 26052, 10020, 1303}));
  // Shown in dollars: dividendPaid × 0.1 / F = 0.26; yield 20 × 1303 / 31563 = 0.83 %.
  EXPECT_NEAR(Weekly(3, 1).dividendPaid * 0.1 / 10020, 0.26, 1e-9);
}

TEST_F(DataloadImport, WeeklyRowsDatedMonday) {
  // BBB, F = 26213: 11 × 2621.3, 9.5 × 2621.3, 10.6 × 2621.3; 50 M over 5 days / 262130.
  EXPECT_EQ(Weekly(1, 2), (WeeklyRecord{38, 28834, 24902, 27786, 0, 26213, 0}));
  // The holiday week spreads its 40 M over the four days of the index rows.
  EXPECT_EQ(Weekly(3, 2).volume, 38);
  EXPECT_EQ(Weekly(3, 2).close, 31456);
}

TEST_F(DataloadImport, CalendarAndMarket) {
  const CalendarRecord& w1 = db_.calendar[0];
  const CalendarRecord& w3 = db_.calendar[2];
  EXPECT_EQ(w1.year.Raw() + w1.month.Raw() + w1.monthName.Raw() + w1.day.Raw(), "9911NOV12");
  EXPECT_EQ(w3.day.Raw() + "-" + w3.monthName.Raw() + "-" + w3.year.Raw(), "26-NOV-99");
  EXPECT_FLOAT_EQ(w1.sp500, 1396.06f);  // the last close of the week
  EXPECT_FLOAT_EQ(w3.djIndustrials, 10988.91f);
  EXPECT_FLOAT_EQ(w3.djUtilities, 313.5f);
  // 15.6 index points a year: 15.6 / 52 × 1000 thousandths each week, carried forward.
  EXPECT_EQ(w1.sp500Dividend, 300);
  EXPECT_EQ(w3.sp500Dividend, 300);
  // Means of AAA and BBB in tenths of a dollar: close (30 + 10.6) / 2, high (31.2 + 11) / 2,
  // low (29.85 + 9.5) / 2; volume (6 M + 10 M) / 2 in thousands a day. Earnings and
  // capitalisation are those of AAA alone, the one stock with fundamentals: EPS 0.9 in cents;
  // shares figure = capitalisation 6000 $M × 100 / close.
  EXPECT_EQ(w1.marketClose, 203);
  EXPECT_EQ(w1.marketHigh, 211);
  EXPECT_EQ(w1.marketLow, 197);
  EXPECT_EQ(w1.marketVolume, 8000);
  EXPECT_EQ(w1.marketEarningsPerShare, 90);
  EXPECT_EQ(w1.marketShares, 2956);
}

TEST_F(DataloadImport, QuarterAndGroupFigures) {
  // No week is dated 30-SEP-88, so three weeks make one quarter.
  ASSERT_EQ(db_.quarterly.size(), 2u);
  // Two quarters reported (0.4 + 0.5) scale to 1.8 a year as traded, 0.9 on the final basis,
  // × F; 100 M shares as traded are 200 M adjusted, / (1000 × F) = 19.96; basis of week 1.
  const QuarterlyRecord& a = db_.quarterly[0];
  EXPECT_EQ(a.earningsPerShare, 9018);
  EXPECT_EQ(a.sharesOutstanding, 20);
  EXPECT_EQ(a.splitDivisor, 5010);
  EXPECT_EQ(db_.quarterly[1], (QuarterlyRecord{0, 0, {}, 26213}));  // BBB: no fundamentals
  // A one-stock group repeats its member on a divisor of its own.
  ASSERT_EQ(db_.groupAverages.size(), 6u);
  const IndustryAverageRecord& g = db_.groupAverages[0];
  EXPECT_EQ(g.divisor, 10020);
  EXPECT_EQ(g.close, 30060);
  EXPECT_EQ(g.high, 31262);
  EXPECT_EQ(g.volume, 60);
  EXPECT_EQ(g.earningsPerShare, 9018);
  EXPECT_EQ(g.sharesOutstanding, 20);  // 6000 $M × 100 / 30060
  EXPECT_EQ(db_.groupAverages[1].divisor, 26213);
  EXPECT_EQ(db_.groupAverages[5].close, 31456);
}

TEST(DataloadClamp, OversizedValuesAreClampedAndReported) {
  FixtureFolder folder;
  folder.WriteStandard();
  // 5e12 shares a day cannot be stored on any divisor that keeps BBB's prices.
  folder.Write("prices/BBB.csv",
               "date,high,low,close,volume\n"
               "1999-11-08,11,9.5,10.6,25000000000000\n"
               "1999-11-15,12,10,11.5,60000000\n"
               "1999-11-22,12.5,11,12,40000000\n");
  ImportReport report;
  ASSERT_TRUE(ImportMarketData(folder.Source(), folder.Database(), report));
  ASSERT_EQ(report.clamps.count("BBB volume"), 1u);
  EXPECT_EQ(report.clamps.at("BBB volume").count, 1);
  EXPECT_NE(report.clamps.at("BBB volume").first.find("BBB week of 1999-11-12"), std::string::npos);
  const std::vector<std::string> lines = report.Lines();
  EXPECT_TRUE(Contains(lines, "clamped: BBB volume: 1 value"));
  DatabaseImage db;
  ASSERT_TRUE(ReadDatabase(folder.Database(), db));
  EXPECT_EQ(db.weekly[1].volume, 32767);
  EXPECT_EQ(db.weekly[3].volume, 46);  // the other weeks are stored as usual
}

}  // namespace
}  // namespace vt::dataload
