/*
 * Tests the fetching of one value for a week, a stock, an object and a variable into the table of
 * a FetchState. The fixture writes a small database to a temporary directory and opens it, and the
 * tests compare fetched entries with values computed from the fixture records. Later tests require
 * the same results from an in-memory working table and a working file, and byte equality between
 * copied and encoded stock-week records. The state lives across fetches, and several tests depend
 * on entries left by an earlier one.
 */
#include "data/fetch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "data/record_file.h"
#include "data/tests/fixture_database.h"

namespace vt {
namespace {

class DataFetch : public ::testing::Test {
 protected:
  void SetUp() override { Open(MakeFixtureDatabase(4, 30, 2)); }

  // A test may call this again with changed records; the files are rewritten in the same directory
  // and db is opened anew, while state is left as it was. A failed ASSERT here returns from this
  // helper only, not from the test body that called it.
  void Open(const FixtureDatabase& f) {
    fixture = f;
    ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), fixture));
    Status s = OpenMarketDatabase(dir.Path(), db);
    ASSERT_TRUE(s) << s.message();
  }
  // Returns whatever the entry holds after the fetch, so when the fetch stores nothing the caller
  // sees the value of an earlier one.
  float Fetch(int week, int stock, int object, int variable) {
    FetchStockWeek(db, state, week, stock, object, variable);
    return state.table[object][variable];
  }

  // Declared first and so destroyed last: db is gone before the directory object is.
  TemporaryDirectory dir;
  FixtureDatabase fixture;
  MarketDatabase db;
  FetchState state;
};

// The third argument picks the object: 1 the stock, 2 its group, 3 the market, 4 and 5 the stock
// divided by group and market, 6 to 9 the four indexes, 10 to 13 the stock divided by each index
// in the same order.
TEST_F(DataFetch, StockGroupAndMarketValues) {
  const WeeklyRecord& w = fixture.Weekly(20, 3);
  const QuarterlyRecord& q = fixture.Quarterly(db.QuarterOf(20), 3);
  const IndustryAverageRecord& g = fixture.GroupAverage(20, fixture.Stock(3).industryIndex);
  const CalendarRecord& c = fixture.Calendar(20);
  EXPECT_EQ(Fetch(20, 3, 1, 1), w.volume);
  EXPECT_EQ(Fetch(20, 3, 1, 2), w.high);
  EXPECT_EQ(Fetch(20, 3, 1, 3), w.low);
  EXPECT_EQ(Fetch(20, 3, 1, 4), w.close);
  EXPECT_FLOAT_EQ(Fetch(20, 3, 1, 5), float(w.annualDividend) / float(w.close));
  EXPECT_EQ(Fetch(20, 3, 1, 6), q.sharesOutstanding * q.earningsPerShare);
  // The shares are on the split basis of the quarter and the close on that of the week; the
  // quotient of the divisors brings them together.
  EXPECT_FLOAT_EQ(Fetch(20, 3, 1, 7), float(w.close * q.sharesOutstanding) *
                                          (float(q.splitDivisor) / float(w.splitDivisor)));
  EXPECT_EQ(Fetch(20, 3, 1, 8), q.earningsPerShare);
  EXPECT_FLOAT_EQ(Fetch(20, 3, 1, 9), float(w.close) / float(q.earningsPerShare));
  EXPECT_EQ(Fetch(13, 3, 1, 10), 10);
  EXPECT_EQ(Fetch(20, 3, 2, 4), g.close);
  EXPECT_EQ(Fetch(20, 3, 2, 7), g.sharesOutstanding * g.close);
  EXPECT_FLOAT_EQ(Fetch(20, 3, 2, 9), float(g.close) / float(g.earningsPerShare));
  EXPECT_EQ(Fetch(20, 3, 3, 4), c.marketClose);
  EXPECT_EQ(Fetch(20, 3, 3, 6), c.marketShares * c.marketEarningsPerShare);
  EXPECT_FLOAT_EQ(Fetch(20, 3, 4, 4), float(w.close) / float(g.close));
  EXPECT_FLOAT_EQ(Fetch(20, 3, 5, 4), float(w.close) / float(c.marketClose));
  EXPECT_EQ(Fetch(20, 3, 6, 4), c.sp500);
  EXPECT_EQ(Fetch(20, 3, 7, 4), c.djIndustrials);
  EXPECT_EQ(Fetch(20, 3, 8, 4), c.djUtilities);
  EXPECT_EQ(Fetch(20, 3, 9, 4), c.djTransports);
  EXPECT_FLOAT_EQ(Fetch(20, 3, 10, 4), float(w.close) / c.sp500);
  EXPECT_FLOAT_EQ(Fetch(20, 3, 11, 2), float(w.high) / c.djIndustrials);
  EXPECT_FLOAT_EQ(Fetch(20, 3, 12, 4), float(w.close) / c.djUtilities);
  EXPECT_FLOAT_EQ(Fetch(20, 3, 13, 3), float(w.low) / c.djTransports);
}

