// The market database held in memory: the six files are read once when the database is
// opened, so that a fetch never costs a system call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/market_records.h"
#include "data/status.h"

namespace vt {

// File names of the database, in the current directory or the one given.
inline constexpr const char* kStockFile = "stklst.vtd";
inline constexpr const char* kWeeklyFile = "wkly.vtd";
inline constexpr const char* kQuarterlyFile = "qtrly.vtd";
inline constexpr const char* kCalendarFile = "tcal.vtd";
inline constexpr const char* kIndustryFile = "indlst.vtd";
inline constexpr const char* kIndustryAverageFile = "igavg.vtd";

struct MarketDatabase {
  std::vector<StockRecord> stocks;          // stock s at [s − 1]
  std::vector<CalendarRecord> calendar;     // week w at [w − 1]
  std::vector<IndustryRecord> industries;   // group g at [g − 1]
  std::vector<WeeklyRecord> weekly;         // (w − 1) × stockCount + s − 1
  std::vector<QuarterlyRecord> quarterly;   // q × stockCount + s − 1
  std::vector<IndustryAverageRecord> groupAverages;  // (w − 1) × industryCount + g − 1
  int stockCount = 0;
  int weekCount = 0;
  int industryCount = 0;
  int quarterCount = 0;  // quarters held per stock
  int anchorWeek = 0;    // week dated 30-SEP-88, 0 when the calendar has none
  bool hasQuarterly = false;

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
};

// Which files a program opens: the report program never asks for quarterly values.
enum class DatabaseParts { kAll, kWithoutQuarterly };

// Opens the database of a directory ("" = current). A missing or empty file, or a file whose
// length is not a whole number of records, is reported by name; so is a wkly.vtd or igavg.vtd
// holding fewer records than weeks × stocks (groups). Nothing is read past. On an error db is
// left as it was.
Status OpenMarketDatabase(const std::string& directory, MarketDatabase& db,
                          DatabaseParts parts = DatabaseParts::kAll);

// The record number of the first calendar week dated year "88", month "09", day "30"; when
// there is none, previous is returned unchanged.
int FindQuarterAnchorWeek(const std::vector<CalendarRecord>& calendar, int previous = 0);

// The quarter (from 0) holding a week: w' = week − 1 when week ≥ anchorWeek, else week;
// q = (w' − 1) / 13. Never negative.
int QuarterOfWeek(int week, int anchorWeek);

}  // namespace vt
