#include "startup/startup_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/record_file.h"
#include "data/settings_files.h"
#include "platform/golden_picture.h"
#include "platform/golden_screen.h"
#include "platform/headless_console.h"
#include "screen/views/display_mode.h"
#include "startup/start_picture.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// A run of vtstart on the headless console in a directory of its own.
class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    static int made = 0;
    dir_ = fs::temp_directory_path() /
           ("vt_startup_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~StartupTest() override { fs::remove_all(dir_); }

  std::string File(const char* name) const { return (dir_ / name).string(); }

  // Runs vtstart with a command line on a display; the run ends with the hand-over.
  void Start(const std::string& commandLine, const DisplayCapabilities& display,
             std::vector<std::string> pictures = {VT_PICTURE_DIR}) {
    console_.SetCapabilities(display);
    StartupOptions options;
    options.commandLine = commandLine;
    options.directory = dir_.string();
    options.pictureDirectories = std::move(pictures);
    try {
      status_ = RunStartup(console_, options);
      ended_ = false;
    } catch (const EndProgram& end) {
      ended_ = true;
      EXPECT_EQ(end.status, 0);
    }
  }

  ConfigRecord Config() const {
    ConfigRecord c;
    EXPECT_TRUE(ReadConfig(File(kConfigFile), c));
    return c;
  }

  // Copies the built picture files into the test's directory (for damaging one of them).
  void CopyPictures() {
    for (const char* name : {kLeftPictureFile, kRightPictureFile}) {
      fs::copy_file(fs::path(VT_PICTURE_DIR) / name, dir_ / name,
                    fs::copy_options::overwrite_existing);
    }
  }

  static DisplayCapabilities Sixel640x480() {
    DisplayCapabilities d;
    d.terminal = true, d.columns = 80, d.rows = 30;
    d.sixel = true, d.sixelWidth = 640, d.sixelHeight = 480;
    return d;
  }
  static DisplayCapabilities HalfBlocks() {
    DisplayCapabilities d;
    d.terminal = true, d.columns = 80, d.rows = 25;
    return d;
  }

  fs::path dir_;
  HeadlessConsole console_{"x"};
  Status status_;
  bool ended_ = false;
};

TEST_F(StartupTest, NewRecordOnAColourDisplayGetsTheMonochromeVariant) {
  Start("", Sixel640x480());
  ASSERT_TRUE(ended_) << status_.message();
  EXPECT_EQ(console_.ProgramsReplacedBy(), std::vector<std::string>{"vtmenu"});
  EXPECT_EQ(fs::file_size(File(kConfigFile)), ConfigRecord::kSize);
  const ConfigRecord c = Config();
  EXPECT_EQ(c.graphicsMode, 11);
  EXPECT_EQ(c.colourDisplay, 0);
  EXPECT_EQ(c.textRows, 30);
  EXPECT_EQ(c.maxY, 479);
  ConfigRecord expected = DefaultConfig();
  ApplyGraphicsMode(expected, 11);
  EXPECT_EQ(c, expected);  // monochrome colours, blank reserved text, tourOffered 0
}

TEST_F(StartupTest, ExistingColoursAreKeptAndChooseTheColourMode) {
  ConfigRecord colour = DefaultConfig();
  ApplyColourTable(colour);
  colour.tourOffered = 1;
  colour.reserved.bytes = {0xAB, 0xCD};
  ASSERT_TRUE(WriteConfig(File(kConfigFile), colour));
  Start("", Sixel640x480());
  const ConfigRecord c = Config();
  EXPECT_EQ(c.graphicsMode, 12);
  EXPECT_EQ(c.colourCount, 16);
  EXPECT_EQ(c.colourDisplay, 1);
  EXPECT_EQ(c.textRows, 30);
  EXPECT_EQ(c.textFg, 14);
  EXPECT_EQ(c.tourOffered, 1);
  EXPECT_EQ(c.reserved.bytes, colour.reserved.bytes);
}

