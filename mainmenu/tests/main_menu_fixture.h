// Runs of the main menu on the headless console in a directory of their own: the settings made
// for a second start (the bar opens on SYSTEM / Create) in the colour table, the delivered texts
// beside it, and every screen at a key wait kept for the test to look through.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/settings_files.h"
#include "data/tests/fixture_database.h"
#include "mainmenu/main_menu.h"
#include "platform/golden_screen.h"
#include "platform/headless_console.h"
#include "screen/views/screen_config.h"

namespace vt::testing {

// What the screens read of a new configuration in the colour table.
inline ScreenConfig ColourTableScreens() {
  ConfigRecord config = DefaultConfig();
  ApplyColourTable(config);
  return ScreenConfigOf(config);
}

class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() {
    ConfigRecord config = DefaultConfig();
    ApplyColourTable(config);
    ApplyGraphicsMode(config, 9);
    config.tourOffered = 1;
    EXPECT_TRUE(WriteConfig(File(kConfigFile), config));
  }

  std::string File(const std::string& name) const { return dir_.File(name); }
  void WriteText(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  std::string ReadText(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // A file of n bytes (a system file of n / 68 systems, a results file).
  void WriteSized(const std::string& name, std::size_t n) const {
    WriteBytes(File(name), std::vector<uint8_t>(n, 0));
  }
  void WriteDatabase(int stocks = 4, int weeks = 60, int groups = 2) {
    database_ = MakeFixtureDatabase(stocks, weeks, groups);
    ASSERT_TRUE(WriteFixtureDatabase(dir_.Path(), database_));
  }

  // Runs the main menu on a key script until it ends: true when it ended by itself (EXIT or
  // a printer change), false when the keys ran out.
  bool Run(const std::string& keys) {
    console_ = std::make_unique<HeadlessConsole>(keys);
    console_->SetChildFails(childrenFail_);
    KeepScreensAtWaitKey();
    MainMenuOptions options;
    options.directory = dir_.Path();
    options.textDirectories = {VT_MAINMENU_TEXTS_DIR};
    try {
      status_ = RunMainMenu(*console_, options);
      EXPECT_TRUE(status_.ok()) << status_.message();
      return true;
    } catch (const EndProgram& end) {
      EXPECT_EQ(end.status, HeadlessConsole::kRanOutOfKeysStatus);
      return false;
    }
  }

  HeadlessConsole& Console() { return *console_; }
  const TextScreen& Screen() { return console_->Screen(); }
  std::string Row(int r) { return console_->Screen().RowText(r); }
  std::vector<std::string> ProgramsRun() { return console_->ProgramsRun(); }

  // Keeps the screen at every key wait of console_ (as golden text), and at the first few
  // after the keys have run out (each answered by Esc).
  void KeepScreensAtWaitKey() {
    screens_.clear();
    console_->OnWaitKey([this](int) {
      if (console_->KeysPastEnd() < 4) screens_.push_back(console_->GoldenScreen());
    });
  }
  // The screens at every key wait, in order.
  const std::vector<std::string>& Screens() const { return screens_; }
  // The first screen at a key wait that shows the text ("" when none did).
  std::string ScreenWith(const std::string& text) const {
    for (const std::string& screen : Screens())
      if (screen.find(text) != std::string::npos) return screen;
    return "";
  }
  // Row r of a screen in golden text.
  static std::string RowOf(const std::string& screen, int r) {
    std::istringstream rows(screen);
    std::string row;
    for (int i = 1; i <= r; ++i) std::getline(rows, row);
    return row;
  }
  // Whether some screen at a key wait showed the text.
  bool Saw(const std::string& text) const {
    for (const std::string& screen : Screens())
      if (screen.find(text) != std::string::npos) return true;
    return false;
  }
  // The item of the pulled-down menu drawn in the highlight colours (0 for none).
  int HighlightedItem(int menuColumn) {
    for (int item = 1; item <= 5; ++item) {
      if (console_->Screen().At(2 + item, menuColumn).attr == MakeAttribute(14, 6)) return item;
    }
    return 0;
  }
  int HighlightedMenu() {
    for (int m = 1; m <= 5; ++m) {
      if (console_->Screen().At(2, 12 * m - 7).attr == MakeAttribute(11, 6)) return m;
    }
    return 0;
  }

  TemporaryDirectory dir_;
  FixtureDatabase database_;
  std::unique_ptr<HeadlessConsole> console_;
  bool childrenFail_ = false;  // the child programs Run starts end with a status other than 0
  std::vector<std::string> screens_;
  Status status_;
};

// Keys that move the highlight from SYSTEM / Create to an entry of the bar.
inline std::string KeysTo(int menu, int item) {
  std::string keys;
  for (int m = 3; m < menu; ++m) keys += "{Right}";
  for (int m = 3; m > menu; --m) keys += "{Left}";
  for (int i = 1; i < item; ++i) keys += "{Down}";
  return keys + "{Enter}";
}

}  // namespace vt::testing
