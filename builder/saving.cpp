// Saving the system in memory: a new system is appended with its title and today's date, a
// loaded one replaces its old rules in place; the rule file is rewritten through sys2db.tmp.
// In the quick tour the rewrite goes to the temporary file only and nothing is kept.
#include "builder/builder_flow.h"
#include "builder/builder_session.h"
#include "data/record_file.h"
#include "screen/prompts.h"
#include "screen/title_field.h"
#include "screen/zones.h"

namespace vt {

namespace {

constexpr const char* kTourTitle = "BUY on weak relative strength";

void RemoveTemporaries(const std::string& directory) {
  Check(RemoveFileIfPresent(JoinPath(directory, kRuleTemporary)));
  Check(RemoveFileIfPresent(JoinPath(directory, kCatalogueTemporary)));
}

// The pause after "System Saved" in the tour: one second, or until a key. F10 ends the tour
// here as at every other wait, without leaving the temporary behind.
void PauseOneSecond(ScreenContext& ctx, const std::string& directory) {
  if (KeyCode(UpperKey(HoldLastMessage(ctx))) == key::kF10) {
    RemoveTemporaries(directory);
    throw EndProgram{0};
  }
}

void EndTour(ScreenContext& ctx, const std::string& directory) {
  PauseOneSecond(ctx, directory);
  ClearNotice(ctx);
  ShowMessageBox(ctx, "You have just witnessed the building of a trading system entirely",
                 "through the easy-to-use menus.  Your next keystroke will start",
                 "an evaluation of this system via a tour of the TEST module.");
  while (!ctx.console.Keys().PollKey().empty()) {
  }
  WaitKey(ctx);
  RemoveTemporaries(directory);
}

BuilderStep WriteSystem(BuilderScreen& screen, BuilderFiles& files, const SystemInMemory& system) {
  ScreenContext& ctx = screen.ctx;
  Check(ScanCatalogue(files.directory, files.catalogue));
  StoredSystem stored = system.ToStored();
  if (system.isNew) {
    PrintRow(ctx, "Enter New Title for System (40 Char. Max)", 24, 0);
    if (screen.tour) {
      TypeTourTitle(ctx, 25, kTourTitle);
      stored.system.title.Assign(kTourTitle);
    } else {
      stored.system.title.Assign(ReadTitle(ctx, 25));
    }
    stored.system.dateCreated.Assign(TodayAsCreationDate(ctx.console));
  } else {
    // The saved record keeps its title, date and reserved bytes; counts come from memory.
    StoredSystem old;
    Check(ReadSystem(files.directory, system.systemNumber, old));
    TradingSystem record = old.system;
    for (int c = 1; c <= 4; ++c) record.ruleCount[c] = stored.system.ruleCount[c];
    record.highWindowCount = stored.system.highWindowCount;
    record.lowWindowCount = stored.system.lowWindowCount;
    record.averageCount = stored.system.averageCount;
    record.variabilityCount = stored.system.variabilityCount;
    stored.system = record;
  }

  RewritePlan plan;
  plan.kind = RewritePlan::Kind::kSaveSystem;
  plan.systemNumber = system.isNew ? 0 : system.systemNumber;
  plan.replacement = stored;
  plan.temporariesOnly = screen.tour;
  Check(SystemFileRewrite(files.directory, plan));

  ShowNotice(ctx, "System Saved");
  if (screen.tour) {
    EndTour(ctx, files.directory);
  } else {
    HoldLastMessage(ctx);  // seen before the terminal's own screen comes back
  }
  return BuilderStep::kEnd;
}

}  // namespace

// A save that fails (a folder that cannot be written, a full disk) is said on the screen and
// the system stays in memory, back in the dialogue: the user may save again or leave without
// it. The files are as they were, or recover to that at the next start.
BuilderStep SaveSystem(BuilderScreen& screen, BuilderFiles& files, const SystemInMemory& system) {
  try {
    return WriteSystem(screen, files, system);
  } catch (const BuilderFailure& failure) {
    if (screen.tour) throw;
    ScreenContext& ctx = screen.ctx;
    ClearNotice(ctx);
    ShowMessageBoxText(ctx, std::string(kSystemNotSaved) + failure.what());
    ctx.Screen().Locate(25, 1);
    HitAnyKey(ctx);
    ClearRows(ctx, 24, 25);
    return BuilderStep::kDialogue;
  }
}

}  // namespace vt
