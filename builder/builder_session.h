// Everything the builder program holds while it runs: the screen library's state, where the
// system files are, the mode it was started in, the system in memory and the catalogue.
#pragma once

#include <string>

#include "builder/system_in_memory.h"
#include "screen/screen_context.h"
#include "systems/system_files.h"

namespace vt {

struct BuilderSession {
  explicit BuilderSession(ScreenContext& screenContext) : screen(screenContext) {}

  ScreenContext& screen;
  std::string directory;  // of the system files; "" = the current directory
  bool tour = false;      // started with "D"
  bool modify = false;    // started with "M"

  SystemInMemory system;
  // The system in memory as the rule listing reads it (refreshed before every menu).
  StoredSystem listing;

  Catalogue catalogue;
  bool copying = false;  // the catalogue was reached through "Copy and Modify Existing"

  void SetRuleInProgress(int ruleClass, int ruleNumber, const std::string& classWord) {
    screen.currentRuleClass = ruleClass;
    screen.currentRuleNumber = ruleNumber;
    screen.ruleClassWord = classWord;
  }
  // The listing takes its rules from memory from now on.
  void ListFromMemory() {
    listing = system.ToStored();
    screen.memorySystem = &listing;
    screen.rulesInMemory = true;
  }
  void ListFromFiles() {
    screen.rulesInMemory = false;
    screen.memorySystem = nullptr;
  }
};

}  // namespace vt
