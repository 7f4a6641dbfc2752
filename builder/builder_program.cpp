/*
 * Runs the builder as a loop over steps: RunBuilder checks the argument and help file, reads the
 * settings and system files, then hands each BuilderStep to RunStep until kEnd comes back. The
 * steps share one BuilderSession, so the system edited in the dialogue is the one that gets saved.
 * Set-up faults return as a Status; a failure inside a step arrives as BuilderFailure and becomes
 * one.
 */
#include "builder/builder_program.h"

#include <filesystem>
#include <vector>

#include "builder/builder_flow.h"
#include "builder/builder_screen.h"
#include "builder/builder_session.h"
#include "builder/menu_definitions.h"
#include "builder/rule_dialogue.h"
#include "data/record_file.h"
#include "data/settings_files.h"
#include "screen/help_viewer.h"
#include "screen/menu_engine.h"
#include "screen/prompts.h"
#include "screen/views/screen_config.h"
#include "screen/zones.h"

namespace vt {

std::string FindHelpFile(const std::string& programPath) {
  return LocateHelpFile("rulebild.hlp", programPath);
}

// Returns only for item 1, item 2 or a step back; any other choice goes round the loop, which
// empties the system and draws the menu again.
BuilderStep CreateMenu(BuilderSession& s) {
  ScreenContext& ctx = s.screen.ctx;
  const Menu& menu = BuilderMenuTable()[kCreateMenu];
  for (;;) {
    ctx.programTitle = "CREATE SYSTEM";
    s.system.Clear();
    // F7 here reviews the (empty) system in memory: no saved system is chosen yet.
    s.listed.FromMemory(s.system);
    BeginMenu(s.screen, s.menuProgram, menu);
    const MenuChoice choice = ChooseFromMenu(s.screen, s.menuProgram, menu);
    if (choice.IsItem() && choice.item == 1) {
      ctx.programTitle = "CREATING NEW SYSTEM";
      PrintRow(ctx, ctx.programTitle, 1, 1);
      s.system.Clear();
      s.listed.FromMemory(s.system);
      return BuilderStep::kDialogue;
    }
    if (choice.IsItem() && choice.item == 2) return BuilderStep::kCopyCatalogue;
    if (choice.Is(MenuChoice::Kind::kBack)) return BuilderStep::kEnd;
  }
}

BuilderStep RuleDialogueStep(BuilderSession& s) {
  for (;;) {
    if (RunRuleDialogue(s.screen, s.menuProgram, s.system) == DialogueEnd::kFinished) {
      // A failed save returns kDialogue, and RunStep then enters here again with the rules intact,
      // because SaveSystem takes the system as const.
      return SaveSystem(s.screen, s.files, s.system);
    }
    // Esc or F10 on menu 1: leave the dialogue?
    if (!AreYouSure(s.screen)) continue;
    if (s.system.TotalRules() == 0) {
      return s.modify ? BuilderStep::kCatalogue : BuilderStep::kCreateMenu;
    }
    WriteRow24(s.screen, s.system.isNew ? "Would you like to save this system? (Y)"
                                        : "Would you like to save changes to this system? (Y)");
    const std::string key = UpperKey(ReadKey(s.screen));
    // Only N throws the rules away; any other key saves, in line with the (Y) shown. After N a
    // modify session ends, while a create session goes back to its menu.
    if (key == "N") {
      s.system.Clear();
      return s.modify ? BuilderStep::kEnd : BuilderStep::kCreateMenu;
    }
    return SaveSystem(s.screen, s.files, s.system);
  }
}

namespace {

// The system files must be whole before anything is shown or written.
Status OpenSystemFiles(BuilderFiles& files) {
  const Status status = ScanCatalogue(files.directory, files.catalogue);
  if (status) return status;
  // What the system refused ("cannot read ...", "cannot create ...") is said as it is; any
  // other fault is in the files themselves.
  if (status.message().rfind("cannot ", 0) == 0) return status;
  // The test above matches at position 0 only: "cannot read x" passes unchanged, "record 3: cannot
  // read x" gets this prefix. Rewording ScanCatalogue's messages can therefore change what the
  // user sees.
  return Status::Error("the system files are damaged: " + status.message());
}

BuilderStep RunStep(BuilderSession& s, BuilderStep step) {
  switch (step) {
    case BuilderStep::kCreateMenu:
      return CreateMenu(s);
    case BuilderStep::kCatalogue:
      return CatalogueScreen(s, false);
    case BuilderStep::kCopyCatalogue:
      return CatalogueScreen(s, true);
    case BuilderStep::kDialogue:
      return RuleDialogueStep(s);
    case BuilderStep::kEnd:
      break;
  }
  return BuilderStep::kEnd;
}

}  // namespace

Status RunBuilder(Console& console, const BuilderOptions& options) {
  if (options.argument != "" && options.argument != "M" && options.argument != "D") {
    return Status::Error("unknown argument \"" + options.argument + "\" (use no argument, M or D)");
  }
  ScreenContext ctx(console);
  BuilderSession s(ctx);
  s.files.directory = options.directory;
  s.screen.tour = options.argument == "D";
  s.modify = options.argument == "M";

  // Start-up: help file, colours, menus and tour script.
  if (options.helpFile.empty() || !FileExists(options.helpFile)) {
    return Status::Error(
        "the help file rulebild.hlp was not found (looked in the "
        "current directory and next to the program)");
  }
  ConfigRecord config = DefaultConfig();
  Status status = ReadConfig(JoinPath(options.directory, kConfigFile), config);
  ctx.config = ScreenConfigOf(config);
  if (!status) return status;
  // The lambda refers to s and is stored inside s, so the session must stay in place while menus
  // run. It reads s.listed when called, so F7 shows what the current step last put there.
  s.menuProgram = BuilderMenuProgram(options.helpFile, [&s] {
    ReviewListedRules(s.screen.ctx, s.listed, s.system, s.files.directory);
  });
  // The tour needs both switches: s.screen.tour makes the prompts return set answers, ctx.tour
  // carries the script and its current step, starting at 1.
  if (s.screen.tour) ctx.tour = {true, 1, BuilderTourScript()};

  status = OpenSystemFiles(s.files);
  if (!status) return status;

  try {
    BuilderStep step = s.modify ? BuilderStep::kCatalogue : BuilderStep::kCreateMenu;
    while (step != BuilderStep::kEnd) step = RunStep(s, step);
  } catch (const BuilderFailure& failure) {
    return Status::Error(failure.what());
  }
  return Status::Ok();
}

}  // namespace vt
