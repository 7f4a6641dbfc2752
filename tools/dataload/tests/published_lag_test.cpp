// Fundamentals as they were published: with --published-lag a quarter holds only the rows known
// by the Friday of its first week, across the anchor's 14-week quarter and the year ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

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

void WriteFolder(const FixtureFolder& folder) {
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
  std::string fundamentals = "ticker,date,eps,shares\n";
  for (int k = 1; k <= 6; ++k) {
    fundamentals += "AAA," + std::string(kRowDates[k - 1]) + "," + std::to_string(0.1 * k) + "," +
                    std::to_string(k) + "000000000\n";
  }
  folder.Write("fundamentals.csv", fundamentals);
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
    DatabaseImage db;
    ASSERT_TRUE(ReadDatabase(folder.Database(), db));
    ASSERT_EQ(db.quarterly.size(), 7u);
    const double F = db.stocks[0].priceDivisor;
    for (int q = 0; q < 7; ++q) {
      SCOPED_TRACE("quarter " + std::to_string(q));
      const QuarterlyRecord& r = db.quarterly[static_cast<std::size_t>(q)];
      const int k = c.latest[q];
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
}

}  // namespace
}  // namespace vt::dataload
