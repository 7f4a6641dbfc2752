// dataload check on damaged databases: files whose record counts disagree, and singles that are
// not finite numbers or are 0 or below.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "data/market_database.h"
#include "tools/dataload/database_check.h"
#include "tools/dataload/database_files.h"
#include "tools/dataload/importer.h"
#include "tools/dataload/tests/fixture_folder.h"

namespace vt::dataload {
namespace {

// Each case builds its own database: import the standard folder, read the files into an image,
// damage that image in memory, write it back and check again. A new folder per case keeps one
// damage from reaching the next.
TEST(DataloadCheck, ReportsDamagedCountsAndSingles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The standard import holds 3 weeks of 2 stocks, so wkly.vtd has 3 x 2 = 6 records; dropping one
  // stock leaves 3 x 1 = 3 expected. Weeks and stocks count from 1 in the messages, so calendar[1]
  // is week 2.
  const struct {
    const char* what;
    std::function<void(DatabaseImage&)> damage;
    const char* expected;
  } cases[] = {
      {"a stock record short", [](DatabaseImage& d) { d.stocks.pop_back(); },
       "wkly.vtd: 6 records, expected weeks x stocks = 3"},
      {"an S&P 500 that is not a number", [&](DatabaseImage& d) { d.calendar[1].sp500 = nan; },
       "tcal.vtd: weeks with an index value that is not a finite number: 1 (first: week 2)"},
      {"an infinite Dow Jones", [&](DatabaseImage& d) { d.calendar[0].djTransports = inf; },
       "tcal.vtd: weeks with an index value that is not a finite number: 1 (first: week 1)"},
      {"a Dow Jones of 0", [](DatabaseImage& d) { d.calendar[2].djUtilities = 0; },
       "tcal.vtd: weeks with a market close or index value of 0 or below: 1 (first: week 3)"},
      {"an infinite divisor", [&](DatabaseImage& d) { d.stocks[1].priceDivisor = -inf; },
       "stklst.vtd: stock 2 (BBB) has a price divisor that is not a finite number"},
      {"a divisor of 0", [](DatabaseImage& d) { d.stocks[0].priceDivisor = 0; },
       "stklst.vtd: stock 1 (AAA) has a price divisor of 0 or below"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureFolder folder;
    folder.WriteStandard();
    ImportReport report;
    ASSERT_TRUE(ImportMarketData(folder.Source(), folder.Database(), report));
    // Without a check that passes before the damage, a problem found afterwards could not be put
    // down to it.
    ASSERT_TRUE(CheckDatabase(folder.Database()).problems.empty());
    DatabaseImage image;
    ASSERT_TRUE(ReadDatabase(folder.Database(), image));
    c.damage(image);
    ASSERT_TRUE(WriteDatabase(folder.Database(), image));
    const CheckResult check = CheckDatabase(folder.Database());
    bool found = false;
    // The line must match in full but may stand anywhere in the list, so further problems from the
    // same damage do not fail the case.
    for (const std::string& p : check.problems) found = found || p == c.expected;
    EXPECT_TRUE(found) << "expected \"" << c.expected << "\", first problem: "
                       << (check.problems.empty() ? "(none)" : check.problems.front());
    // The programs refuse the same database when it opens.
    MarketDatabase db;
    // The description decides the outcome: the two cases containing " of 0" must still open, the
    // other four must be refused. Rewording a description can change what is tested.
    EXPECT_EQ(OpenMarketDatabase(folder.Database(), db).ok(),
              std::string(c.what).find(" of 0") != std::string::npos);
  }
}

}  // namespace
}  // namespace vt::dataload
