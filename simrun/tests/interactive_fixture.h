// A directory for the interactive back-tester's tests: a synthetic market, two stored systems,
// the settings, and the program run on a scripted headless console (or the batch program run as
// a process beside it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/tests/fixture_database.h"
#include "platform/headless_console.h"
#include "simrun/interactive/interactive_program.h"
#include "systems/system_files.h"

namespace vt {

// The screens a headless console dumped at its key waits (DumpScreensAtWaitKeyTo), in order; the
// directory is removed.
std::vector<std::string> TakeDumpedScreens(const std::string& directory);
// The first of the screens that shows the text, or "".
std::string FirstScreenWith(const std::vector<std::string>& screens, const std::string& text);

// A short system that trades often: BUY when the price is up 2% on 4 weeks back, SELL after 3
// weeks (system 2 of the fixture).
StoredSystem QuickSystem();

// 20 stocks in 4 groups over 120 weeks from January 1986 (the synthetic market of the engine's
// tests), unless a test passes its own.
FixtureDatabase InteractiveMarket();

class InteractiveFixture {
 public:
  explicit InteractiveFixture(const FixtureDatabase& market = InteractiveMarket());

  // vtcnfg.ini for a graphics mode (0: none) with the colour table of a colour mode.
  void WriteConfig(int graphicsMode);

  struct Run {
    Status status;                 // what the program returned
    int endStatus = -1;            // EndProgram's status when it ended that way, else -1
    std::vector<SetupStep> steps;  // every state entered, in order
    std::unique_ptr<HeadlessConsole> console;
    // The screen (as golden text) at every key wait, in order.
    std::vector<std::string> screens;
    int Count(SetupStep step) const;
    // The first screen at a key wait that shows the text, or "" when none does.
    std::string ScreenWith(const std::string& text) const;
  };
  // The interactive program on a headless console playing keys.
  // The interactive program on a headless console playing keys (its clock set to `time`
  // seconds after midnight).
  Run Interactive(const std::string& keys, bool tour = false, double time = 12 * 3600.0);
  // The batch simrun as a process in the directory; its exit status.
  int Batch(const std::string& arguments);

  // The results files, byte for byte ("" for a missing one), joined with " | ".
  std::string Results() const;
  bool Exists(const std::string& name) const;
  std::vector<uint8_t> Bytes(const std::string& name) const;
  const std::string& Path() const { return dir_.Path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  TemporaryDirectory dir_;
  int runs_ = 0;
};

}  // namespace vt
