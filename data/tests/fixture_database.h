// Small market databases for tests: S stocks × W weeks × G groups with known values, written as
// the six database files into a temporary directory.
#pragma once

#include <string>
#include <vector>

#include "data/market_records.h"
#include "data/status.h"

namespace vt {

// A directory of its own under the system's temporary directory, removed with its files when
// the object goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The records of a fixture database, in file order; change any of them before writing.
// Default values (s stock, w week, g group, q quarter, all from 1 except q from 0):
//   stock:     ticker "S<s>", name "STOCK <s>", industryIndex (s − 1) % G + 1,
//              industryCode 100 + industryIndex, priceDivisor 10
//   weekly:    volume 50 + s, close 100 + 10·s + w, high close + 5, low close − 5,
//              dividendPaid 10 in every 13th week else 0, splitDivisor 10, annualDividend 40
//   quarterly: sharesOutstanding 100 + s, earningsPerShare 5 + s + q, splitDivisor 10
//   calendar:  one Friday a week from the start date; sp500 200 + w, djIndustrials 2000 + w,
//              djTransports 800 + w, djUtilities 150 + w, market volume 70, high close + 4,
//              low close − 4, close 300 + w, sp500Dividend 20, annual dividend 30, EPS 25,
//              shares 400
//   industry:  code 100 + g, name "GROUP <g>", memberCount stocks of the group
//   average:   volume 60 + g, close 500 + 10·g + w, high close + 6, low close − 6,
//              earningsPerShare 20 + g, sharesOutstanding 300 + g, divisor 10, annualDividend 50
struct FixtureDatabase {
  int stockCount = 0;
  int weekCount = 0;
  int industryCount = 0;
  int quarterCount = 0;
  std::vector<StockRecord> stocks;
  std::vector<WeeklyRecord> weekly;
  std::vector<QuarterlyRecord> quarterly;
  std::vector<CalendarRecord> calendar;
  std::vector<IndustryRecord> industries;
  std::vector<IndustryAverageRecord> groupAverages;

  StockRecord& Stock(int s) { return stocks.at(s - 1); }
  WeeklyRecord& Weekly(int w, int s) { return weekly.at((w - 1) * stockCount + s - 1); }
  QuarterlyRecord& Quarterly(int q, int s) { return quarterly.at(q * stockCount + s - 1); }
  CalendarRecord& Calendar(int w) { return calendar.at(w - 1); }
  IndustryRecord& Industry(int g) { return industries.at(g - 1); }
  IndustryAverageRecord& GroupAverage(int w, int g) {
    return groupAverages.at((w - 1) * industryCount + g - 1);
  }
};

struct FixtureDate {
  int year = 1986;  // four digits
  int month = 1;
  int day = 3;  // a Friday
};

// quarters < 0: enough quarters for every week (weeks / 13 + 2).
FixtureDatabase MakeFixtureDatabase(int stocks, int weeks, int groups, int quarters = -1,
                                    FixtureDate start = {});
// Writes the six files into directory (which must exist).
Status WriteFixtureDatabase(const std::string& directory, const FixtureDatabase& db);
// The listing spans of the database beside it (stkspan.vtd), stock s at [s − 1].
Status WriteListingSpans(const std::string& directory, const std::vector<ListingSpanRecord>& spans);

// Writes raw bytes into a file (for damaged-file fixtures).
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace vt
