#include "reports/report_program.h"

#include <filesystem>
#include <vector>

#include "data/record_file.h"
#include "data/settings_files.h"
#include "screen/help_viewer.h"
#include "screen/prompts.h"
#include "screen/views/display_mode.h"
#include "screen/views/screen_config.h"
#include "screen/zones.h"

namespace vt {

namespace {

// Why the program cannot show reports, and a key to leave. No test yet is said as the main
// menu says it.
void ShowStartupProblem(ScreenContext& ctx, const std::string& message) {
  SetNormalColours(ctx);
  ClearScreen(ctx);
  ClearRows(ctx, 1, 25);
  PrintRow(ctx, ctx.programTitle, 1, 1);
  if (message == kNoTestResultsMessage) {
    ShowNotice(ctx, message);
  } else {
    ShowMessageBoxText(ctx, "The reports cannot be shown. " + message);
  }
  ctx.Screen().Locate(25, 1);
  HitAnyKey(ctx);
}

}  // namespace

std::string FindReportHelpFile(const std::string& programPath) {
  return LocateHelpFile("reportgn.hlp", programPath);
}

Status OpenTestedResults(const std::string& dir, TestedResults& r) {
  r.directory = dir;
  Status status = OpenMarketDatabase(dir, r.db, DatabaseParts::kWithoutQuarterly);
  if (!status) return status;
  status = ScanCatalogue(dir, r.catalogue);
  if (!status) return Status::Error(std::string(kDamagedSystemFiles) + status.message());
  status = LoadReportInputs(dir, r.inputs);
  if (status) status = CheckReportInputs(r.db, r.inputs);
  if (!status) return status;
  r.systemNumber = r.inputs.summary.systemNumber;
  // The results carry the tested system; the title says when the system files no longer hold
  // it. Older results without the copy take it from the system files: a system deleted since
  // leaves the reports without a subtitle, and the rule listing says that it cannot be read.
  r.tested = ResolveTestedSystem(dir, r.systemNumber, r.inputs.testedSystem);
  r.systemTitle = TestedSystemTitle(r.tested);
  return Status::Ok();
}

int RunReportProgram(Console& console, const ReportOptions& options) {
  ReportSession s(console);
  s.options = options;
  s.ctx.programTitle = "REPORTS";
  if (options.argument == "D") s.ctx.tour = {true, 1, {{1, 1}, {2, 1}, {1, 3}, {1, 6}}};
  ConfigRecord config = DefaultConfig();
  Status status =
      ReadOrPrepareConfig(JoinPath(options.directory, kConfigFile), console.Capabilities(), config);
  s.ctx.config = ScreenConfigOf(config);
  if (status) status = OpenTestedResults(options.directory, s.results);
  if (!status) {
    ShowStartupProblem(s.ctx, status.message());
    return 1;
  }
  RunReportMenus(s);
  SetNormalColours(s.ctx);
  ClearScreen(s.ctx);
  return 0;
}

}  // namespace vt
