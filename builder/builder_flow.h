// The builder's screens as steps of one loop: each is handed the parts of the session it uses
// and returns the step that follows.
#pragma once

#include <stdexcept>
#include <string>

#include "builder/builder_session.h"
#include "data/status.h"

namespace vt {

enum class BuilderStep {
  kCreateMenu,
  kCatalogue,      // the saved systems, to modify one
  kCopyCatalogue,  // the saved systems, to copy one and modify the copy
  kDialogue,
  kEnd,
};

BuilderStep CreateMenu(BuilderSession& session);
BuilderStep CatalogueScreen(BuilderSession& session, bool copying);
// The rule-modification screen of the chosen system (copied first when copying): kDialogue
// after Ins (the system is then in memory), kCatalogue otherwise.
BuilderStep RuleModificationScreen(BuilderScreen& screen, BuilderFiles& files, ListedRules& listed,
                                   SystemInMemory& system, int systemNumber, bool copying);
BuilderStep RuleDialogueStep(BuilderSession& session);
// Saves the system in memory and ends the program (kDialogue again when the save failed).
BuilderStep SaveSystem(BuilderScreen& screen, BuilderFiles& files, const SystemInMemory& system);
// How the builder begins the message of a save that failed, before the reason.
inline constexpr const char* kSystemNotSaved = "The system could not be saved: ";

// A file operation that failed ends the program with its message.
struct BuilderFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
inline void Check(const Status& status) {
  if (!status.ok()) throw BuilderFailure(status.message());
}

}  // namespace vt
