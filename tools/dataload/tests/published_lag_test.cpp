// Fundamentals as they were published: with --published-lag, or the day each row was announced,
// a quarter holds only the rows known by the Friday of its first week, across the anchor's
// 14-week quarter and the year ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/record_file.h"
#include "tools/dataload/database_files.h"
#include "tools/dataload/importer.h"
#include "tools/dataload/tests/fixture_folder.h"

namespace vt::dataload {
namespace {

// The Friday of calendar week w (from 1): 92 weeks from 1988-01-01. Week 40 is 30-SEP-88, the
// anchor: quarter 2 holds weeks 27 .. 40 (from 1988-07-01), quarter 3 starts at week 41
// (1988-10-07), quarter 4 at week 54 (1989-01-06), quarter 5 at week 67 (1989-04-07),
// quarter 6 at week 80 (1989-07-07).
std::string Friday(int week) {
  using namespace std::chrono;
  const year_month_day d{sys_days{1988y / January / 1} + days{7 * (week - 1)}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return text;
}

// Row k (1 .. 6) is dated at the end of a quarter, with earnings of 0.1 × k a share and k
// billion shares.
const char* const kRowDates[] = {"1987-12-31", "1988-03-31", "1988-06-30",
                                 "1988-09-30", "1988-12-31", "1989-03-31"};

// announced: a fifth column with the day each row was published ("" for none), or nullptr for a
// file of the four columns.
void WriteFolder(const FixtureFolder& folder, const char* const* announced = nullptr) {
  folder.Write("industries.csv", "code,name\n10,Only\n");
  folder.Write("stocks.csv", "ticker,name,industry\nAAA,Alpha,10\n");
  std::string indexes = "date,sp500,djia,djta,djua\n";
  std::string prices = "Date,High,Low,Close,Volume\n";
  for (int w = 1; w <= 92; ++w) {
    indexes += Friday(w) + ",300,2500,900,200\n";
    prices += Friday(w) + ",10.5,9.5,10,1000000\n";
  }
  folder.Write("indexes.csv", indexes);
  folder.Write("prices/AAA.csv", prices);
  std::string fundamentals =
      announced != nullptr ? "ticker,date,eps,shares,announced\n" : "ticker,date,eps,shares\n";
  for (int k = 1; k <= 6; ++k) {
    fundamentals += "AAA," + std::string(kRowDates[k - 1]) + "," + std::to_string(0.1 * k) + "," +
                    std::to_string(k) + "000000000";
    if (announced != nullptr) fundamentals += "," + std::string(announced[k - 1]);
    fundamentals += "\n";
  }
  folder.Write("fundamentals.csv", fundamentals);
}

// Quarter q (0 .. 6) holds row latest[q] (0: none) and the annual earnings of the latest four
// rows up to it (scaled to a year when fewer).
void ExpectQuarters(const FixtureFolder& folder, const int (&latest)[7]) {
  DatabaseImage db;
  ASSERT_TRUE(ReadDatabase(folder.Database(), db));
  ASSERT_EQ(db.quarterly.size(), 7u);
  const double F = db.stocks[0].priceDivisor;
  for (int q = 0; q < 7; ++q) {
    SCOPED_TRACE("quarter " + std::to_string(q));
    const QuarterlyRecord& r = db.quarterly[static_cast<std::size_t>(q)];
    const int k = latest[q];
    if (k == 0) {
      EXPECT_EQ(r.earningsPerShare, 0);
      EXPECT_EQ(r.sharesOutstanding, 0);
      continue;
    }
    const int first = std::max(1, k - 3);
    double sum = 0;
    for (int i = first; i <= k; ++i) sum += 0.1 * i;
    const double annual = sum * 4 / (k - first + 1);
    EXPECT_EQ(r.earningsPerShare, static_cast<int16_t>(std::lround(annual * F)));
    EXPECT_EQ(r.sharesOutstanding, static_cast<int16_t>(std::lround(k * 1e9 / (1000 * F))));
  }
}

TEST(DataloadPublishedLag, EachQuarterHoldsTheRowsPublishedByItsFirstWeek) {
  // For each quarter 0 .. 6: the latest row in force (0: none), and the rows summed into the
  // annual earnings (the latest four, scaled to a year when fewer).
  const struct {
    int lagWeeks;
    int latest[7];
  } cases[] = {
      // Without a lag a row counts from its own date, as always.
      {0, {1, 2, 3, 4, 5, 6, 6}},
      // 14 weeks: the June row is published on 1988-10-06, inside the anchor quarter's 14th
      // week, so it first counts in quarter 3 (from 1988-10-07), not in quarter 4; the
      // September row is published on 1989-01-06, across the year end, for quarter 4; the
      // December row on 1989-04-08, a day after quarter 5 begins, so only in quarter 6 (and
      // quarter 5 still has the September row).
      {14, {0, 0, 1, 3, 4, 4, 6}},
      // 15 weeks: the June row misses quarter 3 by a week.
      {15, {0, 0, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("lag " + std::to_string(c.lagWeeks));
    FixtureFolder folder;
    WriteFolder(folder);
    ImportReport report;
    ASSERT_TRUE(ImportMarketData(folder.Source(), folder.Database(), report, 1, false, c.lagWeeks))
        << (report.errors.empty() ? "" : report.errors.front());
    ExpectQuarters(folder, c.latest);
  }
}

// With an announced column each row counts from the day it was published; a row without one
// falls back to its date and the lag. The quarters begin on 1988-01-01, 04-01, 07-01, 10-07
// (after the anchor's 14 weeks), 1989-01-06, 04-07 and 07-07.
//   row 1 (1987-12-31) announced 1988-02-10: from quarter 1
//   row 2 (1988-03-31) announced 1988-05-05: from quarter 2
//   row 3 (1988-06-30) announced 1988-10-06, in the anchor quarter's 14th week: from quarter 3
//   row 4 (1988-09-30) not announced: its date (quarter 3), or with a lag of 14 weeks 1989-01-06
//     (quarter 4)
//   row 5 (1988-12-31) announced 1989-01-06, the first Friday of quarter 4: from quarter 4
//   row 6 (1989-03-31) announced 1989-07-07, a late report: only from quarter 6
TEST(DataloadPublishedLag, AnAnnouncedDayPlacesEachRowWhereItWasKnown) {
  const char* const announced[] = {"1988-02-10", "1988-05-05", "1988-10-06",
                                   "",           "1989-01-06", "1989-07-07"};
  const struct {
    int lagWeeks;
    int latest[7];
  } cases[] = {{0, {0, 1, 2, 4, 5, 5, 6}}, {14, {0, 1, 2, 3, 5, 5, 6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("lag " + std::to_string(c.lagWeeks));
    FixtureFolder folder;
    WriteFolder(folder, announced);
    ImportReport report;
    ASSERT_TRUE(ImportMarketData(folder.Source(), folder.Database(), report, 1, false, c.lagWeeks))
        << (report.errors.empty() ? "" : report.errors.front());
    ExpectQuarters(folder, c.latest);
  }
}

// A row announced before the date of its figures, or on a day that is no date, is refused with
// its file and line; nothing is written.
TEST(DataloadPublishedLag, AnAnnouncedDayBeforeItsQuarterIsRefused) {
  const struct {
    const char* day;
    const char* error;
  } cases[] = {
      {"1988-03-30", "fundamentals.csv:3: announced before the date of its figures"},
      {"05/05/1988", "fundamentals.csv:3:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    const char* const announced[] = {"", c.day, "", "", "", ""};
    FixtureFolder folder;
    WriteFolder(folder, announced);
    ImportReport report;
    EXPECT_FALSE(ImportMarketData(folder.Source(), folder.Database(), report, 1, false, 0));
    ASSERT_FALSE(report.errors.empty());
    EXPECT_EQ(report.errors.front().rfind(c.error, 0), 0u) << report.errors.front();
    EXPECT_FALSE(FileExists(folder.Database() + "/stklst.vtd"));
  }
}

}  // namespace
}  // namespace vt::dataload
