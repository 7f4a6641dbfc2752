// A paged report as the report program shows and prints it: its title, key bar, page count and
// how to write each page. The reports of the program are built as such values from the figures
// of the statistics pass; the page machinery (report_output.h) shows and prints any of them.
#pragma once

#include <functional>
#include <string>

#include "data/market_database.h"
#include "reports/report_page.h"
#include "results/report_inputs.h"
#include "results/summaries.h"

namespace vt {

// Everything a report page is written from.
struct ReportData {
  const MarketDatabase& db;
  const ReportInputs& inputs;
  const ReportSummaries& summaries;
  std::string systemTitle;  // the tested system's title, the subtitle of most reports
};

struct PagedReport {
  std::string title;
  std::string keyBar;
  int pageCount = 1;
  // The overall summaries and the year pages open on page 1; the statement and the trade list
  // open on the page the previous report was left on (brought into range).
  bool startsAtPageOne = true;
  // Printed all at once, every page after the first is preceded by its own subtitle (the
  // year of the year-by-year summary).
  bool subtitleOnEveryPrintedPage = false;
  std::function<std::string(int page)> subtitle;
  std::function<ReportPage(int page)> page;
};

// The key bars: of the reports that can be printed whole, and of the group summary.
inline constexpr const char* kPagedReportKeyBar =
    "PgUp, PgDn to Scroll \xB3 F4=Print Page \xB3 F5=Print All Pages \xB3 Esc=Menu";
inline constexpr const char* kGroupReportKeyBar =
    "PgUp, PgDn to Scroll \xB3 F4=Print Page \xB3 Esc=Menu";

// The overall summaries of the trade-type menu, by its item.
enum class OverallSummary { kAll = 1, kClosed = 2, kOpen = 3, kLong = 4, kShort = 5 };
PagedReport OverallSummaryReport(const ReportData& data, OverallSummary which);
PagedReport FinalAccountStatement(const ReportData& data);
PagedReport YearByYearSummary(const ReportData& data);
PagedReport TradeByTradeDetails(const ReportData& data);
// The group summary of group record g: its figures and its stocks (more than fit go on to
// further pages).
PagedReport IndustryGroupSummary(const ReportData& data, int group);

// The open summary and the statement: a first page of figures, then the open positions, 18 a
// page (2 pages when none is open).
int OpenPositionReportPages(const ReportSummaries& summaries);
// Page 2 and on of those reports.
ReportPage OpenPositionsPage(const ReportData& data, int page);

}  // namespace vt
