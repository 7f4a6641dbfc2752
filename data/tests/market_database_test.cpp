/*
 * Checks how the market database is read from its files, from the low-level file functions up to
 * the record accessors and the week-to-quarter arithmetic. Most database tests write a fixture
 * into a temporary directory, open it with OpenMarketDatabase and compare records, counts or the
 * error text. Damage to values is made in the fixture before it is written, and damage to file
 * lengths is made on the bytes afterwards. The quarter tests need no files, as they work on a
 * calendar vector, plain numbers or a hand-filled MarketDatabase.
 */
#include "data/market_database.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/record_file.h"
#include "data/tests/fixture_database.h"

namespace vt {
namespace {

// A rewrite aimed at a pipe or a device (a user's "--out /dev/null") writes into it; renaming a
// temporary over it would have replaced the device by a plain file.
TEST(DataRecordFile, ARewriteOfAPipeWritesIntoThePipe) {
  TemporaryDirectory dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reading end is opened first, without waiting, so the write finds a reader.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // Two routes lead into the pipe: "ab" is written to it directly, and "c" goes through a finished
  // regular file that ReplaceFile hands over and then removes. The reader stays open meanwhile, so
  // the bytes wait in the pipe's buffer.
  const Status s = WriteFileAtomically(fifo, {'a', 'b'});
  ASSERT_TRUE(WriteFileAtomically(dir.File("finished.part"), {'c'}));
  const Status replaced = ReplaceFile(dir.File("finished.part"), fifo);
  EXPECT_TRUE(replaced) << replaced.message();
  EXPECT_FALSE(FileExists(dir.File("finished.part")));
  char received[8] = {};
  // A pipe is a byte stream without message borders, so one read returns both writes joined as
  // "abc". A result of 0 or -1 becomes an empty string below instead of a huge length.
  const ssize_t n = ::read(reader, received, sizeof received);
  ::close(reader);
  EXPECT_TRUE(s) << s.message();
  EXPECT_EQ(std::string(received, n > 0 ? static_cast<std::size_t>(n) : 0), "abc");
  // The path must still be a pipe after both writes, with no temporary file left beside it.
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_FALSE(FileExists(fifo + ".part"));
}

// The database's large files are read as images: a regular file mapped, anything that cannot be
// mapped (a file of the proc file system reports no length) read into memory; both give the
// bytes of the file, and copies of an image share them.
TEST(DataMarketDatabase, FileImagesGiveTheBytesOfTheFile) {
  TemporaryDirectory dir;
  // The length is odd, so it is no multiple of a page size and the last mapped page is only partly
  // filled.
  std::vector<uint8_t> bytes(100003);
  // i * 7 alone would repeat every 256 bytes; adding i / 251 makes the blocks differ, so a shifted
  // block is noticed. Byte 0 is 0, but byte 256 is 1792 + 1, which is 1 after the cast.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  // The durability may change how the file reaches the disk, but not its content or the removal of
  // the temporary name.
  for (Durability durability : {Durability::kFlushed, Durability::kRenameOnly}) {
    ASSERT_TRUE(WriteFileAtomically(dir.File("image.bin"), bytes, durability));
    EXPECT_FALSE(FileExists(dir.File("image.bin.part")));
    FileImage image;
    ASSERT_TRUE(ReadFileImage(dir.File("image.bin"), image));
    ASSERT_EQ(image.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image.data()));
    const FileImage copy = image;
    // Equal pointers, not just equal bytes, show that the copy shares the storage.
    EXPECT_EQ(copy.data(), image.data());
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadFileBytes(dir.File("image.bin"), read));
    EXPECT_EQ(read, bytes);
  }
  FileImage proc;
  ASSERT_TRUE(ReadFileImage("/proc/self/status", proc));
  ASSERT_GT(proc.size(), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(proc.data()), 5), "Name:");
  FileImage missing;
  // With the last argument true a missing file counts as success with an empty image; without it,
  // the same path is an error.
  EXPECT_TRUE(ReadFileImage(dir.File("none.bin"), missing, true));
  EXPECT_TRUE(missing.empty());
  const Status s = ReadFileImage(dir.File("none.bin"), missing);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("file not found"), std::string::npos);
}

