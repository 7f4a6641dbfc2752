// Records of the market database files (stklst, wkly, qtrly, tcal, indlst, igavg, stkspan) and the
// back-tester's one-stock-one-week working record. Stored prices are split-adjusted integers;
// see conversions.h for dollars.
#pragma once

#include <cstdint>

#include "data/bytes.h"

namespace vt {

// stklst.vtd, one per stock.
struct StockRecord {
  static constexpr std::size_t kSize = 57;
  FixedText<5> ticker;
  FixedText<40> companyName;
  int16_t industryCode = 0;
  Reserved<4> reserved;
  float priceDivisor = 0;     // stored price × 10 / priceDivisor = split-adjusted dollars
  int16_t industryIndex = 0;  // record number of the stock's group in indlst.vtd

  static StockRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const StockRecord&) const = default;
};

// wkly.vtd, week-major: record (week − 1) × stockCount + stock.
struct WeeklyRecord {
  static constexpr std::size_t kSize = 14;
  int16_t volume = 0;
  int16_t high = 0;
  int16_t low = 0;
  int16_t close = 0;
  int16_t dividendPaid = 0;
  int16_t splitDivisor = 0;  // share basis this week: close × 10 / splitDivisor = traded price
  int16_t annualDividend = 0;

  static WeeklyRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const WeeklyRecord&) const = default;
};

// qtrly.vtd, quarter-major: record q × stockCount + stock (q counted from 0).
struct QuarterlyRecord {
  static constexpr std::size_t kSize = 14;
  // Byte offsets of the fields.
  static constexpr std::size_t kSharesOutstandingAt = 0;
  static constexpr std::size_t kEarningsPerShareAt = 2;
  static constexpr std::size_t kSplitDivisorAt = 12;
  int16_t sharesOutstanding = 0;
  int16_t earningsPerShare = 0;
  Reserved<8> reserved;
  int16_t splitDivisor = 0;

  static QuarterlyRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const QuarterlyRecord&) const = default;
};

// tcal.vtd, one per week in date order; the week number is the record number.
struct CalendarRecord {
  static constexpr std::size_t kSize = 43;
  FixedText<2> year;       // "88"
  FixedText<2> month;      // "01" .. "12"
  FixedText<3> monthName;  // "JAN" .. "DEC"
  FixedText<2> day;        // "01" .. "31"
  Reserved<2> reserved;
  float sp500 = 0;
  float djIndustrials = 0;
  float djTransports = 0;
  float djUtilities = 0;
  int16_t marketVolume = 0;
  int16_t marketHigh = 0;
  int16_t marketLow = 0;
  int16_t marketClose = 0;
  int16_t sp500Dividend = 0;  // dividends paid in the week, thousandths of an index point
  int16_t marketAnnualDividend = 0;
  int16_t marketEarningsPerShare = 0;
  int16_t marketShares = 0;

  static CalendarRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const CalendarRecord&) const = default;
};

// indlst.vtd, one per industry group.
struct IndustryRecord {
  static constexpr std::size_t kSize = 36;
  int16_t industryCode = 0;
  FixedText<30> name;
  int16_t memberCount = 0;     // used when the database does not hold exactly 100 stocks
  int16_t memberCount100 = 0;  // used when it holds exactly 100

  static IndustryRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const IndustryRecord&) const = default;
};

// igavg.vtd, week-major: record (week − 1) × industryCount + group.
struct IndustryAverageRecord {
  static constexpr std::size_t kSize = 16;
  int16_t volume = 0;
  int16_t high = 0;
  int16_t low = 0;
  int16_t close = 0;
  int16_t earningsPerShare = 0;
  int16_t sharesOutstanding = 0;
  int16_t divisor = 0;
  int16_t annualDividend = 0;

  static IndustryAverageRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const IndustryAverageRecord&) const = default;
};

// stkspan.vtd, one per stock: the weeks the stock was listed. Weeks outside the span are
// filled in wkly.vtd (the nearest listed week's close, volume 0) and are never traded.
struct ListingSpanRecord {
  static constexpr std::size_t kSize = 4;
  int16_t firstWeek = 0;  // first listed week, 1-based
  int16_t lastWeek = 0;   // last listed week

  static ListingSpanRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const ListingSpanRecord&) const = default;
};

// One stock in one week: its weekly record, its group's average and its quarter's figures.
struct StockWeekRecord {
  static constexpr std::size_t kSize = 36;
  // Byte offsets of the fields: the stock's weekly record, its group's average, then three
  // fields of its quarterly record.
  static constexpr std::size_t kWeeklyAt = 0;
  static constexpr std::size_t kGroupAt = kWeeklyAt + 14;
  static constexpr std::size_t kSharesOutstandingAt = kGroupAt + 16;
  static constexpr std::size_t kEarningsPerShareAt = kSharesOutstandingAt + 2;
  static constexpr std::size_t kSplitDivisorAt = kEarningsPerShareAt + 2;
  WeeklyRecord weekly;
  IndustryAverageRecord group;
  int16_t sharesOutstanding = 0;
  int16_t earningsPerShare = 0;
  int16_t splitDivisor = 0;  // of the quarter

  static StockWeekRecord Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
  bool operator==(const StockWeekRecord&) const = default;
};

}  // namespace vt