TEST_F(StartupTest, ModeFromTheCommandLine) {
  struct Case {
    const char* line;
    int mode, columns, maxX;
  };
  // "7" is not a mode as text, so the display (half blocks) is asked: mode 9, monochrome 10.
  const Case cases[] = {{"07", 7, 40, 319}, {"05", 0, 80, 0}, {"7", 10, 80, 639}, {"0A", 0, 80, 0}};
  for (const Case& c : cases) {
    fs::remove(File(kConfigFile));
    Start(c.line, HalfBlocks());
    const ConfigRecord config = Config();
    EXPECT_EQ(config.graphicsMode, c.mode) << c.line;
    EXPECT_EQ(config.textColumns, c.columns) << c.line;
    EXPECT_EQ(config.maxX, c.maxX) << c.line;
  }
}

TEST_F(StartupTest, DamagedRecordIsReplacedAndLongerFileKeepsItsTail) {
  { std::ofstream(File(kConfigFile), std::ios::binary) << "short"; }
  Start("09", HalfBlocks());
  ConfigRecord expected = DefaultConfig();
  ApplyGraphicsMode(expected, 10);
  EXPECT_EQ(Config(), expected);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(File(kConfigFile), bytes));
  bytes.push_back(0x5A);
  ASSERT_TRUE(WriteFileAtomically(File(kConfigFile), bytes));
  Start("12", HalfBlocks());
  ASSERT_TRUE(ReadFileBytes(File(kConfigFile), bytes));
  ASSERT_EQ(bytes.size(), ConfigRecord::kSize + 1);
  EXPECT_EQ(bytes.back(), 0x5A);
  EXPECT_EQ(Config().graphicsMode, 11);
}

TEST_F(StartupTest, PictureDrawnFromBothHalves) {
  Start("", HalfBlocks());
  ASSERT_TRUE(ended_);
  const Framebuffer& fb = console_.Pixels();
  ASSERT_EQ(fb.Mode(), 9);
  EXPECT_EQ(console_.Screen().RowText(24).substr(28, 22), "Press any key to begin");
  EXPECT_EQ(CheckGoldenPicture(fb, VT_STARTUP_GOLDEN_DIR "/start_picture.png"), "");
}

TEST_F(StartupTest, TextTitleWhenAHalfIsMissingOrDamaged) {
  CopyPictures();
  fs::remove(File(kRightPictureFile));
  // The test's directory comes first and holds only one half: the built pair is not used.
  Start("", HalfBlocks(), {dir_.string(), VT_PICTURE_DIR});
  EXPECT_EQ(console_.Pixels().Mode(), 0);
  EXPECT_EQ(CheckGoldenFile(console_.Screen(), VT_STARTUP_GOLDEN_DIR "/text_title.txt"), "");

  CopyPictures();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(File(kLeftPictureFile), bytes));
  bytes[bytes.size() / 2] ^= 0x10;
  ASSERT_TRUE(WriteFileAtomically(File(kLeftPictureFile), bytes));
  console_.AddKeys("x");
  Start("", HalfBlocks(), {dir_.string()});
  EXPECT_EQ(console_.Pixels().Mode(), 0);
  EXPECT_EQ(console_.Screen().RowText(22).find("Press any key to begin"), 28u);
}

TEST_F(StartupTest, DisplayWithoutGraphicsIsToldAndGetsTheTextTitle) {
  DisplayCapabilities none = HalfBlocks();
  none.graphics = false;
  console_.AddKeys("y");
  ConfigRecord forty = DefaultConfig();
  forty.textColumns = 40;
  ASSERT_TRUE(WriteConfig(File(kConfigFile), forty));
  fs::create_directories(dir_ / "screens");
  console_.DumpScreensAtWaitKeyTo((dir_ / "screens").string());
  Start("", none);
  // The message and the pause of a 40-column record, before anything else is drawn.
  std::ifstream first(dir_ / "screens" / "0001.txt");
  std::string row1, row2;
  std::getline(first, row1);
  std::getline(first, row2);
  EXPECT_EQ(row1.substr(0, 54), "Graphics adapter not found. May not be able to Graph. ");
  EXPECT_EQ(row2.substr(0, 12), "Hit any key ");
  EXPECT_EQ(Config().graphicsMode, 0);
  EXPECT_EQ(Config().textColumns, 80);
  EXPECT_EQ(console_.Pixels().Mode(), 0);
  EXPECT_EQ(console_.Screen().RowText(22).find("Press any key to begin"), 28u);
  EXPECT_EQ(console_.ProgramsReplacedBy(), std::vector<std::string>{"vtmenu"});
}