TEST(DataMarketDatabase, OpensAllFilesAndCountsRecords) {
  TemporaryDirectory dir;
  // The four counts all differ, so a count taken from the wrong file would show.
  FixtureDatabase f = MakeFixtureDatabase(7, 30, 3, 4);
  ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), f));
  MarketDatabase db;
  Status s = OpenMarketDatabase(dir.Path(), db);
  ASSERT_TRUE(s) << s.message();
  EXPECT_EQ(db.stockCount, 7);
  EXPECT_EQ(db.weekCount, 30);
  EXPECT_EQ(db.industryCount, 3);
  EXPECT_EQ(db.quarterCount, 4);
  EXPECT_TRUE(db.hasQuarterly);
  EXPECT_EQ(db.Stock(5).ticker.Trimmed(), "S5");
  EXPECT_EQ(db.Industry(2).name.Trimmed(), "GROUP 2");
  // The last record of each file is compared, so a wrong stride or a short read shows up: week 30
  // of stock 7 is index 29 * 7 + 6 = 209 of 210 records.
  EXPECT_EQ(db.Weekly(30, 7), f.Weekly(30, 7));
  EXPECT_EQ(db.Quarterly(3, 7), f.Quarterly(3, 7));
  EXPECT_EQ(db.GroupAverage(30, 3), f.GroupAverage(30, 3));
  EXPECT_EQ(db.Calendar(30), f.Calendar(30));
}

TEST(DataMarketDatabase, AddressesWeeklyAndGroupRecordsWeekMajor) {
  // Stock 3 in week 10 of a 500-stock database is wkly.vtd record 4503; the week-10 average of
  // a group among 60 is igavg.vtd record 540 + its index.
  TemporaryDirectory dir;
  FixtureDatabase f = MakeFixtureDatabase(500, 10, 60, 1);
  // Record numbers count from 1 and the vector from 0. Week 10 of stock 3 is (10 - 1) * 500 + 3 =
  // 4503, and the marker 12345 cannot be mistaken for the default close of 140.
  f.weekly.at(4503 - 1).close = 12345;
  // With 60 groups stock 3 belongs to group 3, so the marked average is record 9 * 60 + 3 = 543.
  const int group = f.Stock(3).industryIndex;
  f.groupAverages.at(540 + group - 1).close = 23456;
  ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), f));
  MarketDatabase db;
  ASSERT_TRUE(OpenMarketDatabase(dir.Path(), db));
  EXPECT_EQ(db.Weekly(10, 3).close, 12345);
  EXPECT_EQ(db.GroupAverage(10, group).close, 23456);
}

TEST(DataMarketDatabase, RecordsOutsideTheDataReadAsZero) {
  TemporaryDirectory dir;
  ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), MakeFixtureDatabase(3, 5, 2, 1)));
  MarketDatabase db;
  ASSERT_TRUE(OpenMarketDatabase(dir.Path(), db));
  const WeeklyRecord zeroWeekly{};
  const QuarterlyRecord zeroQuarter{};
  const IndustryAverageRecord zeroGroup{};
  // Each axis needs its own check, because a test of the final index alone would miss some cases:
  // stock 4 of week 1 gives index 3, which is a real record, stock 1 of week 2.
  for (auto [week, stock] : {std::pair{0, 1}, {6, 1}, {1, 0}, {1, 4}, {-3, 2}}) {
    EXPECT_EQ(db.Weekly(week, stock), zeroWeekly) << week << "," << stock;
  }
  EXPECT_EQ(db.Quarterly(1, 1), zeroQuarter);
  EXPECT_EQ(db.Quarterly(-1, 1), zeroQuarter);
  EXPECT_EQ(db.GroupAverage(1, 3), zeroGroup);
  EXPECT_EQ(db.GroupAverage(6, 1), zeroGroup);
  EXPECT_EQ(db.Stock(4).industryIndex, 0);
  // The calendar differs from the other records: a week outside the data gets the nearest week, so
  // 0 reads week 1 and 99 reads week 5. Only a calendar with no weeks at all gives a zero record.
  EXPECT_EQ(db.Calendar(0), db.Calendar(1));
  EXPECT_EQ(db.Calendar(99), db.Calendar(5));
  const MarketDatabase empty;
  EXPECT_EQ(empty.Calendar(1).sp500, 0);
  EXPECT_EQ(empty.Weekly(1, 1), zeroWeekly);
}

