// Files as users bring them: forms that say the same as the clean folder (byte-order marks,
// CR LF, rows newest first, "NA" for no dividend, ...) give exactly its database; rows the
// database does not cover change nothing; and figures missing for some stocks do not pull the
// averages of the others down.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <vector>

#include "tools/dataload/database_files.h"
#include "tools/dataload/importer.h"
#include "tools/dataload/tests/fixture_folder.h"

namespace vt::dataload {
namespace {

const char* const kCsvFiles[] = {"stocks.csv",     "industries.csv", "indexes.csv",
                                 "prices/AAA.csv", "prices/BBB.csv", "fundamentals.csv"};

// getline drops the line end, and a text that ends in one gives no extra empty line, so
// Joined(Lines(text)) restores such a text exactly.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Rewrites every line of a file after the header.
void EachRow(const FixtureFolder& f, const std::string& name,
             const std::function<std::string(const std::string&)>& change) {
  std::vector<std::string> lines = Lines(f.Read(name));
  for (std::size_t i = 1; i < lines.size(); ++i) lines[i] = change(lines[i]);
  f.Write(name, Joined(lines));
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, not inside it: replacing "\n" by "\r\n" would
  // otherwise find the same line end again and never finish.
  for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

// The fields of a row, each changed.
std::string EachField(const std::string& row,
                      const std::function<std::string(const std::string&)>& change) {
  // Splits at every comma, quoted or not, so it suits only rows without commas inside quotes. A
  // row that ends in a comma has an empty last field, and change is called for that one too.
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = row.find(',', start);
    // At the last field comma is npos; substr cuts the huge count that results to the end of the
    // row.
    out += change(row.substr(start, comma - start));
    if (comma == std::string::npos) return out;
    out += ",";
    start = comma + 1;
  }
}

bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

struct Import {
  bool written = false;
  ImportReport report;
  std::map<std::string, std::string> files;
};

// The import has to come first, since the files are read back from the folder it wrote to. The
// result holds them by value and so outlives the folder object.
Import ImportFolder(const FixtureFolder& folder) {
  Import result;
  result.written = ImportMarketData(folder.Source(), folder.Database(), result.report);
  result.files = folder.DatabaseFiles();
  return result;
}

Import CleanImport() {
  FixtureFolder folder;
  folder.WriteStandard();
  return ImportFolder(folder);
}

// Each case alters a freshly written standard folder and must leave the meaning of its data alone.
// The notice need only be a part of the expected text.
const struct {
  const char* what;
  std::function<void(const FixtureFolder&)> change;
  const char* notice;  // a notice the form brings ("" = none expected)
} kSameData[] = {
    {"byte-order marks and CR LF line ends",
     [](const FixtureFolder& f) {
       for (const char* name : kCsvFiles)
         f.Write(name, "\xEF\xBB\xBF" + ReplaceAll(f.Read(name), "\n", "\r\n"));
       // The mark is a literal of its own because a hex escape takes in all hex digits that
       // follow: joined to the word, \xBF would run on into the "ad" of "adjusted".
       f.Write("import.ini",
               "\xEF\xBB\xBF"
               "adjusted = no\r\n");
     },
     ""},
    {"no line end after the last row",
     [](const FixtureFolder& f) {
       for (const char* name : kCsvFiles) {
         // Expects the file to end in a line end: pop_back removes the last character, whichever
         // it is, and must not be called on an empty text.
         std::string text = f.Read(name);
         text.pop_back();
         f.Write(name, text);
       }
     },
     ""},
    {"rows of empty fields, as spreadsheets save them",
     [](const FixtureFolder& f) {
       std::vector<std::string> lines = Lines(f.Read("prices/AAA.csv"));
       lines.insert(lines.begin() + 3, ",,,,,,,");
       lines.push_back(" , ,,,,,,");
       f.Write("prices/AAA.csv", Joined(lines));
       f.Write("stocks.csv", f.Read("stocks.csv") + ",,\n,,\n");
     },
     ""},
    {"quoted fields with blanks inside the quotes",
     [](const FixtureFolder& f) {
       // Empty fields are padded too and become quoted blanks, which must still count as no
       // dividend or no split.
       EachRow(f, "prices/AAA.csv", [](const std::string& row) {
         return EachField(row, [](const std::string& v) { return "\" " + v + " \""; });
       });
       f.Write("stocks.csv", ReplaceAll(f.Read("stocks.csv"), "AAA,", "\" AAA \","));
     },
     ""},
    {"an upper-case header with columns of its own",
     [](const FixtureFolder& f) {
       std::vector<std::string> lines = Lines(f.Read("prices/AAA.csv"));
       std::transform(lines[0].begin(), lines[0].end(), lines[0].begin(), ::toupper);
       lines[0] += ",OPENINT";
       for (std::size_t i = 1; i < lines.size(); ++i) lines[i] += ",0";
       f.Write("prices/AAA.csv", Joined(lines));
     },
     ""},
    {"rows newest first",
     [](const FixtureFolder& f) {
       for (const char* name : {"prices/AAA.csv", "prices/BBB.csv", "indexes.csv"}) {
         std::vector<std::string> lines = Lines(f.Read(name));
         // Starting at begin() + 1 keeps the header on top. BuildCalendar and BuildStockWeeks walk
         // rows oldest first, so the order has to be turned round before them.
         std::reverse(lines.begin() + 1, lines.end());
         f.Write(name, Joined(lines));
       }
     },
     ""},
    {"NA and null where there is no dividend, split or new dividend rate",
     [](const FixtureFolder& f) {
       EachRow(f, "prices/AAA.csv", [](const std::string& row) {
         // A row ending in ",," shows both steps: the pair becomes ",NA,", which fills the
         // dividend, and "null" then fills the split after the last comma. A row ending in ",,2"
         // gets only the NA.
         return ReplaceAll(row, ",,", ",NA,") + (row.back() == ',' ? "null" : "");
       });
       EachRow(f, "indexes.csv",
               [](const std::string& row) { return row.back() == ',' ? row + "N/A" : row; });
     },
     ""},
    {"a row without any value",
     [](const FixtureFolder& f) {
       f.Write("prices/AAA.csv", ReplaceAll(f.Read("prices/AAA.csv"), "1999-11-26,",
                                            "1999-11-25,null,null,null,null,null,null,null\n"
                                            "1999-11-26,"));
     },
     "prices/AAA.csv: rows without any value left out: 1 (first: line 15)"},
    {"splits written 2:1, and 0 for no split",
     [](const FixtureFolder& f) {
       EachRow(f, "prices/AAA.csv", [](const std::string& row) {
         // The size test keeps size() - 2 from wrapping round on a short row. A row ending in ",2"
         // loses the 2 and gains "2:1"; one ending in a comma has no split and gets 0.
         if (row.size() > 2 && row.substr(row.size() - 2) == ",2")
           return row.substr(0, row.size() - 1) + "2:1";
         return row.back() == ',' ? row + "0" : row;
       });
     },
     ""},
    {"hidden files beside the price files",
     [](const FixtureFolder& f) {
       // The length is given because the text begins with a zero byte, at which a plain C string
       // would end, leaving the file empty.
       f.Write("prices/._AAA.csv", std::string("\0\5\26\7", 4));
       f.Write("prices/.DS_Store", "x");
     },
     ""},
};

TEST(DataloadUserFiles, FormsThatSayTheSameGiveTheCleanDatabase) {
  const Import clean = CleanImport();
  ASSERT_TRUE(clean.written);
  for (const auto& c : kSameData) {
    SCOPED_TRACE(c.what);
    FixtureFolder folder;
    folder.WriteStandard();
    c.change(folder);
    const Import changed = ImportFolder(folder);
    // A failed ASSERT ends the whole test, so the cases after it are not run; the trace and the
    // first error tell which form was refused.
    ASSERT_TRUE(changed.written) << (changed.report.errors.empty() ? "" : changed.report.errors[0]);
    EXPECT_TRUE(changed.files == clean.files);
    if (*c.notice != '\0') {
      EXPECT_TRUE(Mentions(changed.report.notices, c.notice))
          << (changed.report.notices.empty() ? "(no notice)" : changed.report.notices.back());
    }
  }
}

// Price rows after the last week of indexes.csv: a split there would make every stored price
// one of a share basis the database never reaches.
TEST(DataloadUserFiles, RowsAfterTheLastWeekChangeNothing) {
  const Import clean = CleanImport();
  FixtureFolder folder;
  folder.WriteStandard();
  // 29 November 1999 is a Monday, so even the first added row belongs to a week past the calendar.
  // Were the splits of 3 and 2 counted, the final basis would be six times as large and every
  // stored price a sixth.
  folder.Write("prices/AAA.csv", folder.Read("prices/AAA.csv") +
                                     "1999-11-29,31,31.4,30.7,31,2000000,0.3,\n"
                                     "1999-12-01,11,11.4,10.7,11,2000000,,3\n"
                                     "2000-06-01,11,11.4,10.7,11,2000000,,2\n");
  const Import longer = ImportFolder(folder);
  ASSERT_TRUE(longer.written);
  EXPECT_TRUE(longer.files == clean.files);
}

TEST(DataloadUserFiles, AStockWithoutSplitsGetsNoNoticeOfSplits) {
  FixtureFolder folder;
  folder.WriteStandard();
  // A price that leaves a divisor of 6: fine without splits.
  folder.Write("prices/BBB.csv",
               "date,high,low,close,volume\n"
               "1999-11-08,52000,50000,51000,500\n"
               "1999-11-15,52000,50000,51000,600\n"
               "1999-11-22,52000,50000,51000,400\n");
  const Import result = ImportFolder(folder);
  ASSERT_TRUE(result.written);
  EXPECT_FALSE(Mentions(result.report.notices, "prices/BBB.csv: its split ratios"));
}

TEST(DataloadUserFiles, NoDividendColumnInTheIndexes) {
  FixtureFolder folder;
  folder.WriteStandard();
  std::vector<std::string> lines = Lines(folder.Read("indexes.csv"));
  // Cuts the last column from header and rows alike, so the dividend rate has to be the last one.
  for (std::string& l : lines) l = l.substr(0, l.rfind(','));
  folder.Write("indexes.csv", Joined(lines));
  const Import result = ImportFolder(folder);
  ASSERT_TRUE(result.written) << result.report.errors.front();
  DatabaseImage db;
  ASSERT_TRUE(ReadDatabase(folder.Database(), db));
  // BuildCalendar starts its rate at 0 and changes it only on a row that has one.
  EXPECT_EQ(db.calendar[0].sp500Dividend, 0);
}

// BBB has no fundamentals: the market's earnings and capitalisation are those of AAA, the one
// stock with figures, not half of them.
TEST(DataloadUserFiles, AveragesOfEarningsLeaveOutStocksWithoutFigures) {
  FixtureFolder folder;
  folder.WriteStandard();
  folder.Write("stocks.csv", "ticker,name,industry\nAAA,Alpha Corp,10\nbbb,\"Beta, Inc.\",10\n");
  const Import result = ImportFolder(folder);
  ASSERT_TRUE(result.written);
  DatabaseImage db;
  ASSERT_TRUE(ReadDatabase(folder.Database(), db));
  // AAA: 0.9 a year on the final basis, 200 M shares × 30 dollars = 6000 $M in week 1.
  EXPECT_EQ(db.calendar[0].marketEarningsPerShare, 90);
  EXPECT_EQ(db.calendar[0].marketShares, 2956);  // 6000 × 100 / 203
  // The 3 percent allowed for the capitalisation covers the rounding of the shares: half a unit in
  // 19 is 2.6 percent.
  const IndustryAverageRecord& g = db.groupAverages[0];
  // Counting BBB as zero would give about 0.45, far outside the tolerance.
  EXPECT_NEAR(g.earningsPerShare / static_cast<double>(g.divisor), 0.9, 0.001);
  // The shares figure is a whole number (19 here), so the capitalisation it gives is close.
  EXPECT_NEAR(g.sharesOutstanding * g.close * 0.01, 6000, 6000 * 0.03);
}

TEST(DataloadUserFiles, NamesThatAreNotUtf8AreNoticed) {
  FixtureFolder folder;
  folder.WriteStandard();
  // The byte E9 opens a three-byte sequence in UTF-8, but a plain t or comma follows it, so the
  // name cannot be decoded.
  folder.Write("stocks.csv", "ticker,name,industry\nAAA,Soci\xE9t\xE9,10\nbbb,Beta,20\n");
  const Import result = ImportFolder(folder);
  ASSERT_TRUE(result.written);
  EXPECT_TRUE(Mentions(result.report.notices, "stocks.csv:2: the name of AAA is not UTF-8 text"));
}

}  // namespace
}  // namespace vt::dataload
