// The market database held in memory: the six files are read once when the database is
// opened, so that a fetch never costs a system call. The three large week-major files (wkly,
// qtrly, igavg) stay as the bytes of the file, mapped read-only: a record is decoded when it is
// read, and opening costs no pass over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/file_set.h"
#include "data/market_records.h"
#include "data/record_file.h"
#include "data/status.h"

namespace vt {

// File names of the database, in the current directory or the one given.
inline constexpr const char* kStockFile = "stklst.vtd";
inline constexpr const char* kWeeklyFile = "wkly.vtd";
inline constexpr const char* kQuarterlyFile = "qtrly.vtd";
inline constexpr const char* kCalendarFile = "tcal.vtd";
inline constexpr const char* kIndustryFile = "indlst.vtd";
inline constexpr const char* kIndustryAverageFile = "igavg.vtd";
// Optional: each stock's first and last listed week. A database without it lists every stock
// in every week.
inline constexpr const char* kListingSpanFile = "stkspan.vtd";

// The six files and the span file are one set (data/file_set.h), replaced whole by dataload and
// recovered by every program that opens them; the members in the order they are put in place.
inline constexpr const char* kDatabaseMarker = "database.set";
const FileSetRule& DatabaseSetRule();

struct MarketDatabase {
  std::vector<StockRecord> stocks;         // stock s at [s − 1]
  std::vector<CalendarRecord> calendar;    // week w at [w − 1]
  std::vector<IndustryRecord> industries;  // group g at [g − 1]
  FileImage weekly;                        // wkly.vtd: record (w − 1) × stockCount + s − 1
  FileImage quarterly;                     // qtrly.vtd: record q × stockCount + s − 1
  FileImage groupAverages;                 // igavg.vtd: record (w − 1) × industryCount + g − 1
  int stockCount = 0;
  int weekCount = 0;
  int industryCount = 0;
  int quarterCount = 0;  // quarters held per stock
  int anchorWeek = 0;    // week dated 30-SEP-88, 0 when the calendar has none
  bool hasQuarterly = false;
  // Stock s at [s − 1]; empty when the database has no span file (every stock always listed).
  std::vector<ListingSpanRecord> spans;

  // Whether a stock was listed in a week (a filled week outside its span is not).
  bool Listed(int week, int stock) const {
    if (spans.empty() || stock < 1 || stock > static_cast<int>(spans.size())) return true;
    const ListingSpanRecord& span = spans[static_cast<std::size_t>(stock - 1)];
    return week >= span.firstWeek && week <= span.lastWeek;
  }

  // The stored bytes of a record by number, nullptr for a number outside the file.
  const uint8_t* WeeklyBytes(int week, int stock) const {
    if (week < 1 || week > weekCount || stock < 1 || stock > stockCount) return nullptr;
    return RecordAt(weekly, WeeklyRecord::kSize,
                    static_cast<std::size_t>(week - 1) * static_cast<std::size_t>(stockCount) +
                        static_cast<std::size_t>(stock - 1));
  }
  const uint8_t* QuarterlyBytes(int quarter, int stock) const {
    if (quarter < 0 || quarter >= quarterCount || stock < 1 || stock > stockCount) return nullptr;
    return RecordAt(quarterly, QuarterlyRecord::kSize,
                    static_cast<std::size_t>(quarter) * static_cast<std::size_t>(stockCount) +
                        static_cast<std::size_t>(stock - 1));
  }
  const uint8_t* GroupAverageBytes(int week, int group) const {
    if (week < 1 || week > weekCount || group < 1 || group > industryCount) return nullptr;
    return RecordAt(groupAverages, IndustryAverageRecord::kSize,
                    static_cast<std::size_t>(week - 1) * static_cast<std::size_t>(industryCount) +
                        static_cast<std::size_t>(group - 1));
  }

  // Records by number; a number outside the file gives an all-zero record, never a read past
  // the end of the data.
  WeeklyRecord Weekly(int week, int stock) const;
  QuarterlyRecord Quarterly(int quarter, int stock) const;
  IndustryAverageRecord GroupAverage(int week, int group) const;
  const CalendarRecord& Calendar(int week) const;  // week 0 (or past the end) clamps
  const StockRecord& Stock(int stock) const;
  const IndustryRecord& Industry(int group) const;
  // The quarter of a week (QuarterOfWeek with this database's anchor week), limited to the
  // quarters held: weeks after the last quarter held use the last one.
  int QuarterOf(int week) const;

 private:
  static const uint8_t* RecordAt(const FileImage& file, std::size_t size, std::size_t index) {
    return (index + 1) * size <= file.size() ? file.data() + index * size : nullptr;
  }
};

// Which files a program opens: the report program never asks for quarterly values.
enum class DatabaseParts { kAll, kWithoutQuarterly };

// Opens the database of a directory ("" = current), after finishing or discarding an
// interrupted replacement of its files (RecoverFileSet). A missing or empty file, or a file whose
// length is not a whole number of records, is reported by name; so are files whose record counts
// disagree (wkly.vtd must hold weeks × stocks records, igavg.vtd weeks × groups, qtrly.vtd
// whole quarters of every stock) and a price divisor or index value that is not a finite
// number. A span file, when present, must pass CheckListingSpans. Nothing is read past. On an
// error db is left as it was.
Status OpenMarketDatabase(const std::string& directory, MarketDatabase& db,
                          DatabaseParts parts = DatabaseParts::kAll);

// The spans of a span file against the database: one per stock, each within 1 .. weekCount
// with its first week not after its last. The message names the file and the first bad stock.
Status CheckListingSpans(const std::vector<ListingSpanRecord>& spans, std::size_t fileLength,
                         int stockCount, int weekCount);

// The record number of the first calendar week dated year "88", month "09", day "30"; when
// there is none, previous is returned unchanged.
int FindQuarterAnchorWeek(const std::vector<CalendarRecord>& calendar, int previous = 0);

// The quarter (from 0) holding a week: w' = week − 1 when week ≥ anchorWeek, else week;
// q = (w' − 1) / 13. Never negative.
int QuarterOfWeek(int week, int anchorWeek);

}  // namespace vt
