// The state of one run of the report program: the files it opened at start-up, the figures of
// the statistics pass once they are worked out, the page machinery and the menus.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/market_database.h"
#include "reports/paged_report.h"
#include "reports/report_output.h"
#include "results/report_inputs.h"
#include "results/summaries.h"
#include "results/tested_system.h"
#include "screen/menu_engine.h"
#include "screen/screen_context.h"
#include "screen/views/rule_listing.h"
#include "systems/system_files.h"

namespace vt {

struct ReportOptions {
  std::string argument;   // "D" runs the quick tour
  std::string helpFile;   // reportgn.hlp
  std::string directory;  // of every file ("" = current)
};

struct ReportSession {
  explicit ReportSession(Console& console) : ctx(console), output(ctx) {}

  ScreenContext ctx;
  ReportOutput output;
  ReportOptions options;
  MenuProgram menuProgram;

  MarketDatabase db;
  ReportInputs inputs;
  Catalogue catalogue;
  int systemNumber = 0;     // the tested system
  TestedSystemView tested;  // as the results carry it (or the system files, for older results)
  std::string systemTitle;  // its title with its note ("" when it is not found)

  // The statistics pass, once it has run.
  std::optional<ReportSummaries> summaries;
  std::unique_ptr<ReportData> data;
};

// Opens the configuration, the database, the system files and the results; a problem is
// returned as the message to show.
Status StartReportSession(ReportSession& s);

// The statistics pass on its first call ("Preparing Summaries..." while it runs); later calls
// return the same figures at once.
const ReportData& PrepareSummaries(ReportSession& s);

// The menus and the loop that dispatches their choices, until the user leaves.
void RunReportMenus(ReportSession& s);

// The reports that are not a single paged report.
void StockByStockSummary(ReportSession& s);
void IndustryGroupReport(ReportSession& s);
void ReviewSystemRules(ReportSession& s);
// Where the reviews take the tested system's rules from: the results' copy, with its note.
RuleSource TestedRuleSource(const ReportSession& s);
void ReviewAccountSetUp(ReportSession& s);
// The chart of a tested stock with its trades of the test.
void ShowTestedStockChart(ReportSession& s, int stock);

}  // namespace vt
