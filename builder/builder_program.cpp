/*
 * Runs the builder as a loop over steps: each screen returns the step that follows, and the loop
 * ends at kEnd. RunBuilder checks the argument, help file, settings and system files before the
 * first screen. The session it creates goes by reference to each step and holds what they share,
 * such as the system in memory and the rule in progress. A BuilderFailure thrown inside a step
 * leaves RunBuilder as an error Status.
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
#include "screen/zones.h"

namespace vt {

std::string FindHelpFile(const std::string& programPath) {
  return LocateHelpFile("rulebild.hlp", programPath);
}

// Starts each round with an empty system and no rule in progress, so nothing of an abandoned
// system reaches the next. A choice that is not item 1, item 2 or Back shows the menu again.
BuilderStep CreateMenu(BuilderSession& s) {
  ScreenContext& ctx = s.screen;
  for (;;) {
    ctx.programTitle = "CREATE SYSTEM";
    s.system.Clear();
    // F7 here reviews the (empty) system in memory: no saved system is chosen yet.
    s.ListFromMemory();
    s.SetRuleInProgress(0, 0, "");
    BeginMenu(s, kCreateMenu);
    const MenuChoice choice = ChooseFromMenu(s);
    if (choice.IsItem() && choice.item == 1) {
      ctx.programTitle = "CREATING NEW SYSTEM";
      PrintRow(ctx, ctx.programTitle, 1, 1);
      s.system.Clear();
      s.ListFromMemory();
      return BuilderStep::kDialogue;
    }
    if (choice.IsItem() && choice.item == 2) {
      s.copying = true;
      return BuilderStep::kCatalogue;
    }
    if (choice.Is(MenuChoice::Kind::kBack)) return BuilderStep::kEnd;
  }
}

// When the user declines to leave, the dialogue is entered again and nothing is cleared here in
// between. Finishing the dialogue saves without a question.
BuilderStep RuleDialogueStep(BuilderSession& s) {
  for (;;) {
    if (RunRuleDialogue(s) == DialogueEnd::kFinished) return SaveSystem(s);
    // Esc or F10 on menu 1: leave the dialogue?
    if (!AreYouSure(s)) continue;
    // Without rules there is nothing to save, so the question is left out.
    if (s.system.TotalRules() == 0) {
      return s.modify ? BuilderStep::kCatalogue : BuilderStep::kCreateMenu;
    }
    WriteRow24(s, s.system.isNew ? "Would you like to save this system? (Y)"
                                 : "Would you like to save changes to this system? (Y)");
    const std::string key = UpperKey(ReadKey(s));
    // N alone discards the work; any other key that ReadKey returns saves it. After N a modify run
    // ends, while a create run goes back to its menu.
    if (key == "N") {
      s.system.Clear();
      return s.modify ? BuilderStep::kEnd : BuilderStep::kCreateMenu;
    }
    return SaveSystem(s);
  }
}

Status RunBuilder(Console& console, const BuilderOptions& options) {
  if (options.argument != "" && options.argument != "M" && options.argument != "D") {
    return Status::Error("unknown argument \"" + options.argument + "\" (use no argument, M or D)");
  }
  ScreenContext ctx(console);
  BuilderSession s(ctx);
  s.directory = options.directory;
  s.tour = options.argument == "D";
  s.modify = options.argument == "M";

  // Start-up: help file, colours, menus and tour script.
  if (options.helpFile.empty() || !FileExists(options.helpFile)) {
    return Status::Error(
        "the help file rulebild.hlp was not found (looked in the "
        "current directory and next to the program)");
  }
  Status status = ReadConfig(JoinPath(options.directory, kConfigFile), ctx.config);
  if (!status) return status;
  SetUpBuilderMenus(s, options.helpFile);
  if (s.tour) ctx.tour = {true, 1, BuilderTourScript()};

  // The system files must be whole before anything is shown or written.
  status = ScanCatalogue(options.directory, s.catalogue);
  if (!status) {
    // What the system refused ("cannot read ...", "cannot create ...") is said as it is; any
    // other fault is in the files themselves.
    if (status.message().rfind("cannot ", 0) == 0) return status;
    return Status::Error("the system files are damaged: " + status.message());
  }

  try {
    // The quick tour starts at the CREATE menu as well, since only M sets modify.
    BuilderStep step = s.modify ? BuilderStep::kCatalogue : BuilderStep::kCreateMenu;
    while (step != BuilderStep::kEnd) {
      switch (step) {
        case BuilderStep::kCreateMenu:
          step = CreateMenu(s);
          break;
        case BuilderStep::kCatalogue:
          step = CatalogueScreen(s);
          break;
        case BuilderStep::kDialogue:
          step = RuleDialogueStep(s);
          break;
        case BuilderStep::kEnd:
          break;
      }
    }
  } catch (const BuilderFailure& failure) {
    // Only BuilderFailure is caught here; any other exception goes on to the caller.
    return Status::Error(failure.what());
  }
  return Status::Ok();
}

}  // namespace vt
