// The first screen of the back-tester: the stored systems, one of which is chosen for testing
// (F2 retitles, Del deletes, F7 reviews its rules, F1 helps; Esc and F10 leave the program).
// In the quick tour system 1 is taken after a message box.
#include <optional>
#include <string>

#include "screen/prompts.h"
#include "screen/views/system_list.h"
#include "screen/zones.h"
#include "simrun/interactive/setup_screens.h"

namespace vt {

namespace {

SystemList TestSystemList(const std::string& directory) {
  SystemList list;
  list.directory = directory;
  list.heading = "SELECT SYSTEM TO TEST";
  list.subheading = "SYSTEM TITLE                                DATE CREATED";
  list.prompt = std::string("Select with ") + cp::kArrowUp + cp::kArrowDown +
                " or type system # - then ENTER";
  list.help = HelpTopic::kTesterSystems;
  return list;
}

void NoSystems(ScreenContext& ctx) {
  ClearRows(ctx, 1, 25);
  PrintRow(ctx, ctx.programTitle, 1, 1);
  ShowNotice(ctx, "No systems available to test - must create one first.");
  ctx.Screen().Locate(21, 30);
  HitAnyKey(ctx);
}

}  // namespace

std::optional<ChosenSystem> SystemListScreen(const SetupContext& c) {
  ScreenContext& ctx = c.screen;
  ctx.programTitle = "TEST SYSTEM";
  const SystemList list = TestSystemList(c.directory);
  SystemListState state;
  SystemListChoice choice;
  if (c.tour) {
    // The tour shows the list with system 1 highlighted and takes it after a message box.
    choice = ShowSystemList(ctx, list, state);
    if (choice.kind == SystemListChoice::Kind::kChosen) {
      ShowMessageBox(
          ctx, "You will now test the system (#1 in the list), using actual historical stock",
          "market data.  To keep the test short, only 2 stocks are used, for illustration.",
          "Press any key to go on, or F10 to leave the tour.");
      TourWaitKey(ctx);
    }
  } else {
    choice = ChooseSystem(ctx, list, state);
  }
  switch (choice.kind) {
    case SystemListChoice::Kind::kChosen: {
      ChosenSystem chosen{.number = choice.system};
      Check(LoadSystemRules(c.directory, choice.system, chosen.rules));
      return chosen;
    }
    case SystemListChoice::Kind::kEmpty:
      NoSystems(ctx);
      return std::nullopt;
    case SystemListChoice::Kind::kFailed:
      Check(choice.failure);
      return std::nullopt;
    case SystemListChoice::Kind::kLeft:
      break;
  }
  return std::nullopt;
}

}  // namespace vt
