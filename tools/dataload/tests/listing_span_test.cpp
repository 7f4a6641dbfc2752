// Stocks that list after the first week or are delisted before the last: their spans in the span
// file, the weeks outside a span filled without trading, the averages over the listed stocks,
// and gaps refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/market_database.h"
#include "tools/dataload/database_check.h"
#include "tools/dataload/database_files.h"
#include "tools/dataload/importer.h"
#include "tools/dataload/tests/fixture_folder.h"

namespace vt::dataload {
namespace {

constexpr int kWeeks = 320;

// The Friday of calendar week w (from 1): 320 weeks from 1990-01-05.
std::string Friday(int week) {
  using namespace std::chrono;
  const year_month_day d{sys_days{1990y / January / 5} + days{7 * (week - 1)}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return text;
}

// Weekly rows of a stock from week `first` to week `last`, but for the weeks in [skipFrom,
// skipTo]; traded at `price` until `splitWeek`, where a 2-for-1 split halves it.
std::string PriceRows(int first, int last, double price, int splitWeek = 0, int skipFrom = 0,
                      int skipTo = -1) {
  std::string rows = "Date,High,Low,Close,Volume,Split\n";
  for (int w = first; w <= last; ++w) {
    if (w >= skipFrom && w <= skipTo) continue;
    const bool split = w == splitWeek;
    const double p = splitWeek > 0 && w >= splitWeek ? price / 2 : price;
    char line[128];
    std::snprintf(line, sizeof line, ",%.2f,%.2f,%.2f,1000000,%s\n", p * 1.05, p * 0.95, p,
                  split ? "2" : "");
    rows += Friday(w) + line;
  }
  return rows;
}

// FULL trades at 10 throughout; NEW lists from week 40 at 40 a share and splits 2-for-1 in week
// 100 (20 on the final basis throughout); GONE trades at 20 until week 300.
void WriteSpans(const FixtureFolder& folder) {
  folder.Write("industries.csv", "code,name\n10,Old\n20,Young\n");
  folder.Write("stocks.csv", "ticker,name,industry\nFULL,Full,10\nNEW,New,20\nGONE,Gone,10\n");
  std::string indexes = "date,sp500,djia,djta,djua\n";
  for (int w = 1; w <= kWeeks; ++w) indexes += Friday(w) + ",300,2500,900,200\n";
  folder.Write("indexes.csv", indexes);
  folder.Write("prices/FULL.csv", PriceRows(1, kWeeks, 10));
  folder.Write("prices/NEW.csv", PriceRows(40, kWeeks, 40, 100));
  folder.Write("prices/GONE.csv", PriceRows(1, 300, 20));
}

class DataloadListingSpans : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSpans(folder_);
    ASSERT_TRUE(ImportMarketData(folder_.Source(), folder_.Database(), report_))
        << (report_.errors.empty() ? "" : report_.errors.front());
    ASSERT_TRUE(ReadDatabase(folder_.Database(), db_));
  }
  const WeeklyRecord& Weekly(int week, int stock) const {
    return db_.weekly[static_cast<std::size_t>((week - 1) * 3 + stock - 1)];
  }
  FixtureFolder folder_;
  ImportReport report_;
  DatabaseImage db_;
};

TEST_F(DataloadListingSpans, SpansAreStoredAndTheWeeksOutsideAreFilledWithoutTrading) {
  ASSERT_EQ(db_.spans.size(), 3u);
  EXPECT_EQ(db_.spans[0], (ListingSpanRecord{1, kWeeks}));
  EXPECT_EQ(db_.spans[1], (ListingSpanRecord{40, kWeeks}));
  EXPECT_EQ(db_.spans[2], (ListingSpanRecord{1, 300}));

  // NEW before its listing: week 40's close as high, low and close, on week 40's share basis
  // (half the final one: the split of week 100 lies ahead), no volume.
  const WeeklyRecord listed = Weekly(40, 2);
  EXPECT_GT(listed.volume, 0);
  const float divisorNew = db_.stocks[1].priceDivisor;
  EXPECT_EQ(listed.splitDivisor * 2, divisorNew);
  EXPECT_EQ(listed.close, static_cast<int16_t>(20 * divisorNew / 10 + 0.5f));
  for (int w : {1, 39}) {
    SCOPED_TRACE(w);
    EXPECT_EQ(Weekly(w, 2), (WeeklyRecord{0, listed.close, listed.close, listed.close, 0,
                                          listed.splitDivisor, listed.annualDividend}));
  }
  EXPECT_EQ(Weekly(100, 2).splitDivisor, divisorNew);
  EXPECT_EQ(Weekly(100, 2).close, listed.close);  // the split leaves the adjusted series flat

  // GONE after its delisting: week 300's close, no volume, to the last week.
  const WeeklyRecord last = Weekly(300, 3);
  EXPECT_GT(last.volume, 0);
  for (int w : {301, kWeeks}) {
    SCOPED_TRACE(w);
    EXPECT_EQ(Weekly(w, 3), (WeeklyRecord{0, last.close, last.close, last.close, 0,
                                          last.splitDivisor, last.annualDividend}));
  }
  // The filled weeks are no weeks without a row of the span.
  EXPECT_TRUE(std::none_of(report_.notices.begin(), report_.notices.end(), [](const auto& n) {
    return n.find("without a row") != std::string::npos;
  }));
}

TEST_F(DataloadListingSpans, AveragesCountOnlyTheListedStocks) {
  // The market: FULL and GONE (10 and 20) before week 40, the three (10, 20, 20) until week
  // 300, then FULL and NEW; in tenths of a dollar.
  const struct {
    int week;
    int16_t close;
  } market[] = {{1, 150}, {39, 150}, {40, 167}, {300, 167}, {301, 150}, {kWeeks, 150}};
  for (const auto& m : market) {
    SCOPED_TRACE(m.week);
    EXPECT_EQ(db_.calendar[static_cast<std::size_t>(m.week - 1)].marketClose, m.close);
  }
  // Group Old (FULL and GONE) after week 300 is FULL alone; group Young (NEW alone) before its
  // listing takes the means of its first listed week.
  auto groupClose = [&](int week, int group) {
    const IndustryAverageRecord& r =
        db_.groupAverages[static_cast<std::size_t>((week - 1) * 2 + group - 1)];
    return r.close * 10.0 / r.divisor;
  };
  EXPECT_NEAR(groupClose(300, 1), 15, 0.01);
  EXPECT_NEAR(groupClose(301, 1), 10, 0.01);
  EXPECT_NEAR(groupClose(1, 2), 20, 0.01);
  EXPECT_NEAR(groupClose(40, 2), 20, 0.01);
}

TEST_F(DataloadListingSpans, TheProgramsAndTheCheckReadTheSpans) {
  MarketDatabase db;
  ASSERT_TRUE(OpenMarketDatabase(folder_.Database(), db).ok());
  EXPECT_FALSE(db.Listed(39, 2));
  EXPECT_TRUE(db.Listed(40, 2));
  EXPECT_TRUE(db.Listed(300, 3));
  EXPECT_FALSE(db.Listed(301, 3));
  EXPECT_TRUE(db.Listed(1, 1));

  const CheckResult check = CheckDatabase(folder_.Database());
  EXPECT_TRUE(check.problems.empty()) << check.problems.front();
  EXPECT_NE(std::find(check.summary.begin(), check.summary.end(),
                      "listing spans: 2 of 3 stocks listed late or delisted early"),
            check.summary.end());

  // An import of full spans over it takes the span file away with the rest of the old set.
  folder_.Write("prices/NEW.csv", PriceRows(1, kWeeks, 40, 100));
  folder_.Write("prices/GONE.csv", PriceRows(1, kWeeks, 20));
  ImportReport report;
  ASSERT_TRUE(ImportMarketData(folder_.Source(), folder_.Database(), report));
  EXPECT_FALSE(std::filesystem::exists(folder_.Database() + "/" + kListingSpanFile));
  ASSERT_TRUE(OpenMarketDatabase(folder_.Database(), db).ok());
  EXPECT_TRUE(db.spans.empty());
  EXPECT_TRUE(db.Listed(1, 2));
}

TEST_F(DataloadListingSpans, DamagedSpansAreReported) {
  const struct {
    const char* what;
    void (*damage)(DatabaseImage&);
    const char* expected;
  } cases[] = {
      {"a span past the calendar", [](DatabaseImage& d) { d.spans[1].lastWeek = kWeeks + 1; },
       "stkspan.vtd: stock 2 is listed from week 40 to week 321, not a span within weeks 1..320"},
      {"a span that ends before it begins", [](DatabaseImage& d) { d.spans[2].firstWeek = 301; },
       "stkspan.vtd: stock 3 is listed from week 301 to week 300, not a span within weeks 1..320"},
      {"a span missing", [](DatabaseImage& d) { d.spans.pop_back(); },
       "stkspan.vtd: length 8, expected 4 bytes for each of the 3 stocks of stklst.vtd"},
      {"a span too short for its trading", [](DatabaseImage& d) { d.spans[1].firstWeek = 41; },
       "wkly.vtd: weeks outside a stock's listing span with a volume or dividend: 1 (first: "
       "stock 2 week 40)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DatabaseImage image = db_;
    c.damage(image);
    ASSERT_TRUE(WriteDatabase(folder_.Database(), image));
    const CheckResult check = CheckDatabase(folder_.Database());
    EXPECT_NE(std::find(check.problems.begin(), check.problems.end(), c.expected),
              check.problems.end())
        << "first problem: " << (check.problems.empty() ? "(none)" : check.problems.front());
    // A span file that does not fit the database is refused when a program opens it.
    MarketDatabase db;
    const Status opened = OpenMarketDatabase(folder_.Database(), db);
    EXPECT_EQ(opened.ok(), std::string(c.what) == "a span too short for its trading");
  }
}

TEST(DataloadListingGaps, AGapInsideTheSpanIsRefusedAndAShortOneFilled) {
  // GONE's rows lack weeks 200 .. 200 + missing − 1; its row of week 200 + missing is on line
  // 200 + 1 of the file (the header is line 1, weeks 1 .. 199 lines 2 .. 200).
  const struct {
    int missing;
    const char* error;  // nullptr: imported
  } cases[] = {
      {13,
       "prices/GONE.csv:201: no row for 13 weeks before 1994-01-28: a stock's rows must run "
       "from its first listed week to its last without a gap"},
      {12, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    FixtureFolder folder;
    WriteSpans(folder);
    folder.Write("prices/GONE.csv", PriceRows(1, 300, 20, 0, 200, 200 + c.missing - 1));
    ImportReport report;
    const bool imported = ImportMarketData(folder.Source(), folder.Database(), report);
    if (c.error == nullptr) {
      ASSERT_TRUE(imported) << report.errors.front();
      EXPECT_NE(std::find(report.notices.begin(), report.notices.end(),
                          "prices/GONE.csv: 12 weeks without a row were filled from the previous "
                          "close (volume 0)"),
                report.notices.end());
      continue;
    }
    EXPECT_FALSE(imported);
    EXPECT_NE(std::find(report.errors.begin(), report.errors.end(), c.error), report.errors.end())
        << (report.errors.empty() ? "(no error)" : report.errors.front());
    EXPECT_TRUE(folder.DatabaseFiles().empty());
  }
}

}  // namespace
}  // namespace vt::dataload