// Total earnings are 30000 * 300 = 9,000,000. Capitalisation is 20000 * 30000 * 10 / 20 =
// 300,000,000. Both exceed 16 bits, and both are exact as floats, so plain equality is enough.
TEST_F(DataFetch, TotalEarningsAndCapitalisationAre32BitProducts) {
  FixtureDatabase f = MakeFixtureDatabase(1, 2, 1);
  f.Quarterly(0, 1).sharesOutstanding = 30000;
  f.Quarterly(0, 1).earningsPerShare = 300;
  f.Weekly(1, 1).close = 20000;
  f.Weekly(1, 1).splitDivisor = 20;  // quarter basis 10: half the product
  Open(f);
  EXPECT_EQ(Fetch(1, 1, 1, 6), 9000000.0f);
  EXPECT_EQ(Fetch(1, 1, 1, 7), 300000000.0f);
}

TEST_F(DataFetch, PriceEarningsIs99999WithoutPositiveEarnings) {
  FixtureDatabase f = MakeFixtureDatabase(2, 2, 2);
  f.Quarterly(0, 1).earningsPerShare = -3;  // negative earnings
  f.Quarterly(0, 2).earningsPerShare = 0;   // zero earnings
  f.GroupAverage(1, 1).earningsPerShare = 0;
  f.Calendar(1).marketEarningsPerShare = -1;
  Open(f);
  EXPECT_EQ(Fetch(1, 1, 1, 9), 99999);
  EXPECT_EQ(Fetch(1, 2, 1, 9), 99999);
  EXPECT_EQ(Fetch(1, 1, 2, 9), 99999);
  EXPECT_EQ(Fetch(1, 1, 3, 9), 99999);
}

TEST_F(DataFetch, ZeroDenominatorsKeepTheOldEntry) {
  FixtureDatabase f = MakeFixtureDatabase(1, 3, 1);
  f.GroupAverage(2, 1).volume = 0;  // stock/group volume ratio of week 2
  f.Calendar(2).marketHigh = 0;     // stock/market high ratio of week 2
  f.Weekly(2, 1).close = 0;         // stock yield of week 2
  f.Calendar(2).sp500 = 0;          // stock/S&P of week 2
  f.Weekly(3, 1).splitDivisor = 0;  // capitalisation and P/E of week 3
  Open(f);
  // Week 1 has usable denominators and must be fetched first: these are the entries the fetches of
  // week 2 have to leave in place.
  const float groupRatio = Fetch(1, 1, 4, 1);
  const float marketRatio = Fetch(1, 1, 5, 2);
  const float yield = Fetch(1, 1, 1, 5);
  const float indexRatio = Fetch(1, 1, 10, 4);
  EXPECT_FLOAT_EQ(groupRatio, float(f.Weekly(1, 1).volume) / float(f.GroupAverage(1, 1).volume));
  EXPECT_EQ(Fetch(2, 1, 4, 1), groupRatio);
  EXPECT_EQ(Fetch(2, 1, 5, 2), marketRatio);
  EXPECT_EQ(Fetch(2, 1, 1, 5), yield);
  EXPECT_EQ(Fetch(2, 1, 10, 4), indexRatio);
  // A close has no denominator, so a zero is stored like any other value.
  EXPECT_EQ(Fetch(2, 1, 1, 4), 0) << "the plain close is still loaded";
  // Loads the two entries from week 1 again, so that week 3 has known values to keep.
  const float priceEarnings = Fetch(1, 1, 1, 9);
  const float capitalisation = Fetch(1, 1, 1, 7);
  EXPECT_EQ(Fetch(3, 1, 1, 9), priceEarnings);
  EXPECT_EQ(Fetch(3, 1, 1, 7), capitalisation);
}