TEST(DataMarketDatabase, ReportsMissingEmptyAndDamagedFilesByName) {
  struct Case {
    const char* file;
    int length;  // -1 = removed
    const char* expected;
  };
  // Each case changes one file of an intact database of 2 stocks, 5 weeks, 1 group and 1 quarter.
  // Its lengths are 114 bytes for stocks, 140 weekly, 28 quarterly, 215 calendar, 36 industries
  // and 80 averages, so a length of 57 leaves one stock.
  const Case cases[] = {
      {kStockFile, -1, "stklst.vtd: file not found"},
      {kCalendarFile, 0, "tcal.vtd: the file is empty"},
      {kWeeklyFile, 14 * 10 + 3, "wkly.vtd: length 143 is not a multiple of the record length 14"},
      // Record counts that disagree, one record short or one over.
      {kWeeklyFile, 14 * 9,
       "the database files disagree: wkly.vtd holds 9 records, but 5 weeks (tcal.vtd) x 2 stocks "
       "(stklst.vtd) make 10"},
      {kWeeklyFile, 14 * 11, "wkly.vtd holds 11 records, but 5 weeks"},
      {kStockFile, 57, "wkly.vtd holds 10 records, but 5 weeks (tcal.vtd) x 1 stocks"},
      {kCalendarFile, 43 * 4, "wkly.vtd holds 10 records, but 4 weeks (tcal.vtd) x 2 stocks"},
      {kIndustryAverageFile, 16 * 4,
       "igavg.vtd holds 4 records, but 5 weeks (tcal.vtd) x 1 groups (indlst.vtd) make 5"},
      {kQuarterlyFile, 14 * 3,
       "qtrly.vtd holds 3 records, not a whole number of quarters of the 2 stocks of stklst.vtd"},
      {kQuarterlyFile, -1, "qtrly.vtd: file not found"},
      {kIndustryFile, 35, "indlst.vtd: length 35"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), MakeFixtureDatabase(2, 5, 1, 1)));
    if (c.length < 0) {
      ASSERT_TRUE(RemoveFileIfPresent(dir.File(c.file)));
    } else {
      std::vector<uint8_t> bytes = ReadBytes(dir.File(c.file));
      // Shortens the file or extends it with zero bytes: 14 * 11 adds one whole zero record, so
      // only the record count is wrong, not the length rule.
      bytes.resize(static_cast<std::size_t>(c.length));
      WriteBytes(dir.File(c.file), bytes);
    }
    MarketDatabase db;
    db.stockCount = 99;
    Status s = OpenMarketDatabase(dir.Path(), db);
    EXPECT_FALSE(s) << c.file;
    EXPECT_NE(s.message().find(c.expected), std::string::npos) << s.message();
    EXPECT_EQ(db.stockCount, 99) << "a failed open leaves the database as it was";
  }
}

// A price divisor or index value that is not a finite number is damage; a zero is only odd.
TEST(DataMarketDatabase, RefusesSinglesThatAreNotFiniteNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The messages count weeks and stocks from 1, as the fixture accessors do, and name a stock by
  // its ticker too.
  const struct {
    std::function<void(FixtureDatabase&)> damage;
    const char* expected;  // "" = opens
  } cases[] = {
      {[&](FixtureDatabase& f) { f.Calendar(3).sp500 = nan; },
       "tcal.vtd: week 3 holds an S&P 500 value that is not a number; the database is damaged"},
      {[&](FixtureDatabase& f) { f.Calendar(5).djUtilities = -inf; },
       "tcal.vtd: week 5 holds a Dow Jones utilities value that is infinite"},
      {[&](FixtureDatabase& f) { f.Stock(2).priceDivisor = inf; },
       "stklst.vtd: stock 2 (S2) holds a price divisor that is infinite"},
      {[&](FixtureDatabase& f) {
         f.Calendar(1).sp500 = 0;
         f.Stock(1).priceDivisor = 0;
       },
       ""},
  };
  for (const auto& c : cases) {
    TemporaryDirectory dir;
    FixtureDatabase f = MakeFixtureDatabase(2, 5, 1, 1);
    c.damage(f);
    ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), f));
    MarketDatabase db;
    const Status s = OpenMarketDatabase(dir.Path(), db);
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(s) << s.message();
    } else {
      EXPECT_FALSE(s) << c.expected;
      EXPECT_NE(s.message().find(c.expected), std::string::npos) << s.message();
    }
  }
}

