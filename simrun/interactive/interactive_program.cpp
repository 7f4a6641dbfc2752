#include "simrun/interactive/interactive_program.h"

#include <filesystem>
#include <vector>

#include "data/record_file.h"
#include "data/settings_files.h"
#include "screen/help_viewer.h"
#include "screen/views/display_mode.h"
#include "screen/views/rule_listing.h"
#include "simrun/interactive/setup_menus.h"
#include "simrun/interactive/setup_screens.h"

namespace vt {

std::string FindSimrunHelpFile(const std::string& programPath) {
  return LocateHelpFile("simrun.hlp", programPath);
}

namespace {

// The files the program works on, read before anything is shown.
Status StartUp(SimrunSession& s, const SimrunOptions& options) {
  ScreenContext& ctx = s.screen;
  Status status = ReadOrPrepareConfig(s.File(kConfigFile), ctx.console.Capabilities(), ctx.config);
  if (!status) return status;
  status = ScanCatalogue(s.directory, s.catalogue);
  if (!status) return Status::Error("the system files are damaged: " + status.message());
  status = OpenMarketDatabase(s.directory, s.db);
  if (!status) return status;
  if (options.helpFile.empty() || !FileExists(options.helpFile)) {
    return Status::Error(
        "the help file simrun.hlp was not found (looked in the current "
        "directory and next to the program)");
  }
  return CreateDefaultAccount(s.File(kAccountFile));
}

SetupStep Next(SimrunSession& s, SetupStep step) {
  switch (step) {
    case SetupStep::kSystemList:
      return SystemListScreen(s);
    case SetupStep::kGroups:
      return GroupScreen(s);
    case SetupStep::kStocks:
      return StockScreen(s);
    case SetupStep::kTimeFrame:
      return TimeFrameScreen(s);
    case SetupStep::kAccount:
      return AccountScreen(s);
    case SetupStep::kTest:
      return TestStep(s);
    case SetupStep::kEnd:
      break;
  }
  return SetupStep::kEnd;
}

}  // namespace

Status RunInteractiveSimrun(Console& console, const SimrunOptions& options) {
  ScreenContext ctx(console);
  SimrunSession s(ctx);
  s.directory = options.directory;
  s.tour = options.tour;
  if (s.tour) ctx.tour = TourState{true, 1, SimrunTourScript()};
  Status status = StartUp(s, options);
  if (!status) return status;
  s.menus = SetupMenuProgram(options.helpFile, [&s] {
    ReviewRules(s.screen, RuleSource::FromFiles(s.directory, s.systemNumber));
  });
  try {
    SetupStep step = SetupStep::kSystemList;
    for (;;) {
      if (options.onStep) options.onStep(step);
      if (step == SetupStep::kEnd) break;
      step = Next(s, step);
    }
  } catch (const SimrunFailure& failure) {
    return Status::Error(failure.what());
  }
  SetNormalColours(ctx);
  ClearScreen(ctx);
  return Status::Ok();
}

}  // namespace vt
