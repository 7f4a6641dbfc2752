// Everything the builder program holds while it runs: the screen, its menus and how the menu
// engine is to treat them, where the system files are, the mode it was started in, the rule
// being built, the system in memory and the catalogue.
#pragma once

#include <string>

#include "builder/menu_definitions.h"
#include "builder/system_in_memory.h"
#include "screen/menu_engine.h"
#include "screen/screen_context.h"
#include "screen/views/rule_listing.h"
#include "systems/system_files.h"

namespace vt {

// The rule the dialogue is building: its class (1 .. 4, 0 = none), its number within the
// class and the class word, shown above the menus as "BUY RULE # 1".
struct RuleInProgress {
  int ruleClass = 0;
  int ruleNumber = 0;
  std::string classWord;
};

struct BuilderSession {
  explicit BuilderSession(ScreenContext& screenContext) : screen(screenContext) {}

  ScreenContext& screen;
  std::string directory;  // of the system files; "" = the current directory
  bool tour = false;      // started with "D"
  bool modify = false;    // started with "M"

  BuilderMenus menus = MakeBuilderMenus();
  MenuProgram menuProgram;
  int currentMenu = kCreateMenu;  // the menu shown by BeginMenu
  int highlightedItem = 1;
  RuleInProgress rule;

  SystemInMemory system;
  // The rule listing (F7 and the rule-modification screen) shows the system in memory or the
  // listed system of the files.
  bool listFromMemory = false;
  StoredSystem listing;  // the system in memory as the listing reads it (refreshed before menus)
  int listedSystem = 0;

  Catalogue catalogue;
  bool copying = false;  // the catalogue was reached through "Copy and Modify Existing"

  void SetRuleInProgress(int ruleClass, int ruleNumber, const std::string& classWord) {
    rule = {ruleClass, ruleNumber, classWord};
  }
  // The listing takes its rules from memory from now on.
  void ListFromMemory() {
    listing = system.ToStored();
    listFromMemory = true;
  }
  // The listing reads listedSystem of the files from now on.
  void ListFromFiles() { listFromMemory = false; }
  RuleSource Listing() const {
    return listFromMemory ? RuleSource::InMemory(listing)
                          : RuleSource::FromFiles(directory, listedSystem);
  }
};

}  // namespace vt
