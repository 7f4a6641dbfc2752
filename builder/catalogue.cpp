// The catalogue screen: the saved systems ten to a page (the system list of the screen library),
// from which a system is chosen to copy or modify.
#include <string>

#include "builder/builder_flow.h"
#include "builder/builder_session.h"
#include "builder/menu_definitions.h"
#include "screen/prompts.h"
#include "screen/views/system_list.h"
#include "screen/zones.h"

namespace vt {

namespace {

// Shows the list of saved systems and opens the chosen one for modification, coming back to the
// list until the user leaves it or goes on to the rule dialogue. The copying flag changes the
// list's headings here and is handed on to RuleModificationScreen.
SystemList CatalogueList(const std::string& directory, bool copying) {
  SystemList list;
  list.directory = directory;
  if (copying) {
    list.heading = "COPY AND MODIFY";
    list.subheading = std::string("Select System to") + " Copy and" + " Modify";
  } else {
    list.heading = BuilderMenuTable()[kCreateMenu].title;
    list.subheading = std::string("Select System to") + " Modify";
  }
  list.prompt = std::string("Select with ") + cp::kArrowUp + cp::kArrowDown +
                " or type System # - then ENTER";
  list.help = HelpTopic::kBuilderSystems;
  return list;
}

// Ends the builder step after a key press, as there is nothing to choose from.
BuilderStep NoSystemsToModify(ScreenContext& ctx) {
  ClearRows(ctx, 1, 25);
  PrintRow(ctx, ctx.programTitle, 1, 1);
  ShowNotice(ctx, "No systems available to modify - must create new.");
  ctx.Screen().Locate(21, 30);
  HitAnyKey(ctx);
  return BuilderStep::kEnd;
}

}  // namespace

BuilderStep CatalogueScreen(BuilderSession& s, bool copying) {
  ScreenContext& ctx = s.screen.ctx;
  SystemListState state;
  for (;;) {
    ctx.programTitle = "MODIFYING SYSTEM";
    // Repeated on each pass, because RuleModificationScreen is handed the same listing and the
    // list must read from the files again.
    s.listed.FromFiles();
    const SystemListChoice choice =
        ChooseSystem(ctx, CatalogueList(s.files.directory, copying), state);
    // Has to come before RuleModificationScreen, which receives the catalogue through s.files.
    s.files.catalogue = state.catalogue;
    switch (choice.kind) {
      case SystemListChoice::Kind::kFailed:
        Check(choice.failure);
        return BuilderStep::kEnd;
      case SystemListChoice::Kind::kEmpty:
        return NoSystemsToModify(ctx);
      case SystemListChoice::Kind::kLeft:
        // When started with "M", leaving the list ends the step instead of opening the create
        // menu.
        return s.modify ? BuilderStep::kEnd : BuilderStep::kCreateMenu;
      case SystemListChoice::Kind::kChosen:
        break;
    }
    // Any result but kDialogue shows the list again, with the same state.
    if (RuleModificationScreen(s.screen, s.files, s.listed, s.system, choice.system, copying) ==
        BuilderStep::kDialogue) {
      return BuilderStep::kDialogue;
    }
  }
}

}  // namespace vt
