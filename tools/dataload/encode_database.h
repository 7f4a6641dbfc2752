// The six files of a market database built from an import folder. See docs/import-format.md
// for how each stored field is computed.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "data/market_records.h"
#include "tools/dataload/import_report.h"
#include "tools/dataload/import_source.h"
#include "tools/dataload/weekly_series.h"

namespace vt::dataload {

struct DatabaseImage {
  std::vector<StockRecord> stocks;
  std::vector<WeeklyRecord> weekly;        // (week − 1) × stocks + stock − 1
  std::vector<QuarterlyRecord> quarterly;  // quarter × stocks + stock − 1
  std::vector<CalendarRecord> calendar;
  std::vector<IndustryRecord> industries;
  std::vector<IndustryAverageRecord> groupAverages;  // (week − 1) × groups + group − 1
  // Stock s at [s − 1]; empty when every stock is listed in every week, so that no span file is
  // written and the database is as it would be without listing spans.
  std::vector<ListingSpanRecord> spans;
};

// One stock's figures in dollars and shares, per week and per quarter.
struct StockFigures {
  StockWeeks weeks;
  std::vector<double> eps;     // per quarter: trailing annual earnings per share
  std::vector<double> shares;  // per quarter
  std::vector<bool> known;     // per quarter: fundamentals in force
};

// Builds the image stock by stock, so that only the stocks being converted are held: Begin
// lays out the calendar, the groups and the records, EncodeStock converts one stock (its
// prices read) into its records, AddToAverages adds it to its group's and the market's
// averages, in stock order, and Finish writes the group averages and the market. Values that
// do not fit their fields are clamped and listed in the reports.
class DatabaseEncoder {
 public:
  DatabaseEncoder();
  ~DatabaseEncoder();
  DatabaseEncoder(const DatabaseEncoder&) = delete;
  DatabaseEncoder& operator=(const DatabaseEncoder&) = delete;

  // False when the calendar cannot be built (errors in frameReport). The notices of the groups
  // go to groupReport.
  bool Begin(const ImportSource& source, DatabaseImage& image, ImportReport& frameReport,
             ImportReport& groupReport);

  // Converts stock s into its stock, weekly and quarterly records. False (with the errors in
  // figuresReport) when its prices do not cover the calendar or a split cannot be read; the
  // notices and clamps of its records go to encodeReport. Different stocks may be converted at
  // the same time.
  bool EncodeStock(std::size_t s, const StockSource& stock, StockFigures& figures,
                   ImportReport& figuresReport, ImportReport& encodeReport);
  // Adds a converted stock to the averages; called for the stocks in their order.
  void AddToAverages(std::size_t s, const StockFigures& figures);
  // The group averages and the market, from every stock added.
  void Finish(ImportReport& report);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vt::dataload
