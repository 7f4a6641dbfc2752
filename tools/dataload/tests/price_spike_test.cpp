// One-week price spikes (a slipped decimal point of published data): warned of by the import
// with file and line and by the check with record, stock and week; refused on request. The
// fixtures are the weekly rows of DE and DWDP around their slips in the Kaggle data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/dataload/database_check.h"
#include "tools/dataload/importer.h"
#include "tools/dataload/tests/fixture_folder.h"

namespace vt::dataload {
namespace {

// BBB of the standard folder with three weekly rows of high, low, close.
std::string WeeklyRows(const char* first, const char* second, const char* third) {
  return std::string("date,high,low,close,volume\n") + "1999-11-08," + first + ",5000000\n" +
         "1999-11-15," + second + ",6000000\n" + "1999-11-22," + third + ",4000000\n";
}

TEST(DataloadPriceSpikes, ImportWarnsWithFileAndLine) {
  const struct {
    const char* what;
    std::string rows;
    std::vector<std::string> warnings;
  } cases[] = {
      {"DE, 11-FEB-94: close and low slipped",
       WeeklyRows("9.512,8.8849,8.9522", "9.4024,0.9112,0.9112", "9.0958,8.8672,8.8849"),
       {"prices/BBB.csv:3: 1999-11-15: close 0.9112 is a one-week spike (8.9522 before it, "
        "8.8849 after it)",
        "prices/BBB.csv:3: 1999-11-15: low 0.9112 is a one-week spike (8.8849 before it, "
        "8.8672 after it)"}},
      {"DWDP, 31-MAY-91: the low alone slipped",
       WeeklyRows("9.0164,8.6248,8.8484", "9.2652,0.8914,9.1592", "9.575,8.9919,9.2652"),
       {"prices/BBB.csv:3: 1999-11-15: low 0.8914 is a one-week spike (8.6248 before it, "
        "8.9919 after it)"}},
      {"a price five times both neighbours",
       WeeklyRows("2,1,2", "10,9,10", "2,1.8,2"),
       {"prices/BBB.csv:3: 1999-11-15: close 10 is a one-week spike (2 before it, 2 after it)",
        "prices/BBB.csv:3: 1999-11-15: low 9 is a one-week spike (1 before it, 1.8 after it)"}},
      {"just under five times", WeeklyRows("2,1.9,2", "9.99,9,9.98", "2,1.9,2"), {}},
      {"a fall that lasts", WeeklyRows("10,9,10", "2,1.8,1.9", "2,1.8,1.9"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureFolder folder;
    folder.WriteStandard();  // AAA's 2-for-1 split halves its price: no spike
    folder.Write("prices/BBB.csv", c.rows);
    ImportReport report;
    ASSERT_TRUE(ImportMarketData(folder.Source(), folder.Database(), report))
        << report.errors.front();
    EXPECT_EQ(report.warnings, c.warnings);

    ImportReport refused;
    FixtureFolder other;
    other.WriteStandard();
    other.Write("prices/BBB.csv", c.rows);
    EXPECT_EQ(ImportMarketData(other.Source(), other.Database(), refused, 0, true),
              c.warnings.empty());
    EXPECT_EQ(refused.errors, c.warnings);
    if (!c.warnings.empty()) {
      EXPECT_TRUE(other.DatabaseFiles().empty());
    }
  }
}

TEST(DataloadPriceSpikes, CheckNamesRecordStockAndWeek) {
  FixtureFolder folder;
  folder.WriteStandard();
  folder.Write("prices/BBB.csv",
               WeeklyRows("9.0796,8.3297,8.9353", "9.1034,0.8914,0.8914", "8.9521,8.785,8.8891"));
  ImportReport report;
  ASSERT_TRUE(ImportMarketData(folder.Source(), folder.Database(), report));
  const CheckResult check = CheckDatabase(folder.Database());
  EXPECT_TRUE(check.problems.empty());
  ASSERT_EQ(check.warnings.size(), 2u);
  // Week 2 of stock 2 is record (2 - 1) x 2 + 2 = 4; prices as stored (to the stored precision).
  EXPECT_EQ(
      check.warnings[0].rfind("wkly.vtd: record 4 (stock 2 BBB, week 2 19-NOV-99): close 0.89", 0),
      0u)
      << check.warnings[0];
  EXPECT_NE(check.warnings[1].find("): low 0.89"), std::string::npos) << check.warnings[1];

  FixtureFolder clean;
  clean.WriteStandard();
  ASSERT_TRUE(ImportMarketData(clean.Source(), clean.Database(), report));
  EXPECT_TRUE(CheckDatabase(clean.Database()).warnings.empty());
}

}  // namespace
}  // namespace vt::dataload
