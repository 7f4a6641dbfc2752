// The import reads and converts the stocks on several threads: the database files and the report
// must be those of one thread, stock after stock, for good folders and bad ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#include "tools/dataload/importer.h"
#include "tools/dataload/tests/fixture_folder.h"

namespace vt::dataload {
namespace {

// 60 stocks in 7 groups over 80 weeks of weekly rows from 1988 (across the anchor week), with
// splits, dividends and fundamentals; some stocks bring notices (a long name, a week without a
// row, a close outside its range) and clamps (a huge volume).
void WriteManyStocks(const FixtureFolder& folder) {
  // The folder is written anew for each import that is compared, so two calls must give identical
  // files. The generator is local and freshly seeded for that reason; sharing it between calls
  // would make the folders differ.
  std::mt19937 random(234);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  std::string industries = "code,name\n";
  for (int g = 0; g < 7; ++g)
    industries += std::to_string(10 + g) + ",Group " + std::to_string(g) + "\n";
  folder.Write("industries.csv", industries);
  std::string indexes = "date,sp500,djia,djta,djua,sp500_dividend\n";
  char line[256];
  constexpr int firstDay = 6;  // 1988-05-06, a Friday
  // mktime turns a day past the end of the month into a real date: week 4 is 34 May, that is
  // 1988-06-03, and week 21 is 1988-09-30. Noon leaves room for a one-hour daylight saving shift
  // without changing the date.
  auto date = [](int week) {
    std::tm t{};
    t.tm_year = 88;
    t.tm_mon = 4;
    t.tm_mday = firstDay + 7 * week;
    t.tm_hour = 12;
    std::mktime(&t);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return std::string(text);
  };
  for (int w = 0; w < 80; ++w) {
    std::snprintf(line, sizeof line, ",%.2f,%.2f,%.2f,%.2f,%s\n", 250 + w * 0.7, 2000 + w * 3.1,
                  900 + w * 1.3, 180 + w * 0.2, w % 4 == 0 ? "8.5" : "");
    indexes += date(w) + line;
  }
  folder.Write("indexes.csv", indexes);
  std::string stocks = "ticker,name,industry\n";
  std::string fundamentals = "ticker,date,eps,shares\n";
  for (int s = 0; s < 60; ++s) {
    const std::string ticker = "T" + std::to_string(s);
    const std::string name = s == 7 ? std::string(50, 'N') : "Company " + std::to_string(s);
    // 60 stocks over 7 groups do not divide evenly: the first four groups get 9 members, the other
    // three 8.
    stocks += ticker + "," + name + "," + std::to_string(10 + s % 7) + "\n";
    std::string prices = "Date,High,Low,Close,Volume,Dividend,Split\n";
    double price = uniform(5, 90);
    // Every fifth stock splits once, in weeks 20 to 55: T35 in week 55, T40 again in week 20. The
    // -1 matches no week.
    const int splitWeek = s % 5 == 0 ? 20 + s % 40 : -1;
    for (int w = 0; w < 80; ++w) {
      // Week 30 carries neither a dividend (30 % 13 is 4, not 3) nor fundamentals, and T11 has no
      // split, so only the price row is lost.
      if (s == 11 && w == 30) continue;  // a week without a row
      const bool split = w == splitWeek;
      // The price falls before the row is written, so the row that names the split already holds
      // the new price.
      if (split) price /= 3;
      price *= 1 + uniform(-0.05, 0.05);
      const double high = price * uniform(1, 1.04);
      // For T13 in week 5 the low is 1% above the close. The max below keeps the high from falling
      // under that low, so the close outside its range is the row's only fault.
      const double low = s == 13 && w == 5 ? price * 1.01 : price * uniform(0.96, 1);
      const double volume = s == 17 && w == 9 ? 9e15 : uniform(1e4, 5e6);
      std::snprintf(line, sizeof line, ",%.3f,%.3f,%.3f,%.0f,%s,%s\n", std::max(high, low), low,
                    price, volume, w % 13 == 3 ? "0.21" : "", split ? "3" : "");
      prices += date(w) + line;
      // One row of fundamentals every 13 weeks, at weeks 12, 25 and so on to 77: six for each
      // stock. Earnings are the price over 10 to 30, which keeps them in proportion to it.
      if (w % 13 == 12) {
        std::snprintf(line, sizeof line, ",%.3f,%.0f\n", price / uniform(10, 30),
                      uniform(1e7, 1e9));
        fundamentals += ticker + "," + date(w) + line;
      }
    }
    folder.Write("prices/" + ticker + ".csv", prices);
  }
  folder.Write("stocks.csv", stocks);
  folder.Write("fundamentals.csv", fundamentals);
}

// The run on one thread is the reference. Its notices and clamp count are pinned first, so that
// the comparisons below cannot pass on reports that are merely empty alike.
TEST(DataloadParallelImport, TheSameDatabaseAndReportWhateverTheThreads) {
  FixtureFolder one;
  WriteManyStocks(one);
  ImportReport alone;
  ASSERT_TRUE(ImportMarketData(one.Source(), one.Database(), alone, 1))
      << (alone.errors.empty() ? "" : alone.errors.front());
  // The notices in the order of the steps (price files, weeks, records), not of the stocks.
  EXPECT_EQ(alone.notices,
            (std::vector<std::string>{
                "prices/T13.csv: 1 rows whose close lay outside high-low were widened to hold it",
                "prices/T11.csv: 1 weeks without a row were filled from the previous close "
                "(volume 0)",
                "stocks.csv: name of T7 cut to 40 characters"}));
  ASSERT_EQ(alone.ClampCount(), 3);
  for (int threads : {2, 7, 16}) {
    SCOPED_TRACE(threads);
    FixtureFolder many;
    WriteManyStocks(many);
    ImportReport together;
    ASSERT_TRUE(ImportMarketData(many.Source(), many.Database(), together, threads));
    EXPECT_EQ(together.Lines(), alone.Lines());
    // Compared through a bool because EXPECT_EQ would print the contents of the binary files on a
    // mismatch.
    EXPECT_TRUE(many.DatabaseFiles() == one.DatabaseFiles());
  }
}

TEST(DataloadParallelImport, ErrorsAreListedStockAfterStock) {
  // Four faults are spread over the stocks: a bad number, a missing column, a missing file and a
  // file without a stock. EXPECT is used here because ASSERT returns no value and would not
  // compile in a lambda that returns one.
  auto import = [](int threads) {
    FixtureFolder folder;
    WriteManyStocks(folder);
    folder.Write("prices/T3.csv", "date,high,low,close,volume\n1988-05-06,1,x,1,1\n");
    folder.Write("prices/T40.csv", "date,high,low,close\n");
    folder.Remove("prices/T50.csv");
    folder.Write("prices/EXTRA.csv", "date,high,low,close,volume\n");
    ImportReport report;
    EXPECT_FALSE(ImportMarketData(folder.Source(), folder.Database(), report, threads));
    // A failed import must leave the database directory empty, with no partial set of files.
    EXPECT_TRUE(folder.DatabaseFiles().empty());
    return report.Lines();
  };
  const std::vector<std::string> alone = import(1);
  // Errors follow the order of stocks.csv, with the unknown file after them. Five lines also mean
  // that the notices on T11 and T7, seen in a full import, are absent here.
  ASSERT_EQ(alone.size(), 5u);
  EXPECT_EQ(alone[0], "error: prices/T3.csv:2: \"low\" is not a number: \"x\"");
  EXPECT_EQ(alone[1], "error: prices/T40.csv:1: missing column \"volume\"");
  EXPECT_EQ(alone[2], "error: prices/T50.csv: file not found (stock T50 of stocks.csv)");
  EXPECT_EQ(alone[3], "error: prices/EXTRA.csv: unknown ticker EXTRA (not in stocks.csv)");
  // rfind from position 0 can match only at the start, so this tests the beginning of the line.
  EXPECT_EQ(alone[4].rfind("note: prices/T13.csv", 0), 0u) << alone[4];
  EXPECT_EQ(import(9), alone);
}

}  // namespace
}  // namespace vt::dataload