// The sign is tested before dividing: stock -2 over group -4 would otherwise give 0.5 and look
// like a healthy ratio. A negative stock figure over a positive market figure gives 0 as well,
// instead of a negative ratio.
TEST_F(DataFetch, NegativeEarningsRatiosAreZero) {
  FixtureDatabase f = MakeFixtureDatabase(1, 2, 1);
  f.GroupAverage(1, 1).earningsPerShare = -4;  // group negative
  f.Quarterly(0, 1).earningsPerShare = -2;     // stock negative, market positive
  Open(f);
  EXPECT_EQ(Fetch(1, 1, 4, 8), 0) << "(2,8) < 0";
  EXPECT_EQ(Fetch(1, 1, 5, 8), 0) << "(5,8) < 0";
  EXPECT_EQ(Fetch(1, 1, 5, 6), 0) << "(5,6) < 0";
  // Other variables are divided as usual.
  EXPECT_FLOAT_EQ(Fetch(1, 1, 4, 4),
                  float(f.Weekly(1, 1).close) / float(f.GroupAverage(1, 1).close));
}

TEST_F(DataFetch, ObjectZeroLoadsRecordsOnly) {
  // Fills the records and one table entry first, so there is earlier content to compare with.
  FetchStockWeek(db, state, 1, 1, 1, 4);
  // sizeof before sets the length of the copy and of both comparisons, so these dimensions have to
  // match those of state.table.
  float before[14][13];
  std::memcpy(before, state.table, sizeof before);
  const QuarterlyRecord oldQuarter = state.quarterly;

  // Variable 0: the weekly record only.
  FetchStockWeek(db, state, 20, 2, 0, 0);
  EXPECT_EQ(state.weekly, fixture.Weekly(20, 2));
  EXPECT_EQ(state.quarterly, oldQuarter);
  EXPECT_EQ(std::memcmp(before, state.table, sizeof before), 0);

  // Variable 6: the weekly and the quarterly record, still no table entry.
  FetchStockWeek(db, state, 20, 2, 0, 6);
  EXPECT_EQ(state.weekly, fixture.Weekly(20, 2));
  EXPECT_EQ(state.quarterly.earningsPerShare,
            fixture.Quarterly(db.QuarterOf(20), 2).earningsPerShare);
  EXPECT_EQ(std::memcmp(before, state.table, sizeof before), 0);
}

TEST_F(DataFetch, OutsideTheDataReadsZeroRecords) {
  // With 30 weeks and 4 stocks, the pairs step just outside each end of both ranges, and the last
  // is negative in both.
  for (auto [week, stock] : {std::pair{0, 1}, {31, 1}, {1, 0}, {1, 5}, {-7, -7}}) {
    for (int object = 0; object <= 13; ++object) {
      for (int variable = 0; variable <= 10; ++variable) {
        FetchStockWeek(db, state, week, stock, object, variable);
      }
    }
    EXPECT_EQ(state.weekly, WeeklyRecord{});
  }
  // Nothing is expected of the result; the call only has to return without touching memory outside
  // the table.
  FetchStockWeek(db, state, 1, 1, 99, -4);  // a wrong object or variable fills nothing
}

