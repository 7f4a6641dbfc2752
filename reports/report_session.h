// The state of one run of the report program, in the parts its reports use: the screen with
// the page machinery and the menus, the files it opened at start-up, and the figures of the
// statistics pass once they are worked out.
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

// What the program opened at start-up, read only after it: the database, the results and the
// tested system, in the directory of every file.
struct TestedResults {
  std::string directory;  // "" = current
  MarketDatabase db;
  ReportInputs inputs;
  Catalogue catalogue;
  int systemNumber = 0;     // the tested system
  TestedSystemView tested;  // as the results carry it (or the system files, for older results)
  std::string systemTitle;  // its title with its note ("" when it is not found)
};

// The figures of the statistics pass, worked out when a report first needs them.
class ReportFigures {
 public:
  // The statistics pass on its first call ("Preparing Summaries..." while it runs); later calls
  // return the same figures at once.
  const ReportData& Prepare(ScreenContext& ctx, const TestedResults& results);

 private:
  std::optional<ReportSummaries> summaries_;
  std::unique_ptr<ReportData> data_;
};

struct ReportSession {
  explicit ReportSession(Console& console) : ctx(console), output(ctx) {}

  ScreenContext ctx;
  ReportOutput output;
  ReportOptions options;
  MenuProgram menuProgram;
  TestedResults results;
  ReportFigures figures;
};

// Opens the database, the system files and the results of the directory; a problem is
// returned as the message to show.
Status OpenTestedResults(const std::string& directory, TestedResults& results);

// The menus and the loop that dispatches their choices, until the user leaves.
void RunReportMenus(ReportSession& s);

// The reports that are not a single paged report.
void StockByStockSummary(ScreenContext& ctx, const ReportData& data);
void IndustryGroupReport(ScreenContext& ctx, ReportOutput& output, const ReportData& data);
void ReviewSystemRules(ScreenContext& ctx, const TestedResults& results);
// Where the reviews take the tested system's rules from: the results' copy, with its note.
RuleSource TestedRuleSource(const TestedResults& results);
void ReviewAccountSetUp(ScreenContext& ctx, const ReportInputs& inputs);
// The chart of a tested stock with its trades of the test.
void ShowTestedStockChart(ScreenContext& ctx, const ReportData& data, int stock);

}  // namespace vt
