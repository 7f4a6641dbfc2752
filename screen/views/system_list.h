// The list of the saved trading systems, ten to a page, from which the builder chooses a system
// to copy or modify and the back-tester one to test: arrows and page keys move the highlight, a
// typed number of up to two digits and Enter choose, F2 retitles the highlighted system, Del
// deletes it (after "Are You Sure?"), F7 reviews its rules, F1 shows the list's help. The
// changes are written to the system files at once.
//
//   SystemList list{.directory = "", .heading = "SELECT SYSTEM TO TEST", ...};
//   SystemListState state;
//   const SystemListChoice choice = ChooseSystem(ctx, list, state);
#pragma once

#include <string>

#include "data/status.h"
#include "screen/help_viewer.h"
#include "screen/menu.h"
#include "screen/screen_context.h"
#include "systems/system_files.h"

namespace vt {

inline constexpr int kSystemsPerPage = 10;

enum class SystemListAction {
  kHelp,     // the list's help topic, then the list is drawn again
  kRetitle,  // a new title for the highlighted system, typed on row 23
  kReview,   // the rule review of the highlighted system, then the list is drawn again
  kDelete,   // "Are You Sure?"; on Y the highlighted system is deleted from both files
  kLeave,    // ChooseSystem returns kLeft
};

struct SystemListKey {
  int code = 0;
  std::string label;  // shown in the key line on row 25; "" = not shown
  SystemListAction action = SystemListAction::kLeave;
};

// F1=Help │ F2=Change Title │ F7=Rules │ Del=Delete System │ F10=Main Menu, and Esc leaving too.
std::vector<SystemListKey> StandardSystemListKeys();

struct SystemList {
  std::string directory;    // of the system files; "" = the current directory
  std::string heading;      // row 3, centred
  std::string subheading;   // row 6
  int subheadingAlign = 1;  // 0 left, 1 centred
  std::string prompt;       // row 24, left
  std::vector<SystemListKey> keys = StandardSystemListKeys();
  std::string keySeparator = kKeySeparator;
  HelpTopic help = HelpTopic::kBuilderSystems;
};

// The page and the highlighted row, kept by the caller so that the list comes back where it was
// left, and the catalogue as the list scanned it last.
struct SystemListState {
  int page = 1;
  int row = 1;
  Catalogue catalogue;
};

struct SystemListChoice {
  enum class Kind {
    kChosen,  // system `system` (Enter)
    kLeft,    // a kLeave key
    kEmpty,   // the files hold no system (nothing is drawn)
    kFailed,  // the system files could not be read or changed: failure says why
  };
  Kind kind = Kind::kLeft;
  int system = 0;
  Status failure = Status::Ok();
};

// Scans the catalogue of list.directory, draws the list (below the screen title of row 1) and
// reads keys until a system is chosen or the list is left.
SystemListChoice ChooseSystem(ScreenContext& ctx, const SystemList& list, SystemListState& state);

// Scans the catalogue and draws the list as ChooseSystem shows it, without reading a key (the
// back-tester's quick tour shows the list, then takes system 1 itself). kEmpty and kFailed as
// for ChooseSystem (nothing drawn); otherwise kChosen with the highlighted system.
SystemListChoice ShowSystemList(ScreenContext& ctx, const SystemList& list, SystemListState& state);

}  // namespace vt
