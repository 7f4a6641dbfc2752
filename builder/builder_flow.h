// The builder's screens as steps of one loop: each returns the step that follows.
#pragma once

#include <stdexcept>
#include <string>

#include "data/status.h"

namespace vt {

struct BuilderSession;

enum class BuilderStep { kCreateMenu, kCatalogue, kDialogue, kEnd };

BuilderStep CreateMenu(BuilderSession& session);
BuilderStep CatalogueScreen(BuilderSession& session);
// The rule-modification screen of the chosen system: kDialogue after Ins (the system is then
// in memory), kCatalogue otherwise.
BuilderStep RuleModificationScreen(BuilderSession& session, int systemNumber);
BuilderStep RuleDialogueStep(BuilderSession& session);
// Saves the system in memory and ends the program.
BuilderStep SaveSystem(BuilderSession& session);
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