TEST(DataMarketDatabase, ReportProgramOpensWithoutQuarterlyFile) {
  TemporaryDirectory dir;
  ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), MakeFixtureDatabase(2, 5, 1, 1)));
  // The same missing file is an error in the default mode, as the table of damaged files shows.
  // Here the quarterly records read as zero instead.
  ASSERT_TRUE(RemoveFileIfPresent(dir.File(kQuarterlyFile)));
  MarketDatabase db;
  Status s = OpenMarketDatabase(dir.Path(), db, DatabaseParts::kWithoutQuarterly);
  ASSERT_TRUE(s) << s.message();
  EXPECT_FALSE(db.hasQuarterly);
  EXPECT_EQ(db.quarterCount, 0);
  EXPECT_EQ(db.Quarterly(0, 1), QuarterlyRecord{});
}

TEST(DataMarketDatabase, FindsTheAnchorWeekOf30Sep88) {
  // Fridays from 3 January 1986: 30 September 1988 is week 144.
  FixtureDatabase f = MakeFixtureDatabase(1, 150, 1, 1);
  // Week 144 lies 143 * 7 = 1001 days after the start and the span crosses 29 February 1988, so
  // the fixture's leap year rule matters here.
  EXPECT_EQ(FindQuarterAnchorWeek(f.calendar), 144);
  EXPECT_EQ(f.Calendar(144).day.Raw(), "30");
  // The first such record counts.
  f.Calendar(147) = f.Calendar(144);
  EXPECT_EQ(FindQuarterAnchorWeek(f.calendar), 144);
  // Without it the previous value stays.
  f.Calendar(144).day.Assign("29");
  // Week 147 holds a copy of the anchor date, so it has to lose its day as well, or the search
  // would return 147.
  f.Calendar(147).day.Assign("29");
  EXPECT_EQ(FindQuarterAnchorWeek(f.calendar), 0);
  // The second argument is what comes back when no week matches; left out, it is 0.
  EXPECT_EQ(FindQuarterAnchorWeek(f.calendar, 77), 77);

  // The search above ran on a vector; this part shows that opening a database runs it too and
  // stores the result.
  TemporaryDirectory dir;
  ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), MakeFixtureDatabase(1, 150, 1, 1)));
  MarketDatabase db;
  ASSERT_TRUE(OpenMarketDatabase(dir.Path(), db));
  EXPECT_EQ(db.anchorWeek, 144);
}

TEST(DataMarketDatabase, QuarterOfWeekAbsorbsOneWeekAtTheAnchor) {
  struct Case {
    int week, anchor, quarter;
  };
  // Before the anchor these values follow (week - 1) / 13, and from the anchor on (week - 2) / 13.
  // So week 99 gives 98 / 13 = 7, week 105 gives 103 / 13 = 7 where the first form would give 8,
  // and week 106 gives 104 / 13 = 8. Weeks of 0 or less give quarter 0.
  const Case cases[] = {
      {1, 100, 0},
      {13, 100, 0},
      {14, 100, 1},
      {99, 100, 7},
      {100, 100, 7},
      {101, 100, 7},
      {105, 100, 7},
      {106, 100, 8},
      // Without an anchor every week is on or after it; week 1 is still quarter 0.
      {1, 0, 0},
      {2, 0, 0},
      {14, 0, 0},
      {15, 0, 1},
      {0, 0, 0},
      {-5, 100, 0},
      {1, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuarterOfWeek(c.week, c.anchor), c.quarter) << c.week << " anchor " << c.anchor;
  }
}

// Works on a database holding no records. Two quarters allow the results 0 and 1, so week 200,
// which would be 198 / 13 = 15, is cut to 1.
TEST(DataMarketDatabase, QuarterOfIsLimitedToTheQuartersHeld) {
  MarketDatabase db;
  db.anchorWeek = 0;
  db.quarterCount = 2;
  EXPECT_EQ(db.QuarterOf(14), 0);
  EXPECT_EQ(db.QuarterOf(15), 1);
  EXPECT_EQ(db.QuarterOf(200), 1);
}

}  // namespace
}  // namespace vt
