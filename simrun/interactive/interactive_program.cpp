#include "simrun/interactive/interactive_program.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "data/record_file.h"
#include "data/settings_files.h"
#include "screen/help_viewer.h"
#include "screen/views/display_mode.h"
#include "screen/views/rule_listing.h"
#include "screen/views/screen_config.h"
#include "simrun/interactive/setup_menus.h"
#include "simrun/interactive/setup_screens.h"

namespace vt {

std::string FindSimrunHelpFile(const std::string& programPath) {
  return LocateHelpFile("simrun.hlp", programPath);
}

namespace {

// The files the program works on, read before anything is shown.
Status StartUp(ScreenContext& ctx, const SimrunOptions& options, MarketDatabase& db) {
  const std::string& directory = options.directory;
  ConfigRecord config = DefaultConfig();
  Status status =
      ReadOrPrepareConfig(FileIn(directory, kConfigFile), ctx.console.Capabilities(), config);
  ctx.config = ScreenConfigOf(config);
  if (!status) return status;
  Catalogue catalogue;
  status = ScanCatalogue(directory, catalogue);
  if (!status) return Status::Error("the system files are damaged: " + status.message());
  status = OpenMarketDatabase(directory, db);
  if (!status) return status;
  if (options.helpFile.empty() || !FileExists(options.helpFile)) {
    return Status::Error(
        "the help file simrun.hlp was not found (looked in the current "
        "directory and next to the program)");
  }
  return CreateDefaultAccount(FileIn(directory, kAccountFile));
}

// What the program keeps between the screens: the choices of the set-up, the highlighted items
// of its menus and the generator of the stock draw (reseeded for a random list, left where it
// stands for all the stocks of selected groups).
struct SetupState {
  TestChoices choices;
  SetupHighlights highlighted;
  StockDrawRandom random;
};

// Shows the screen of the step with what it reads, keeps what it chose, and returns the step
// that follows.
SetupStep Next(const SetupContext& c, SetupState& state, SetupStep step) {
  TestChoices& choices = state.choices;
  int* highlighted = state.highlighted.item;
  switch (step) {
    case SetupStep::kSystemList: {
      std::optional<ChosenSystem> system = SystemListScreen(c);
      if (!system) return SetupStep::kEnd;
      choices.system = std::move(*system);
      return SetupStep::kGroups;
    }
    case SetupStep::kGroups: {
      std::optional<UniverseChoice> groups = GroupScreen(c, highlighted[kGroupMenu]);
      if (!groups) return SetupStep::kEnd;
      choices.universe = std::move(*groups);
      // One stock is the whole universe; groups leave screen 2 its choice.
      return choices.universe.kind == UniverseKind::kOneStock ? SetupStep::kTimeFrame
                                                              : SetupStep::kStocks;
    }
    case SetupStep::kStocks: {
      std::optional<UniverseChoice> universe =
          StockScreen(c, highlighted[kStockMenu], choices.universe, state.random);
      if (!universe) return SetupStep::kGroups;
      choices.universe = std::move(*universe);
      return SetupStep::kTimeFrame;
    }
    case SetupStep::kTimeFrame: {
      const TimeFrameChoice frame =
          TimeFrameScreen(c, highlighted[kTimeFrameMenu], choices.universe, choices.system.rules);
      if (frame.next == SetupStep::kAccount) choices.frame = frame.frame;
      return frame.next;
    }
    case SetupStep::kAccount:
      return AccountScreen(c);
    case SetupStep::kTest:
      return TestStep(c, choices);
    case SetupStep::kEnd:
      break;
  }
  return SetupStep::kEnd;
}

}  // namespace

Status RunInteractiveSimrun(Console& console, const SimrunOptions& options) {
  ScreenContext ctx(console);
  if (options.tour) ctx.tour = TourState{true, 1, SimrunTourScript()};
  MarketDatabase db;
  Status status = StartUp(ctx, options, db);
  if (!status) return status;
  SetupState state;
  const MenuProgram menus = SetupMenuProgram(options.helpFile, [&] {
    ReviewRules(ctx, RuleSource::FromFiles(options.directory, state.choices.system.number));
  });
  const SetupContext context{ctx, options.directory, options.tour, menus, db};
  try {
    SetupStep step = SetupStep::kSystemList;
    for (;;) {
      if (options.onStep) options.onStep(step);
      if (step == SetupStep::kEnd) break;
      step = Next(context, state, step);
    }
  } catch (const SimrunFailure& failure) {
    return Status::Error(failure.what());
  }
  SetNormalColours(ctx);
  ClearScreen(ctx);
  return Status::Ok();
}

}  // namespace vt
