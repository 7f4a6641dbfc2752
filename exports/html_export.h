// The HTML report of `reportgn --html DIR`: one self-contained index.html that opens from a file
// without a network. The figures of ReportJson, the weekly account series, the round trips and
// the tested stocks' weekly closes are embedded as JSON; the page's script (html/report.js) draws
// the tables and, with the embedded uPlot, the charts.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "analysis/monte_carlo.h"
#include "data/status.h"
#include "exports/export_data.h"

namespace vt {

// What the page is drawn from: {"report": ReportJson, "series", "weekDates", "trades",
// "prices"}. With a resampling of the closed trades the report has its member monteCarlo (as
// `reportgn --json --monte-carlo N` has it) and the data the histogram of the final balances,
// "monteCarloHistogram"; without one the page is as it always was.
nlohmann::ordered_json HtmlReportData(const ExportData& data,
                                      const MonteCarloResult* monteCarlo = nullptr);

// The whole page.
std::string HtmlReportPage(const ExportData& data, const MonteCarloResult* monteCarlo = nullptr);

// Writes DIR/index.html (DIR created when missing) through a temporary file and a rename.
Status WriteHtmlReport(const ExportData& data, const std::string& directory,
                       const MonteCarloResult* monteCarlo = nullptr);

}  // namespace vt
