// What the builder program holds while it runs, as the few parts its screens need: the screen,
// where the system files are with their catalogue, the system in memory, what the rule listing
// (F7) shows, and the mode it was started in. Each screen is handed the parts it uses.
#pragma once

#include <string>

#include "builder/builder_screen.h"
#include "builder/system_in_memory.h"
#include "screen/menu_engine.h"
#include "screen/screen_context.h"
#include "screen/views/rule_listing.h"
#include "systems/system_files.h"

namespace vt {

// The system files: their directory ("" = the current directory) and the catalogue read from
// them.
struct BuilderFiles {
  std::string directory;
  Catalogue catalogue;
};

// What the rule listing (F7 and the rule-modification screen) shows: the system in memory, or
// the listed system of the files.
struct ListedRules {
  bool fromMemory = false;
  StoredSystem memory;  // the system in memory as the listing reads it (refreshed before use)
  int listedSystem = 0;

  // The listing takes its rules from memory from now on.
  void FromMemory(const SystemInMemory& system) {
    memory = system.ToStored();
    fromMemory = true;
  }
  // The listing reads listedSystem of the files from now on.
  void FromFiles() { fromMemory = false; }
  RuleSource Source(const std::string& directory) const {
    return fromMemory ? RuleSource::InMemory(memory)
                      : RuleSource::FromFiles(directory, listedSystem);
  }
};

// The F7 review of the system in memory or of the listed system of the files.
inline void ReviewListedRules(ScreenContext& ctx, ListedRules& listed, const SystemInMemory& system,
                              const std::string& directory) {
  if (listed.fromMemory) listed.FromMemory(system);
  ReviewRules(ctx, listed.Source(directory));
}

struct BuilderSession {
  explicit BuilderSession(ScreenContext& screenContext) : screen{screenContext} {}

  BuilderScreen screen;  // tour: started with "D"
  bool modify = false;   // started with "M"
  MenuProgram menuProgram;
  BuilderFiles files;
  SystemInMemory system;
  ListedRules listed;
};

}  // namespace vt