// The working table and the working file give what the database gives.
TEST_F(DataFetch, AllThreeSourcesAgree) {
  // The altered records send the comparison through the special cases too: a changed split
  // divisor, and negative or zero earnings for stock, group and market.
  FixtureDatabase f = MakeFixtureDatabase(3, 40, 2);
  f.Weekly(15, 2).splitDivisor = 20;
  f.Quarterly(1, 3).earningsPerShare = -6;
  f.GroupAverage(16, 1).earningsPerShare = -2;
  f.Calendar(17).marketEarningsPerShare = 0;
  Open(f);

  // Positions 1, 2 hold stocks 3 and 2 from week 5 on.
  const int stocks[] = {3, 2};
  WorkingCopy copy;
  copy.positions = 2;
  copy.baseWeek = 5;
  copy.lastWeek = 40;
  // Records run by week and then by position, so week w, position p is record (w - 5) * 2 + p - 1,
  // counted from 0: week 6, position 2 is record 3.
  for (int week = copy.baseWeek; week <= copy.lastWeek; ++week) {
    for (int stock : stocks) {
      uint8_t record[StockWeekRecord::kSize];
      LoadStockWeek(db, week, stock).Encode(record);
      copy.table.insert(copy.table.end(), record, record + sizeof record);
    }
  }
  const std::string working = dir.File("wkqtr.tmp");
  // The file holds the same bytes as the table, so one layout serves both sources.
  ASSERT_TRUE(WriteFileAtomically(working, copy.table));
  copy.fileDescriptor = ::open(working.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(copy.fileDescriptor, 0);

  FetchState fromDatabase, fromTable, fromFile;
  fromTable.sourceMode = kSourceTable;
  fromFile.sourceMode = kSourceFile;
  // Both states point at copy without owning it, so it has to outlive their fetches.
  for (FetchState* s : {&fromTable, &fromFile}) {
    s->baseWeek = static_cast<int16_t>(copy.baseWeek);
    s->working = &copy;
  }
  int compared = 0;
  for (int week = copy.baseWeek; week <= copy.lastWeek; ++week) {
    for (int p = 1; p <= 2; ++p) {
      for (int object = 1; object <= 13; ++object) {
        for (int variable = 1; variable <= 10; ++variable) {
          // For the indexes only variable 4, the close, is compared.
          if (object >= 6 && object <= 9 && variable != 4) continue;
          // The database is addressed by stock number, the working copies by position: position 1
          // means stock 3. All three states go through the same sequence, so entries kept from
          // earlier fetches have to agree as well.
          FetchStockWeek(db, fromDatabase, week, stocks[p - 1], object, variable);
          FetchStockWeek(db, fromTable, week, p, object, variable);
          FetchStockWeek(db, fromFile, week, p, object, variable);
          const float expected = fromDatabase.table[object][variable];
          ASSERT_EQ(fromTable.table[object][variable], expected)
              << "week " << week << " position " << p << " (" << object << "," << variable << ")";
          ASSERT_EQ(fromFile.table[object][variable], expected)
              << "week " << week << " position " << p << " (" << object << "," << variable << ")";
          ++compared;
        }
      }
    }
  }
  // Guards against loops that compare next to nothing: 36 weeks * 2 positions * 94 pairs make 6768
  // comparisons.
  EXPECT_GT(compared, 5000);
  EXPECT_FALSE(fromFile.readFailed);

  // Past the copy: zero records, and the file read is reported.
  FetchStockWeek(db, fromFile, 41, 1, 1, 4);
  EXPECT_TRUE(fromFile.readFailed);
  EXPECT_EQ(fromFile.weekly, WeeklyRecord{});
  // Week 4 exists in the database but lies before the base week; zeros show that the table source
  // does not fall back on the database.
  FetchStockWeek(db, fromTable, 4, 1, 1, 4);
  EXPECT_EQ(fromTable.weekly, WeeklyRecord{});
  ::close(copy.fileDescriptor);
}

TEST_F(DataFetch, LoadStockWeekAssemblesTheThreeRecords) {
  const StockWeekRecord r = LoadStockWeek(db, 27, 4);
  EXPECT_EQ(r.weekly, fixture.Weekly(27, 4));
  EXPECT_EQ(r.group, fixture.GroupAverage(27, fixture.Stock(4).industryIndex));
  // The assembled record carries three fields of the quarterly record, not the whole of it, so
  // they are compared singly.
  const QuarterlyRecord& q = fixture.Quarterly(QuarterOfWeek(27, 0), 4);
  EXPECT_EQ(r.sharesOutstanding, q.sharesOutstanding);
  EXPECT_EQ(r.earningsPerShare, q.earningsPerShare);
  EXPECT_EQ(r.splitDivisor, q.splitDivisor);
}

// The working copy is built by copying stored bytes; every field must land where the decoded
// record would put it, with zeros for records the database does not hold (weeks outside the
// calendar, quarters past the file, a stock whose group is not in the group file, a stock
// missing from a short last quarter).
TEST_F(DataFetch, CopyStockWeekIsTheEncodedLoadStockWeek) {
  for (bool shortQuarter : {false, true}) {
    // One quarter held (the weeks after it use it), or three, the last of 2 stocks only.
    FixtureDatabase f = MakeFixtureDatabase(4, 30, 2, shortQuarter ? 3 : 1);
    for (auto& q : f.quarterly) q.reserved.bytes.fill(0x5A);  // bytes that must not be copied
    // Only groups 1 and 2 exist, so stock 4 has no group record.
    f.Stock(4).industryIndex = 7;
    Open(f);
    if (shortQuarter) {
      // The quarterly image cut short after the open (which refuses such a file): the records
      // past its end read as zeros.
      std::vector<uint8_t> bytes = ReadBytes(dir.File(kQuarterlyFile));
      // Drops stocks 3 and 4 from the last quarter.
      bytes.resize(bytes.size() - 2 * QuarterlyRecord::kSize);
      WriteBytes(dir.File("cut.vtd"), bytes);
      ASSERT_TRUE(ReadFileImage(dir.File("cut.vtd"), db.quarterly));
    }
    // The count still says 3 after the image was exchanged, so the lookups do reach for the
    // records that were cut off.
    ASSERT_EQ(db.quarterCount, shortQuarter ? 3 : 1);
    // Both loops run from 0 to one past the end, to include weeks and stocks the database does not
    // hold.
    for (int week = 0; week <= db.weekCount + 1; ++week) {
      for (int stock = 0; stock <= db.stockCount + 1; ++stock) {
        uint8_t expected[StockWeekRecord::kSize];
        uint8_t copied[StockWeekRecord::kSize];
        // A filler that differs from zero exposes bytes the copy leaves unwritten, above all where
        // zeros are due.
        std::memset(copied, 0xEE, sizeof copied);
        LoadStockWeek(db, week, stock).Encode(expected);
        CopyStockWeek(db, week, stock, copied);
        ASSERT_EQ(0, std::memcmp(expected, copied, sizeof copied))
            << "week " << week << " stock " << stock;
        // Without a second fill, the correct bytes of the first copy would hide anything the row
        // copy misses.
        std::memset(copied, 0xEE, sizeof copied);
        // The row copy takes the group from its caller; a stock outside the range gets 0, so that
        // db.Stock is not asked for it.
        const int group = stock >= 1 && stock <= db.stockCount ? db.Stock(stock).industryIndex : 0;
        StockWeekRows(db, week).Copy(stock, group, copied);
        ASSERT_EQ(0, std::memcmp(expected, copied, sizeof copied))
            << "rows of week " << week << ", stock " << stock;
      }
    }
  }
}

}  // namespace
}  // namespace vt
