#include <gtest/gtest.h>

#include <cstdlib>

#include "mainmenu/display_setup.h"
#include "mainmenu/startup_batch.h"
#include "mainmenu/tests/main_menu_fixture.h"
#include "platform/printer_setting.h"

namespace vt::testing {
namespace {

const std::string kChangePrinter = KeysTo(1, 3);
const std::string kBatch = "@echo off\nPS\nvtstart %1\ncd \\vant\nrem fifth\nrem sixth\n";

// A printer of the list rewrites the second line of vant.bat (its first four lines kept) and
// asks where printing goes; the choice is saved in vtprint.ini for every program, and the main
// menu goes on: nothing needs a new start. "None" asks nothing more.
TEST_F(MainMenuTest, PrinterChoiceRewritesTheSecondLineAndSavesWherePrintingGoes) {
  struct Case {
    const char* keys;
    const char* line2;
    const char* setting;  // vtprint.ini afterwards ("" = none)
    const char* said;
  };
  for (const Case& c : {
           Case{"32x", "PS H", "output = utf8\n", "Printing goes to lpt1.prn as UTF-8 text."},
           Case{"13x", "PS I", "output = pdf\n", "Printing goes to lpt1.pdf (PDF pages)."},
           Case{"4{Esc}x", "PS", "",
                "Printing goes to lpt1.prn as code page 437 text."},  // Esc keeps it
           Case{"7", "rem", "", ""},
       }) {
    SCOPED_TRACE(c.keys);
    std::filesystem::remove(File(kPrinterSettingFile));
    WriteText(kStartupBatchFile, kBatch);
    EXPECT_FALSE(Run(kChangePrinter + c.keys));
    EXPECT_EQ(ReadText(kStartupBatchFile),
              std::string("@echo off\n") + c.line2 + "\nvtstart %1\ncd \\vant\n");
    EXPECT_FALSE(std::filesystem::exists(File(kStartupBatchTemporary)));
    const std::string setting =
        std::filesystem::exists(File(kPrinterSettingFile)) ? ReadText(kPrinterSettingFile) : "";
    EXPECT_EQ(setting.empty() ? "" : setting.substr(setting.find('\n') + 1), c.setting);
    if (*c.said) {
      EXPECT_TRUE(Saw(c.said));
    }
    EXPECT_FALSE(Saw("Please restart Vantrel"));
    EXPECT_EQ(Saw("Print to:"), std::string(c.line2) != "rem");
  }
  // Where no lp is found (PATH holds none), the system printer is not offered.
  const char* path = std::getenv("PATH");
  const std::string oldPath = path ? path : "";
  ::setenv("PATH", dir_.Path().c_str(), 1);
  Run(kChangePrinter + "3{Esc}x");
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(CheckGoldenText(ScreenWith("Print to:"), VT_MAINMENU_GOLDEN_DIR "/print_to.txt"), "");
}

TEST_F(MainMenuTest, InvalidPrinterChoiceChimesAndAsksAgain) {
  for (const char* key : {"9", "a", "{F1}"}) {
    SCOPED_TRACE(key);
    WriteText(kStartupBatchFile, kBatch);
    // The final 8 answers the question that is asked again after the bad key.
    Run(kChangePrinter + key + "8");
    const std::string asked = ScreenWith("Invalid choice - please try again      ");
    EXPECT_NE(asked.find("8) Cancel - Return to Main Menu"), std::string::npos);
    // Exactly one tune: the bad key chimes and the 8 does not.
    EXPECT_EQ(Console().TunesPlayed(), std::vector<std::string>{"O4 L32 F L24 C"});
    EXPECT_EQ(ReadText(kStartupBatchFile), kBatch);  // 8 cancels: nothing changed
  }
  EXPECT_EQ(CheckGoldenText(ScreenWith("Invalid choice"), VT_MAINMENU_GOLDEN_DIR "/printer.txt"),
            "");
}

TEST_F(MainMenuTest, PrinterChangeThatCannotBeWrittenLeavesVantBatWhole) {
  WriteText(kStartupBatchFile, kBatch);
  // vant.new cannot be created (a directory of that name is in the way).
  std::filesystem::create_directory(File(kStartupBatchTemporary));
  // Choice 3 ends the menu when the file is written. Here nothing was changed, so there is nothing
  // to restart for and the menu must go on.
  EXPECT_FALSE(Run(kChangePrinter + "3x"));
  EXPECT_EQ(ReadText(kStartupBatchFile), kBatch);
  EXPECT_TRUE(Saw("vant.bat was not changed"));
  EXPECT_FALSE(Saw("Please restart Vantrel"));
}

TEST_F(MainMenuTest, MissingVantBatIsMadeWithTheChosenPrinter) {
  EXPECT_FALSE(Run(kChangePrinter + "7"));
  EXPECT_EQ(ReadText(kStartupBatchFile), "@echo off\nrem\nvtstart %1\ncls\n");
  // Read in binary, so that the line ends are compared byte for byte too. Choice 7 is used above
  // because its "rem" is also the second line of the delivered file.
  std::ifstream delivered(VT_MAINMENU_TEXTS_DIR "/vant.bat", std::ios::binary);
  std::ostringstream text;
  text << delivered.rdbuf();
  EXPECT_EQ(text.str(), ReadText(kStartupBatchFile));  // the delivered file is the default
}

TEST(DisplayType, ColourAndMonochromeStepTheModes) {
  struct Case {
    int mode;
    DisplayType type;
    int stored;
  };
  // Modes 12 and 11 are a colour and monochrome pair, as are 9 and 10, and 8 also becomes 10.
  // Modes 4 and 0 stay as they are, yet the text colour still follows the chosen type: mode 4 with
  // monochrome keeps 4 and gets text colour 7.
  const Case cases[] = {
      {12, DisplayType::kMonochrome, 11}, {11, DisplayType::kColour, 12},
      {9, DisplayType::kMonochrome, 10},  {8, DisplayType::kMonochrome, 10},
      {10, DisplayType::kColour, 9},      {4, DisplayType::kMonochrome, 4},
      {0, DisplayType::kColour, 0},
  };
  for (const Case& c : cases) {
    ConfigRecord config = DefaultConfig();
    ApplyGraphicsMode(config, c.mode);
    ApplyDisplayType(config, c.type);
    EXPECT_EQ(config.graphicsMode, c.stored) << c.mode;
    EXPECT_EQ(config.textFg, c.type == DisplayType::kColour ? 14 : 7) << c.mode;
  }
}

TEST_F(MainMenuTest, ChangeDisplayBothWays) {
  ConfigRecord config = DefaultConfig();
  ApplyColourTable(config);
  ApplyGraphicsMode(config, 12);
  // The display change has no part in this field. Comparing whole records below shows that it
  // survives the rewrite.
  config.tourOffered = 1;
  ASSERT_TRUE(WriteConfig(File(kConfigFile), config));
  Run(KeysTo(1, 4) + "x2");  // x is not a choice: the question is asked again
  EXPECT_NE(ScreenWith("CHANGE DISPLAY TYPE").find("        2) Monochrome"), std::string::npos);
  ConfigRecord mono;
  ASSERT_TRUE(ReadConfig(File(kConfigFile), mono));
  // The expected record is put together from the colour table and the mode separately, mode 12
  // having stepped to 11.
  ConfigRecord expected = config;
  ApplyMonochromeTable(expected);
  ApplyGraphicsMode(expected, 11);
  EXPECT_EQ(mono, expected);
  // The main menu goes on in the new colours.
  EXPECT_EQ(Screen().At(2, 5).attr, MakeAttribute(0, 7));

  // Starts from the monochrome file that the first run stored. Going back to colour must restore
  // every field, with mode 11 stepping up to 12 again.
  Run(KeysTo(1, 4) + "1");
  ConfigRecord colour;
  ASSERT_TRUE(ReadConfig(File(kConfigFile), colour));
  EXPECT_EQ(colour, config);
}

TEST_F(MainMenuTest, InformationInTheHelpWindowFromRowSix) {
  Run(KeysTo(1, 2));
  EXPECT_EQ(CheckGoldenText(ScreenWith("VANTREL - design trading systems"),
                            VT_MAINMENU_GOLDEN_DIR "/help_info.txt"),
            "");
}

// The form itself is printed (without the file's comment line and its ":0" line), from a text
// directory whose path holds a blank, and the notice says where the print went.
TEST_F(MainMenuTest, OrderFormToThePrinterAndOnTheScreen) {
  const std::filesystem::path texts = std::filesystem::path(dir_.Path()) / "Vantrel texts";
  std::filesystem::create_directories(texts);
  {
    std::ofstream form(texts / "order.frm", std::ios::binary);
    form << "Order form (a comment line)\r\n:0\r\n  ORDER FORM\r\n\r\n Name ____\r\n:1\r\nnot "
            "this\r\n";
  }
  console_ = std::make_unique<HeadlessConsole>(KeysTo(5, 2));
  KeepScreensAtWaitKey();
  const MainMenuOptions options{.directory = dir_.Path(), .textDirectories = {texts.string()}};
  EXPECT_THROW(RunMainMenu(*console_, options), EndProgram);
  EXPECT_EQ(Console().PrinterOutput(), "  ORDER FORM\r\n\r\n Name ____\r\n\f");
  EXPECT_EQ(Console().PrintJobsEnded(), 1);
  EXPECT_TRUE(Saw("The order form was printed to LPT1:"));

  Run(KeysTo(5, 1));
  EXPECT_TRUE(Saw("ORDER FORM FOR MARKET DATA"));
  EXPECT_EQ(HighlightedMenu(), 5);
  EXPECT_EQ(HighlightedItem(53), 2);  // then Print Order Form is highlighted

  // A working directory's own order form comes first; one without section 0 has no text.
  WriteText("order.frm", "no sections here\n");
  Run(KeysTo(5, 1));
  EXPECT_TRUE(Saw("Sorry - No Help available yet."));
  Run(KeysTo(5, 2));
  EXPECT_TRUE(Saw("The order form was not printed: order.frm holds no form (no section :0)"));
  EXPECT_EQ(Console().PrinterOutput(), "");
}

TEST_F(MainMenuTest, OrderFormThatIsMissingOrAPrinterNotReadyIsSaid) {
  // With true the text directory is the working directory, which has no order form, so the file is
  // missing although the printer is ready. With false the form is found and only the printer
  // fails. Exactly one of the two messages may appear each time.
  for (const bool printerReady : {true, false}) {
    console_ = std::make_unique<HeadlessConsole>(KeysTo(5, 2));
    // The printer's state has to be set before the menu starts, so the console is built here and
    // not by Run.
    console_->SetPrinterReady(printerReady);
    KeepScreensAtWaitKey();
    // With no order form anywhere, the printer is not to blame.
    const MainMenuOptions options{
        .directory = dir_.Path(),
        .textDirectories = {printerReady ? dir_.Path() : VT_MAINMENU_TEXTS_DIR}};
    EXPECT_THROW(RunMainMenu(*console_, options), EndProgram);
    EXPECT_EQ(Saw("The order form was not printed: order.frm was not found"), printerReady);
    EXPECT_EQ(Saw("The order form was not printed: the printer is not ready"), !printerReady);
  }
}

}  // namespace
}  // namespace vt::testing
