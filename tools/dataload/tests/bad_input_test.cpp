// Each kind of bad input is reported with its file and line, and nothing is written: the
// database directory keeps the files it had.
#include <gtest/gtest.h>

#include <fstream>
#include <string_view>

#include "tools/dataload/importer.h"
#include "tools/dataload/tests/fixture_folder.h"

namespace vt::dataload {
namespace {

// One change to the standard folder and the error it must cause. Everything else in the folder
// stays valid, so the change alone is what the import has to refuse.
struct BadInput {
  const char* what;
  const char* file;       // replaced in the standard folder ("" = none)
  // A string_view with its own length, because the UTF-16 case contains zero bytes: as a plain C
  // string its 10 bytes would end after the third. Since empty text stands for removal, a case
  // cannot describe an empty file.
  std::string_view text;  // its new content ("" = remove it)
  // Matched as a part of an error, not as the whole of it.
  const char* expected;
};

const char kAaaHeader[] = "Date,Open,High,Low,Close,Volume,Dividend,Split\n";

const BadInput kCases[] = {
    {"missing column", "prices/AAA.csv", "Date,Open,High,Low,Volume\n1999-11-08,1,2,1,5\n",
     "prices/AAA.csv:1: missing column \"close\""},
    {"unreadable number", "prices/AAA.csv",
     "Date,Open,High,Low,Close,Volume\n1999-11-08,60,60.4,59.7,60,100\n"
     "1999-11-09,61,6l.4,60.7,61,100\n",
     "prices/AAA.csv:3: \"High\" is not a number: \"6l.4\""},
    {"unreadable date", "prices/AAA.csv",
     "Date,Open,High,Low,Close,Volume\n\n1999-11-31,60,60.4,59.7,60,100\n",
     "prices/AAA.csv:3: \"1999-11-31\" is not a date"},
    {"dates out of order", "prices/AAA.csv",
     "Date,Open,High,Low,Close,Volume\n1999-11-08,60,60.4,59.7,60,100\n"
     "1999-11-10,61,61.4,60.7,61,100\n1999-11-09,61,61.4,60.7,61,100\n",
     "prices/AAA.csv:4: date 1999-11-09 is out of order (after 1999-11-10)"},
    {"duplicate date", "indexes.csv",
     "Date,SP500,DJIA,DJTA,DJUA,SP500_Dividend\n1999-11-08,1,1,1,1,\n1999-11-08,1,1,1,1,\n",
     "indexes.csv:3: date 1999-11-08 appears twice"},
    {"duplicate ticker", "stocks.csv", "ticker,name,industry\nAAA,A,10\nBBB,B,20\naaa,C,10\n",
     "stocks.csv:4: ticker AAA appears twice"},
    {"unknown ticker in fundamentals", "fundamentals.csv",
     "ticker,date,eps,shares\nAAA,1999-06-30,0.4,100\nZZZ,1999-06-30,0.4,100\n",
     "fundamentals.csv:3: unknown ticker \"ZZZ\""},
    {"price file of an unknown ticker", "prices/ZZZ.csv", "Date,High,Low,Close,Volume\n",
     "prices/ZZZ.csv: unknown ticker ZZZ"},
    {"missing price file", "prices/BBB.csv", "", "prices/BBB.csv: file not found"},
    {"industry code of four digits", "industries.csv", "code,name\n10,Technology\n2030,Food\n",
     "industries.csv:3: industry code \"2030\" must be a whole number from 1 to 99"},
    {"industry code zero", "industries.csv", "code,name\n0,Technology\n20,Food\n",
     "industries.csv:2: industry code \"0\" must be a whole number from 1 to 99"},
    {"unknown industry", "stocks.csv", "ticker,name,industry\nAAA,A,10\nBBB,B,99\n",
     "stocks.csv:3: industry 99 of BBB is not in industries.csv"},
    {"missing index file", "indexes.csv", "", "indexes.csv: file not found"},
    {"zero price", "prices/BBB.csv", "date,high,low,close,volume\n1999-11-08,11,0,10.6,5\n",
     "prices/BBB.csv:2: prices must be above zero"},
    {"unclosed quote", "stocks.csv", "ticker,name,industry\nAAA,\"Alpha,10\n",
     "stocks.csv:2: a quoted field is not closed"},
    {"bad import.ini", "import.ini", "adjusted = perhaps\n",
     "import.ini:1: adjusted must be yes or no"},
    {"split in an adjusted folder", "import.ini", "adjusted = yes\n",
     "prices/AAA.csv:9: a split in an adjusted folder"},
    {"a week missing from the indexes", "indexes.csv",
     "Date,SP500,DJIA,DJTA,DJUA,SP500_Dividend\n1999-11-08,1,1,1,1,\n1999-11-22,1,1,1,1,\n",
     "indexes.csv: no row in the week of 1999-11-19"},
    {"two price files of one ticker", "prices/aaa.csv", "Date,High,Low,Close,Volume\n",
     "prices/AAA.csv and prices/aaa.csv are both price files of AAA"},
    {"a header naming a column twice", "prices/BBB.csv",
     "date,high,low,close,volume,Close\n1999-11-08,11,9,10,5,10\n",
     "prices/BBB.csv:1: the header names column \"close\" twice (columns 4 and 6)"},
    {"a row with more fields than the header", "stocks.csv",
     "ticker,industry,name\nAAA,10,Alpha\nBBB,20,Beta, Inc.\n",
     "stocks.csv:3: 4 fields, but the header has 3 (a field holding a comma needs quotes)"},
    {"fields separated by semicolons", "stocks.csv", "ticker;name;industry\nAAA;Alpha;10\n",
     "stocks.csv:1: the fields are separated by ';': dataload reads comma-separated files"},
    {"a file in UTF-16", "industries.csv",
     std::string_view("\xFF\xFE"
                      "c\0o\0d\0e\0",
                      10),
     "industries.csv: the file is UTF-16 text: save it as UTF-8"},
    {"weekly and daily index rows mixed", "indexes.csv",
     "Date,SP500,DJIA,DJTA,DJUA\n1999-10-22,1,1,1,1\n1999-10-29,1,1,1,1\n1999-11-05,1,1,1,1\n"
     "1999-11-08,1,1,1,1\n1999-11-09,1,1,1,1\n1999-11-12,1,1,1,1\n",
     "indexes.csv:2: one row a week from the week of 1999-10-22 to that of 1999-11-05, but daily "
     "rows in other weeks: give all rows daily or all weekly"},
    {"a value missing", "prices/BBB.csv", "date,high,low,close,volume\n1999-11-08,11,9,null,5\n",
     "prices/BBB.csv:2: \"close\" is not a number: \"null\""},
    {"prices that end before the calendar begins", "prices/BBB.csv",
     "date,high,low,close,volume\n1999-10-01,11,9,10,5\n1999-10-08,11,9,10,5\n",
     "prices/BBB.csv: prices end 1999-10-08, before the first week 1999-11-12"},
    {"prices that begin after the calendar ends", "prices/BBB.csv",
     "date,high,low,close,volume\n1999-12-03,11,9,10,5\n",
     "prices/BBB.csv: prices begin 1999-12-03, after the last week 1999-11-26"},
};

TEST(DataloadBadInput, ReportedWithLineAndNothingWritten) {
  for (const BadInput& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that neither a replaced file nor a database file carries over
    // into the next one.
    FixtureFolder folder;
    folder.WriteStandard();
    if (c.text.empty()) {
      folder.Remove(c.file);
    } else {
      // Copies by the length of the view, which keeps the zero bytes of the UTF-16 case.
      folder.Write(c.file, std::string(c.text));
    }
    // An older database that must survive the failed import.
    { std::ofstream(folder.Database() + "/stklst.vtd") << "old"; }
    // Declared inside the loop because errors accumulate in a report; a shared one could satisfy a
    // later case with an earlier case's error.
    ImportReport report;
    // EXPECT rather than ASSERT, so that a case which wrongly succeeds does not stop the ones
    // after it. Spikes are not refused by default, so a false result comes from errors and not
    // from warnings.
    EXPECT_FALSE(ImportMarketData(folder.Source(), folder.Database(), report));
    // All errors are searched, since one change may cause several and the expected one need not
    // come first: errors for unknown price files, for example, are appended after those of the
    // stocks' own price files.
    bool found = false;
    for (const std::string& e : report.errors)
      found = found || e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "expected \"" << c.expected << "\", first error: "
                       << (report.errors.empty() ? "(none)" : report.errors.front());
    // The count shows that no further file, temporary or final, was left behind, and the content
    // shows that the old file was not overwritten. The lookup tests for the name first because
    // at() would throw if the file were gone; the empty text then differs from "old" and fails the
    // comparison.
    const auto files = folder.DatabaseFiles();
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(files.count("stklst.vtd") ? files.at("stklst.vtd") : "", "old");
  }
}

// Reading must go on after a bad row, so that a user can mend a file in one go instead of meeting
// its errors one import at a time.
TEST(DataloadBadInput, EveryFaultOfAFileIsListed) {
  FixtureFolder folder;
  folder.WriteStandard();
  folder.Write("prices/AAA.csv",
               std::string(kAaaHeader) + "1999-11-08,1,x,1,1,1,,\n1999-11-09,1,2,1,1,y,,\n");
  ImportReport report;
  EXPECT_FALSE(ImportMarketData(folder.Source(), folder.Database(), report));
  // ASSERT, because the lines below index the first two errors and must not run on a shorter list.
  ASSERT_GE(report.errors.size(), 2u);
  EXPECT_NE(report.errors[0].find("prices/AAA.csv:2:"), std::string::npos);
  EXPECT_NE(report.errors[1].find("prices/AAA.csv:3:"), std::string::npos);
}

}  // namespace
}  // namespace vt::dataload