TEST_F(StartupTest, TerminalTooSmallIsLookedAtOnlyOnceEnlarged) {
  // The usual 80 x 24 window shows none of the modes; the user enlarges it to 80 x 25 (here
  // after a few polls of the keyboard, while the request to enlarge it shows), which shows mode 9
  // as half blocks. The mode found is that of the enlarged terminal, with no word of a missing
  // graphics adapter.
  DisplayCapabilities small = HalfBlocks();
  small.rows = 24;
  long polls = 0;
  console_.OnPollKey([&](long poll) {
    polls = poll;
    if (poll == 3) console_.SetCapabilities(HalfBlocks());
  });
  Start("", small);
  EXPECT_GE(polls, 3);
  EXPECT_EQ(Config().graphicsMode, 10);    // mode 9 in the monochrome colours of a new record
  EXPECT_EQ(console_.Pixels().Mode(), 9);  // the picture shown
  EXPECT_EQ(console_.ProgramsReplacedBy(), std::vector<std::string>{"vtmenu"});
}

// The other programs, in a folder vtstart never prepared, make the same record vtstart would
// make on the same display (so their charts are drawn), and leave an existing record alone.
TEST_F(StartupTest, OtherProgramsPrepareAMissingConfigurationAsStartUpDoes) {
  for (const DisplayCapabilities& display : {Sixel640x480(), HalfBlocks()}) {
    fs::remove(File(kConfigFile));
    Start("", display);
    std::vector<uint8_t> byStartUp;
    ASSERT_TRUE(ReadFileBytes(File(kConfigFile), byStartUp));
    for (bool empty : {false, true}) {
      fs::remove(File(kConfigFile));
      if (empty) std::ofstream(File(kConfigFile)).close();
      ConfigRecord config;
      ASSERT_TRUE(ReadOrPrepareConfig(File(kConfigFile), display, config));
      std::vector<uint8_t> prepared;
      ASSERT_TRUE(ReadFileBytes(File(kConfigFile), prepared));
      EXPECT_EQ(prepared, byStartUp) << "rows " << display.rows << (empty ? ", empty file" : "");
      EXPECT_NE(config.graphicsMode, 0);
    }
  }
  ConfigRecord mine = DefaultConfig();
  ApplyGraphicsMode(mine, 3);
  ASSERT_TRUE(WriteConfig(File(kConfigFile), mine));
  ConfigRecord read;
  ASSERT_TRUE(ReadOrPrepareConfig(File(kConfigFile), Sixel640x480(), read));
  EXPECT_EQ(read.graphicsMode, 3);
}

TEST(NoChartReason, SaysWhyTheConfiguredModeCannotBeShown) {
  DisplayCapabilities display;
  display.columns = 80, display.rows = 25;
  EXPECT_EQ(NoChartReason(display, 9), "");
  EXPECT_EQ(NoChartReason(display, 12),
            "The chart needs a window of 80 x 30 characters; this one is 80 x 25.");
  EXPECT_EQ(NoChartReason(display, 0), "Graphics adapter not found. May not be able to Graph.");
  display.graphics = false;  // VANTREL_GRAPHICS=none
  EXPECT_EQ(NoChartReason(display, 9), "Graphics adapter not found. May not be able to Graph.");
}

}  // namespace
}  // namespace vt
