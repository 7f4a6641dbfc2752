/*
 * Builds small, fully predictable databases in memory and writes them to disk for tests.
 * MakeFixtureDatabase fills the record vectors from plain formulas over stock, week, group and
 * quarter numbers, so a test can work out any expected value by hand. The order of its loops is
 * the order of the records in the files, and the index arithmetic of FixtureDatabase's accessors
 * relies on it. A test may alter records between building and WriteFixtureDatabase, which needs an
 * existing directory such as the one TemporaryDirectory creates.
 */
#include "data/tests/fixture_database.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "data/market_database.h"
#include "data/record_file.h"

namespace vt {

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vt_test_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // mkdtemp replaces the X's inside pattern itself, so the path is taken only after the call.
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: 2000 has 29 days in February, 1900 has 28.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// "S" + number, written so that GCC 12 at -O3 sees no overlapping copy (its -Wrestrict
// misfires on a literal + std::to_string).
std::string Numbered(const char* prefix, int n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}

std::string TwoDigits(int n) {
  char buf[8];
  // The remainder drops the century, so 1986 becomes "86" and 2000 becomes "00"; months and days
  // pass unchanged.
  std::snprintf(buf, sizeof buf, "%02d", n % 100);
  return buf;
}

}  // namespace

FixtureDatabase MakeFixtureDatabase(int stocks, int weeks, int groups, int quarters,
                                    FixtureDate start) {
  static const char* kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  FixtureDatabase db;
  db.stockCount = stocks;
  db.weekCount = weeks;
  db.industryCount = groups;
  // Zero is kept as a request for no quarterly records; only a negative count is derived, so 26
  // weeks give 4 quarters.
  db.quarterCount = quarters < 0 ? weeks / 13 + 2 : quarters;

  for (int s = 1; s <= stocks; ++s) {
    StockRecord r;
    r.ticker.Assign(Numbered("S", s));
    r.companyName.Assign(Numbered("STOCK ", s));
    // Stocks are dealt to the groups in turn: with 3 groups, stocks 1 to 4 get 1, 2, 3, 1. The
    // remainder needs at least one group whenever there are stocks.
    r.industryIndex = static_cast<int16_t>((s - 1) % groups + 1);
    r.industryCode = static_cast<int16_t>(100 + r.industryIndex);
    r.priceDivisor = 10;
    db.stocks.push_back(r);
  }
  for (int g = 1; g <= groups; ++g) {
    IndustryRecord r;
    r.industryCode = static_cast<int16_t>(100 + g);
    r.name.Assign(Numbered("GROUP ", g));
    // Counted from the finished stock records, so the stocks must be built first; a group beyond
    // the last stock gets 0 members.
    for (const auto& s : db.stocks) r.memberCount += s.industryIndex == g ? 1 : 0;
    r.memberCount100 = r.memberCount;
    db.industries.push_back(r);
  }
  int year = start.year, month = start.month, day = start.day;
  for (int w = 1; w <= weeks; ++w) {
    CalendarRecord c;
    c.year.Assign(TwoDigits(year));
    c.month.Assign(TwoDigits(month));
    c.monthName.Assign(kMonthNames[month - 1]);
    c.day.Assign(TwoDigits(day));
    c.sp500 = static_cast<float>(200 + w);
    c.djIndustrials = static_cast<float>(2000 + w);
    c.djTransports = static_cast<float>(800 + w);
    c.djUtilities = static_cast<float>(150 + w);
    c.marketVolume = 70;
    c.marketClose = static_cast<int16_t>(300 + w);
    c.marketHigh = static_cast<int16_t>(c.marketClose + 4);
    c.marketLow = static_cast<int16_t>(c.marketClose - 4);
    c.sp500Dividend = 20;
    c.marketAnnualDividend = 30;
    c.marketEarningsPerShare = 25;
    c.marketShares = 400;
    db.calendar.push_back(c);
    day += 7;
    // One subtraction is enough because a week is shorter than any month. January 31 plus 7 gives
    // 38, less 31 is February 7; the old month's length must be subtracted before month advances.
    if (day > DaysInMonth(year, month)) {
      day -= DaysInMonth(year, month);
      if (++month > 12) month = 1, ++year;
    }
    // All stocks of one week lie together: with 3 stocks, week 2 of stock 1 is at index 3, where
    // Weekly(2, 1) looks.
    for (int s = 1; s <= stocks; ++s) {
      WeeklyRecord r;
      r.volume = static_cast<int16_t>(50 + s);
      r.close = static_cast<int16_t>(100 + 10 * s + w);
      r.high = static_cast<int16_t>(r.close + 5);
      r.low = static_cast<int16_t>(r.close - 5);
      r.dividendPaid = static_cast<int16_t>(w % 13 == 0 ? 10 : 0);
      r.splitDivisor = 10;
      r.annualDividend = 40;
      db.weekly.push_back(r);
    }
    for (int g = 1; g <= groups; ++g) {
      IndustryAverageRecord r;
      r.volume = static_cast<int16_t>(60 + g);
      r.close = static_cast<int16_t>(500 + 10 * g + w);
      r.high = static_cast<int16_t>(r.close + 6);
      r.low = static_cast<int16_t>(r.close - 6);
      r.earningsPerShare = static_cast<int16_t>(20 + g);
      r.sharesOutstanding = static_cast<int16_t>(300 + g);
      r.divisor = 10;
      r.annualDividend = 50;
      db.groupAverages.push_back(r);
    }
  }
  // Uses the stored count, since the parameter may still be negative here.
  for (int q = 0; q < db.quarterCount; ++q) {
    for (int s = 1; s <= stocks; ++s) {
      QuarterlyRecord r;
      r.sharesOutstanding = static_cast<int16_t>(100 + s);
      r.earningsPerShare = static_cast<int16_t>(5 + s + q);
      r.splitDivisor = 10;
      db.quarterly.push_back(r);
    }
  }
  return db;
}

Status WriteFixtureDatabase(const std::string& directory, const FixtureDatabase& db) {
  Status s = WriteAllRecords(JoinPath(directory, kStockFile), db.stocks);
  // Each write runs only if the one before succeeded, so the first failure is returned and files
  // already written stay.
  if (s) s = WriteAllRecords(JoinPath(directory, kWeeklyFile), db.weekly);
  if (s) s = WriteAllRecords(JoinPath(directory, kQuarterlyFile), db.quarterly);
  if (s) s = WriteAllRecords(JoinPath(directory, kCalendarFile), db.calendar);
  if (s) s = WriteAllRecords(JoinPath(directory, kIndustryFile), db.industries);
  if (s) s = WriteAllRecords(JoinPath(directory, kIndustryAverageFile), db.groupAverages);
  return s;
}

Status WriteListingSpans(const std::string& directory,
                         const std::vector<ListingSpanRecord>& spans) {
  return WriteAllRecords(JoinPath(directory, kListingSpanFile), spans);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vt
