// The six files of a market database built from an import folder. See docs/import-format.md
// for how each stored field is computed.
#pragma once

#include <vector>

#include "data/market_records.h"
#include "tools/dataload/import_report.h"
#include "tools/dataload/import_source.h"

namespace vt::dataload {

struct DatabaseImage {
  std::vector<StockRecord> stocks;
  std::vector<WeeklyRecord> weekly;        // (week − 1) × stocks + stock − 1
  std::vector<QuarterlyRecord> quarterly;  // quarter × stocks + stock − 1
  std::vector<CalendarRecord> calendar;
  std::vector<IndustryRecord> industries;
  std::vector<IndustryAverageRecord> groupAverages;  // (week − 1) × groups + group − 1
};

// Builds the image; false when the source cannot be converted (errors in the report).
// Values that do not fit their fields are clamped and listed in the report.
bool EncodeDatabase(const ImportSource& source, DatabaseImage& image, ImportReport& report);

}  // namespace vt::dataload
