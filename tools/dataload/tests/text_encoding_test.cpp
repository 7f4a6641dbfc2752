// Texts of the import folder are UTF-8 and stored in code page 437; what dataload reports of the
// stored texts is UTF-8 again, with control characters shown as glyphs.
#include <gtest/gtest.h>

#include "data/market_database.h"
#include "data/record_file.h"
#include "text/cp437.h"
#include "tools/dataload/database_check.h"
#include "tools/dataload/database_files.h"
#include "tools/dataload/importer.h"
#include "tools/dataload/tests/fixture_folder.h"

namespace vt::dataload {
namespace {

TEST(DataloadText, NamesAreStoredInCodePage437AndReportedInUtf8) {
  FixtureFolder folder;
  folder.WriteStandard();
  folder.Write("industries.csv", "code,name\n10,Électronique\n20,Food\n");
  folder.Write("stocks.csv", "ticker,name,industry\nAAA,Nestlé SA,10\nbbb,Beta,20\n");
  ImportReport report;
  ASSERT_TRUE(ImportMarketData(folder.Source(), folder.Database(), report));
  DatabaseImage db;
  ASSERT_TRUE(ReadDatabase(folder.Database(), db).ok());
  EXPECT_EQ(db.stocks[0].companyName.Trimmed(), "Nestl\x82 SA");
  EXPECT_EQ(db.industries[0].name.Trimmed(), "\x90lectronique");

  // A stored ticker holding ESC [2J, and a fault that names it.
  db.stocks[0].ticker.Assign("\x1b[2J");
  db.stocks[0].priceDivisor = 0;
  ASSERT_TRUE(WriteDatabase(folder.Database(), db).ok());
  const CheckResult check = CheckDatabase(folder.Database());
  ASSERT_FALSE(check.problems.empty());
  EXPECT_EQ(check.problems[0], "stklst.vtd: stock 1 (←[2J) has a price divisor of 0 or below");
  for (const std::string& line : check.problems) EXPECT_EQ(VisibleUtf8(line), line);
}

}  // namespace
}  // namespace vt::dataload
