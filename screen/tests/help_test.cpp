// The help viewer over a help file and its built-in topics.
#include <unistd.h>

#include "screen/help_viewer.h"
#include "screen/tests/screen_fixture.h"
#include "screen/zones.h"

namespace vt {
namespace {

using testing::ScreenTest;

class ScreenHelp : public ScreenTest {
 protected:
  void SetUp() override {
    helpFile_ = dir_.File("prog.hlp");
    std::string file = ":0\r\nMain help\r\n:5 Title of five\r\nFive's text\r\n:1\r\nNot 12\r\n";
    file += ":12\nTwelve line 1\nTwelve line 2\n:20\n";
    for (int i = 1; i <= 12; ++i) file += "Long line " + std::to_string(i) + "\n";
    file += ":21\n";  // a header on the very last line
    testing::WriteTextFile(helpFile_, file);
  }
  testing::TemporaryDirectory dir_;
  std::string helpFile_;
};

TEST_F(ScreenHelp, SectionsByMenuNumber) {
  struct Case {
    int menu;
    const char* firstLine;  // row 16
    const char* secondLine;
  };
  const Case cases[] = {
      {12, "Twelve line 1", "Twelve line 2"},  // characters 2 and 3 hold "12"
      {5, "Five's text", ""},                  // ":5 Title" matches "5 "
      {0, "Main help", ""},                    // CR LF line ends
      {1, "Not 12", ""},
      {7, "Sorry - No Help available yet.", ""},
      {21, "Sorry - No Help available yet.", ""},  // header on the last line: not found
  };
  RecordScreens();
  for (const Case& c : cases) {
    Keys("x");
    ShowHelpSection(ctx_, helpFile_, c.menu);
    EXPECT_TRUE(Seen(c.firstLine)) << c.menu;
    EXPECT_EQ(console_.KeysLeft(), 0u);
  }
  // The window in the title colours, with the HELP line on row 15, and cleared afterwards.
  EXPECT_EQ(Trimmed(15), "");
  EXPECT_EQ(At(15, 1).attr, Attr(ctx_.config.frameFg, ctx_.config.frameBg));
  EXPECT_EQ(At(24, 1).attr, Attr(ctx_.config.textFg, ctx_.config.textBg));
}

TEST_F(ScreenHelp, WindowLayout) {
  Keys("{Esc}");
  RecordScreens();
  ShowHelpSection(ctx_, helpFile_, 12);
  std::string line = "";
  for (int i = 0; i < 37; ++i) line += "─";
  EXPECT_TRUE(Seen(line + " HELP " + line));
  EXPECT_TRUE(Seen("Twelve line 2"));
  EXPECT_TRUE(Seen("Any Key to continue"));
}

TEST_F(ScreenHelp, LongSectionPausesAndEscSkipsTheLastWait) {
  RecordScreens();
  Keys("{Esc}x");
  ShowHelpSection(ctx_, helpFile_, 20);
  EXPECT_TRUE(Seen("Any Key for More Help - Esc to exit Help"));
  EXPECT_TRUE(Seen("Long line 9"));
  EXPECT_FALSE(Seen("Long line 10"));  // rows 16 .. 24 hold nine lines
  EXPECT_FALSE(Seen("Any Key to continue"));
  EXPECT_EQ(console_.KeysLeft(), 1u);  // the final wait was skipped
  EXPECT_EQ(GoldenAtWait(1, "help_more"), "");
}

TEST_F(ScreenHelp, LongSectionContinuesOnAKey) {
  RecordScreens();
  Keys("xy");
  ShowHelpSection(ctx_, helpFile_, 20);
  EXPECT_TRUE(Seen("Long line 12"));
  EXPECT_TRUE(Seen("Any Key to continue"));
  EXPECT_EQ(console_.KeysLeft(), 0u);
  EXPECT_EQ(GoldenAtWait(2, "help_last_page"), "");
}

TEST_F(ScreenHelp, BuiltInTopicsAndTheMainMenuWindow) {
  RecordScreens();
  Keys("x");
  ShowHelp(ctx_, HelpTopic::kRandomStocks);
  EXPECT_TRUE(Seen("time Standard is chosen and 5 stocks are specifed, the SAME 5 stocks"));
  Keys("x");
  ClearRows(ctx_, 1, 25);
  ShowHelpSection(ctx_, helpFile_, 0, kMainMenuHelpTopRow);
  EXPECT_EQ(GoldenAtWait(2, "help_main_menu"), "");
  // In the main menu the window starts on row 6; the HELP line is cleared again afterwards.
  EXPECT_EQ(At(6, 1).attr, Attr(ctx_.config.frameFg, ctx_.config.frameBg));
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadHelpSection(helpFile_, 0, lines));
  EXPECT_EQ(lines, std::vector<std::string>{"Main help"});
  EXPECT_FALSE(ReadHelpSection(dir_.File("missing.hlp"), 0, lines));
}

}  // namespace
}  // namespace vt
