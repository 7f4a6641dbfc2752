#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/frame_writer.h"
#include "platform/image_protocols.h"
#include "platform/picture_output.h"
#include "platform/system_services.h"
#include "platform/terminal_console.h"
#include "platform/terminal_replay.h"
#include "platform/terminal_replies.h"
#include "platform/tests/private_directory.h"
#include "platform/too_small_message.h"

namespace vt {
namespace {

TEST(TerminalOutput, DosColoursMapOntoAnsiOnce) {
  // DOS order: black blue green cyan red magenta brown white, then the bright ones.
  const int fgCodes[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int bgCodes[16] = {40, 44, 42, 46, 41, 45, 43, 47, 100, 104, 102, 106, 101, 105, 103, 107};
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 16; ++bg)
      EXPECT_EQ(SgrFor(fg, bg, false, false),
                "\x1b[0;" + std::to_string(fgCodes[fg]) + ";" + std::to_string(bgCodes[bg]) + "m")
          << fg << "/" << bg;
  EXPECT_EQ(SgrFor(14, 1, true, false), "\x1b[0;93;44;5m");
  // Truecolor sends the VGA colours: 6 is brown, not olive.
  EXPECT_EQ(SgrFor(6, 1, false, true), "\x1b[0;38;2;170;85;0;48;2;0;0;170m");
  EXPECT_EQ(SgrFor(15, 0, true, true), "\x1b[0;38;2;255;255;255;48;2;0;0;0;5m");
}

// Without colours, what the colour pairs of the two set-ups set apart stays apart: the
// highlights and status lines are reverse video, the frame and text plain (bright ones bold).
TEST(TerminalOutput, WithoutColoursPairsBecomeAttributes) {
  struct Case {
    int fg, bg;
    bool blink;
    const char* sgr;
  };
  const Case cases[] = {
      {7, 0, false, "\x1b[0m"},       // monochrome text and frame
      {0, 7, false, "\x1b[0;7m"},     // monochrome highlight, status, title
      {15, 0, true, "\x1b[0;1;5m"},   // bright, blinking
      {11, 1, false, "\x1b[0;1m"},    // colour frame: light cyan on blue
      {14, 0, false, "\x1b[0;1m"},    // colour text: yellow on black
      {14, 6, false, "\x1b[0;7;1m"},  // colour highlight: yellow on brown
      {11, 6, false, "\x1b[0;7;1m"},  // colour status
      {0, 3, false, "\x1b[0;7m"},     // colour banner: black on cyan
      {12, 4, false, "\x1b[0;1m"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SgrFor(c.fg, c.bg, c.blink, ColourOutput::kNone), c.sgr) << c.fg << "/" << c.bg;
  EXPECT_EQ(SgrFor(14, 1, true, ColourOutput::kSixteen), "\x1b[0;93;44;5m");
}

TEST(TerminalOutput, ColoursFromTheEnvironment) {
  struct Case {
    const char *term, *noColor, *colorTerm;
    ColourOutput colours;
  };
  using C = ColourOutput;
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, C::kSixteen},
      {"xterm-256color", nullptr, "truecolor", C::kTruecolor},
      {"xterm-256color", "1", "truecolor", C::kNone},  // NO_COLOR wins
      {"xterm-256color", "", nullptr, C::kSixteen},    // set but empty: no request
      {"vt100", nullptr, nullptr, C::kNone},
      {"vt220-8bit", nullptr, nullptr, C::kNone},
      {"vt52", nullptr, nullptr, C::kNone},
      {"dumb", nullptr, nullptr, C::kNone},
      {"xterm-mono", nullptr, nullptr, C::kNone},
      {"linux-m", nullptr, nullptr, C::kNone},
      {"linux", nullptr, nullptr, C::kSixteen},
      {"tmux-256color", nullptr, "24bit", C::kTruecolor},
      {nullptr, nullptr, nullptr, C::kSixteen},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColourOutputFor(c.term, c.noColor, c.colorTerm), c.colours)
        << (c.term ? c.term : "(no TERM)") << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)");
}

// A cell drawn in its own background colour (the unused entries of a selection list) reaches the
// terminal and the printer as a blank, so copying the screen or F12 shows only what is visible.
TEST(TerminalOutput, WhatShowsNothingIsSentAndPrintedAsBlanks) {
  TextScreen screen(6, 1);
  screen.SetColour(7, 0);
  screen.Print("AB");
  screen.SetColour(0, 0);
  screen.Print("CD");
  screen.SetColour(1, 1);
  screen.Print("EF");
  FrameWriter writer(ColourOutput::kNone);
  const std::string bytes = writer.Render(TextFrame(screen));
  EXPECT_NE(bytes.find("AB"), std::string::npos);
  EXPECT_EQ(bytes.find_first_of("CDEF"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("[3"), std::string::npos);  // no colour codes at all
  EXPECT_EQ(bytes.find("[4"), std::string::npos);
  EXPECT_EQ(ScreenAsPrinterText(screen), "AB\r\n");
}

TEST(TerminalOutput, EnteringAndLeavingTheTerminal) {
  EXPECT_EQ(EnterSequence(), "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J");
  EXPECT_EQ(LeaveSequence(), "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l");
}

TEST(TerminalOutput, FramesWriteOnlyWhatChanged) {
  TextScreen screen(4, 2);
  screen.SetColour(11, 1);  // a screen of the colour set-up
  screen.ClearPrintArea();
  FrameWriter writer;
  std::string first = writer.Render(TextFrame(screen));
  EXPECT_EQ(first,
            "\x1b[?2026h\x1b[0m\x1b[2J\x1b[1;1H\x1b[0;96;44m    \x1b[2;1H    "
            "\x1b[1;1H\x1b[?25l\x1b[?2026l");
  EXPECT_EQ(writer.Render(TextFrame(screen)), "");  // nothing changed: no bytes at all
  screen.SetColour(14, 1);
  screen.Locate(2, 3);
  screen.Print("\xda\x10");  // ┌ and ►
  EXPECT_EQ(
      writer.Render(TextFrame(screen)),
      "\x1b[?2026h\x1b[2;3H\x1b[0;93;44m\xe2\x94\x8c\xe2\x96\xba\x1b[2;4H\x1b[?25l\x1b[?2026l");
  screen.ShowCursor(true);
  EXPECT_EQ(writer.Render(TextFrame(screen)), "\x1b[?2026h\x1b[?25h\x1b[?2026l");
  writer.Invalidate();
  EXPECT_NE(writer.Render(TextFrame(screen)).find("\x1b[2J"), std::string::npos);
}

// The monochrome set-up's screens (black, greys and white only) are sent as attributes even to a
// terminal with colours, so their black-on-white highlights are reverse video; a frame with a
// colour again is sent whole in colours.
TEST(TerminalOutput, TheMonochromeSetUpIsSentAsAttributes) {
  TextScreen screen(4, 1);
  screen.SetColour(0, 7);
  screen.Print("Hi");
  FrameWriter writer(ColourOutput::kTruecolor);
  EXPECT_EQ(writer.Render(TextFrame(screen)),
            "\x1b[?2026h\x1b[0m\x1b[2J\x1b[1;1H\x1b[0;7mHi\x1b[0m  \x1b[1;3H\x1b[?25l\x1b[?2026l");
  screen.SetColour(14, 1);
  screen.Print("!");
  const std::string coloured = writer.Render(TextFrame(screen));
  EXPECT_NE(coloured.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(coloured.find("\x1b[0;38;2;0;0;0;48;2;170;170;170mHi"), std::string::npos);
}

TEST(TerminalOutput, RepliesToTheStartQuestions) {
  std::string typed;
  TerminalReplies r = ParseTerminalReplies("a\x1b[4;350;640t\x1b[?62;4;22cb", &typed);
  EXPECT_TRUE(r.answered);
  EXPECT_TRUE(r.sixel);
  EXPECT_EQ(r.pixelWidth, 640);
  EXPECT_EQ(r.pixelHeight, 350);
  EXPECT_EQ(typed, "ab");
  EXPECT_FALSE(ParseTerminalReplies("\x1b[?1;2c", nullptr).sixel);
  EXPECT_FALSE(ParseTerminalReplies("\x1b[?4c", nullptr).sixel);  // 4 as the class is no sixel
  EXPECT_FALSE(ParseTerminalReplies("\x1b[?62;4", nullptr).answered);
  // Cell size and the largest sixel picture; a failed sixel-size answer (status 3) says nothing.
  r = ParseTerminalReplies("\x1b[6;16;8t\x1b[?2;0;1000;750S\x1b[?62;4c", &typed);
  EXPECT_EQ(r.cellWidth, 8);
  EXPECT_EQ(r.cellHeight, 16);
  EXPECT_EQ(r.sixelWidth, 1000);
  EXPECT_EQ(r.sixelHeight, 750);
  r = ParseTerminalReplies("\x1b[?2;3;0S\x1b[?1;2c", nullptr);
  EXPECT_EQ(r.sixelWidth, 0);
  EXPECT_TRUE(r.answered);
}

TEST(TerminalOutput, RepliesNameThePixelProtocols) {
  std::string typed;
  TerminalReplies r =
      ParseTerminalReplies("\x1b_Gi=31;OK\x1b\\x\x1bP>|kitty(0.31.0)\x1b\\\x1b[?62;22c", &typed);
  EXPECT_TRUE(r.kitty);
  EXPECT_EQ(r.version, "kitty(0.31.0)");
  EXPECT_FALSE(r.InlineImages());
  EXPECT_TRUE(r.answered);
  EXPECT_EQ(typed, "x");
  r = ParseTerminalReplies("\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1bP>|iTerm2 3.4.19\x1b\\\x1b[?62c",
                           nullptr);
  EXPECT_FALSE(r.kitty);
  EXPECT_TRUE(r.InlineImages());
  r = ParseTerminalReplies("\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c", nullptr);  // tmux passes nothing
  EXPECT_FALSE(r.kitty || r.InlineImages() || r.sixel);
  r = ParseTerminalReplies("\x1b_Gi=31;O", nullptr);  // not all here yet
  EXPECT_FALSE(r.answered);
}

TEST(PictureOutput, Base64RoundTrip) {
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
  const std::string bytes = "\x00\xff\x10 any bytes \x80";
  EXPECT_EQ(DecodeBase64(Base64(bytes)), bytes);
}

// The kitty and iTerm2 pictures decoded are the framebuffer's pixels: the whole picture once,
// then only the text rows that changed (kitty a row at a time, each by its row's image id).
TEST(PictureOutput, ImageProtocolPicturesDecodeToTheFramebuffer) {
  Framebuffer fb;
  fb.SetMode(9);  // 640 x 350, 25 rows of 14 pixels
  fb.Line(0, 0, 639, 349, 14);
  fb.Text(3, 5, "IBM", 15);
  auto rgbOf = [&](int top, int bottom) {
    std::vector<uint8_t> rgb;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < fb.Width(); ++x) {
        const Rgb& c = VgaPalette()[static_cast<size_t>(fb.Pixel(x, y))];
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
      }
    return rgb;
  };
  for (ImageProtocol protocol : {ImageProtocol::kKitty, ImageProtocol::kITerm2}) {
    SCOPED_TRACE(protocol == ImageProtocol::kKitty ? "kitty" : "iTerm2");
    ImageWriter writer(protocol);
    const std::string first = writer.Render(fb, 80, 25);
    std::vector<PlacedPicture> shown = DecodeImageBytes(first, protocol);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].row, 1);
    EXPECT_EQ(shown[0].width, 640);
    EXPECT_EQ(shown[0].height, 350);
    EXPECT_TRUE(shown[0].rgb == rgbOf(0, 350));
    EXPECT_NE(first.find(protocol == ImageProtocol::kKitty ? "c=80,r=25" : "width=80;height=25"),
              std::string::npos);
    // The cursor is left where it was, so that a picture down to the last row scrolls nothing.
    EXPECT_NE(first.find(protocol == ImageProtocol::kKitty ? ",C=1," : ";doNotMoveCursor=1:"),
              std::string::npos);
    EXPECT_EQ(writer.Render(fb, 80, 25), "");  // nothing changed: nothing sent
    fb.Line(0, 100, 639, 100, 12);             // row 8
    fb.Line(0, 120, 639, 120, 12);             // row 9
    shown = DecodeImageBytes(writer.Render(fb, 80, 25), protocol);
    ASSERT_EQ(shown.size(), protocol == ImageProtocol::kKitty ? 2u : 1u);
    EXPECT_EQ(shown[0].row, 8);
    EXPECT_EQ(shown[0].height, protocol == ImageProtocol::kKitty ? 14 : 28);
    EXPECT_TRUE(shown[0].rgb == rgbOf(98, 98 + shown[0].height));
    if (protocol == ImageProtocol::kKitty) {
      EXPECT_EQ(shown[1].row, 9);
      EXPECT_TRUE(shown[1].rgb == rgbOf(112, 126));
    }
    if (protocol == ImageProtocol::kKitty) {
      // A change in the first row replaces that row's image, never the whole picture's.
      fb.PSet(5, 5, 12);
      const std::string row1 = writer.Render(fb, 80, 25);
      EXPECT_NE(row1.find("\x1b_Ga=d,d=I,i=2,q=2\x1b\\"), std::string::npos) << row1.substr(0, 80);
      EXPECT_EQ(row1.find("i=1,"), std::string::npos);
      EXPECT_EQ(first.find("i=2,"), std::string::npos);
      fb.PSet(5, 5, 0);
    }
    fb.Line(0, 100, 639, 100, 0), fb.Line(0, 120, 639, 120, 0);  // as it was for the next
  }
}

TEST(PictureOutput, SixelPicturesShrinkToFitTheTerminal) {
  DisplayCapabilities d;
  EXPECT_EQ(SixelShrink(640, 480, d), 1);  // sizes unknown: as they are
  d.pixelWidth = 800, d.pixelHeight = 600;
  EXPECT_EQ(SixelShrink(640, 480, d), 1);
  d.pixelWidth = 400;
  EXPECT_EQ(SixelShrink(640, 480, d), 2);
  d.sixelWidth = 300, d.sixelHeight = 100;  // the largest sixel picture counts too
  EXPECT_EQ(SixelShrink(640, 480, d), 5);
}

TEST(PictureOutput, SixelFramesSendOnlyTheBandsThatChanged) {
  Framebuffer fb;
  fb.SetMode(9);  // 640 x 350: 25 rows of 14 pixels
  DisplayCapabilities d;
  d.sixel = true, d.cellWidth = 8, d.cellHeight = 14;
  SixelWriter writer;
  std::string first = writer.Render(fb, d);
  EXPECT_EQ(first.substr(0, 8), kSyncBegin);
  EXPECT_NE(first.find("\x1b[2J\x1b[H\x1bP0;1;0q\"1;1;640;350"), std::string::npos);
  EXPECT_EQ(writer.Render(fb, d), "");  // nothing changed: nothing sent
  fb.PutPixel(3, 100, 14);              // on terminal row 8 (pixel rows 98 .. 111)
  fb.PutPixel(5, 340, 12);              // row 25, the last
  fb.PutPixel(6, 330, 12);              // row 24: joins row 25 in one band
  std::string bands = writer.Render(fb, d);
  EXPECT_EQ(bands.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(bands.find("\x1b[8;1H\x1bP0;1;0q\"1;1;640;14"), std::string::npos);
  EXPECT_NE(bands.find("\x1b[24;1H\x1bP0;1;0q\"1;1;640;28"), std::string::npos);
  EXPECT_EQ(bands.find("\x1b[1;1H"), std::string::npos);
  // Shrunk pictures keep their bands on the terminal rows: two picture rows a pixel row.
  d.pixelWidth = 320, d.pixelHeight = 175, d.cellHeight = 7;
  EXPECT_NE(writer.Render(fb, d).find("\x1b[2J"), std::string::npos);  // shrink changed: whole
  fb.PutPixel(0, 20, 15);                                              // terminal row 2
  EXPECT_NE(writer.Render(fb, d).find("\x1b[2;1H\x1bP0;1;0q\"1;1;320;7"), std::string::npos);
  // Without a cell height, and after Invalidate, the whole picture is sent.
  d.cellHeight = 0;
  fb.PutPixel(0, 21, 15);
  EXPECT_NE(writer.Render(fb, d).find("\x1b[2J"), std::string::npos);
  d.cellHeight = 7;
  writer.Render(fb, d);
  writer.Invalidate();
  EXPECT_NE(writer.Render(fb, d).find("\x1b[2J"), std::string::npos);
}

// The terminal console over pipes: what it writes and how it reads keys, without a terminal.
class PipeTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(in_, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out_, O_CLOEXEC), 0);
    fcntl(out_[0], F_SETFL, O_NONBLOCK);
    fcntl(out_[1], F_SETPIPE_SZ, 1 << 20);
  }
  void TearDown() override {
    for (int fd : {in_[0], in_[1], out_[0], out_[1]}) close(fd);
  }
  TerminalOptions Options(int columns = 80, int rows = 25) {
    TerminalOptions o;
    o.inFd = in_[0], o.outFd = out_[1], o.requireTerminal = false;
    o.columns = columns, o.rows = rows, o.truecolor = 0;
    o.pictures = TerminalOptions::Pictures::kHalfBlock;
    return o;
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(in_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Output() {
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out_[0], buffer, sizeof buffer)) > 0)
      all.append(buffer, static_cast<size_t>(n));
    return all;
  }
  int in_[2], out_[2];
};

TEST_F(PipeTerminal, TakesAndGivesBackTheTerminalAndReadsKeys) {
  {
    TerminalConsole console(Options());
    EXPECT_EQ(Output(), EnterSequence());
    console.Screen().Print("Hi");
    Type("\x1bOP\x1b[B");
    EXPECT_EQ(console.Keys().WaitKey(), ExtendedKey(key::kF1));
    std::string frame = Output();
    EXPECT_NE(frame.find("Hi"), std::string::npos);
    EXPECT_EQ(frame.substr(0, 8), kSyncBegin);
    EXPECT_EQ(console.Keys().WaitKey(), ExtendedKey(key::kDown));
    EXPECT_EQ(Output(), "");  // the screen did not change: nothing written
    Type("\x1b");             // a lone Esc: given after the timeout
    EXPECT_EQ(console.Keys().WaitKey(), "\x1b");
    EXPECT_EQ(console.Keys().PollKey(), "");
    Type("\x7f");
    EXPECT_EQ(console.Keys().PollKey(), "\b");
  }
  EXPECT_EQ(Output(), LeaveSequence());
}

TEST_F(PipeTerminal, F12SavesTheScreenAndShowsWhere) {
  const std::filesystem::path dir = MakePrivateDirectory("vt_platform_prsc");
  TerminalOptions o = Options();
  o.printerPath = (dir / "lpt1.prn").string();
  o.pictureDirectory = dir.string();
  o.statusSeconds = 0;
  TerminalConsole console(o);
  console.Screen().Print("Total");
  Type("\x1b[24~x");  // F12 stands in for Shift-PrSc; programs never see it
  EXPECT_EQ(console.Keys().WaitKey(), "x");
  std::ifstream printed(o.printerPath, std::ios::binary);
  std::string line;
  std::getline(printed, line);
  EXPECT_EQ(line, "Total\r");
  EXPECT_NE(Output().find("Screen printed to LPT1: (" + o.printerPath + ")"), std::string::npos);
  console.Gfx().SetMode(9);
  Type("\x10y");  // Ctrl-P too; a graphics screen becomes a picture
  EXPECT_EQ(console.Keys().WaitKey(), "y");
  EXPECT_TRUE(std::filesystem::exists(dir / "vtscr001.png"));
  EXPECT_NE(Output().find("Picture saved as vtscr001.png"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST_F(PipeTerminal, ChildProgramsRunAndTheScreenIsRedrawn) {
  TerminalConsole console(Options());
  console.Screen().Print("menu");
  console.Present();
  Output();
  EXPECT_TRUE(console.Programs().Run("true"));
  std::string after = Output();
  EXPECT_NE(after.find("\x1b[2J"), std::string::npos);  // a full redraw
  EXPECT_NE(after.find("menu"), std::string::npos);
  // With a pause: the prompt under the program's output, one key read (and not passed on).
  Type("k");
  EXPECT_TRUE(console.Programs().Run("true", "Hit any key to continue"));
  EXPECT_NE(Output().find("\r\nHit any key to continue"), std::string::npos);
  Type("z");
  EXPECT_EQ(console.Keys().WaitKey(), "z");
  EXPECT_FALSE(console.Programs().Run("vt-no-such-program M", "Hit any key"));  // no pause
  EXPECT_FALSE(console.Programs().Run("vt-no-such-program M"));
  EXPECT_FALSE(console.Programs().Run(""));
  EXPECT_FALSE(console.Programs().Replace("vt-no-such-program"));
}

// A child that fails (a status other than 0, or a signal) leaves what it said on the terminal
// under the prompt until a key; one that ends well hands the screen back at once.
TEST_F(PipeTerminal, AFailedChildProgramWaitsUnderItsOutput) {
  const std::filesystem::path dir = MakePrivateDirectory("vt_platform_child");
  const std::string killed = (dir / "killed").string();
  std::ofstream(killed) << "#!/bin/sh\nkill -KILL $$\n";
  std::filesystem::permissions(killed, std::filesystem::perms::owner_all);
  TerminalConsole console(Options());
  Output();
  const std::string prompt = "Hit any key to continue";
  EXPECT_TRUE(console.Programs().Run("true", prompt, PauseWhen::kOnFailure));
  EXPECT_EQ(Output().find(prompt), std::string::npos);
  for (const std::string& child : {std::string("false"), killed}) {
    Type("k");
    EXPECT_TRUE(console.Programs().Run(child, prompt, PauseWhen::kOnFailure)) << child;
    EXPECT_NE(Output().find("\r\n" + prompt), std::string::npos) << child;
  }
  Type("z");
  EXPECT_EQ(console.Keys().WaitKey(), "z");  // the pauses took their own keys
  std::filesystem::remove_all(dir);
}

TEST_F(PipeTerminal, TooSmallTerminalShowsAMessageInsteadOfTheScreen) {
  TerminalConsole console(Options(100, 20));
  Output();
  console.Screen().Print("not shown");
  console.Present();
  std::string shown = Output();
  EXPECT_EQ(shown.find("not shown"), std::string::npos);
  EXPECT_NE(
      shown.find("Vantrel needs a terminal of at least 80 \u00D7 25; this one is 100 \u00D7 20."),
      std::string::npos);
  EXPECT_NE(shown.find("Please enlarge it."), std::string::npos);
}

// However small the terminal, the message keeps inside it (a line wider than the terminal would
// wrap and the next line overwrite it: "...needs a terminal... it.argese").
TEST(TooSmallMessage, FitsEveryTerminal) {
  const struct {
    int columns, rows;
    std::vector<std::string> lines;
  } cases[] = {
      {30,
       6,
       {"Vantrel needs a terminal of at", "least 80 \u00D7 25; this one is 30",
        "\u00D7 6. It did not grow when", "asked to. Please enlarge it."}},
      {12, 3, {"Enlarge to", "80 \u00D7 25"}},
      {6, 2, {"Enlarg", "e to"}},
      {4, 1, {"Enla"}},
      {0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    EXPECT_EQ(TooSmallMessageLines(80, 25, c.columns, c.rows), c.lines);
  }
}

// An 80 × 24 window (the default of many terminals) is first asked to grow to 80 × 25, once;
// the message says that it did not.
TEST_F(PipeTerminal, TooSmallTerminalIsAskedToGrowFirst) {
  TerminalConsole console(Options(80, 24));
  Output();
  console.Present();
  std::string shown = Output();
  const std::size_t ask = shown.find("\x1b[8;25;80t");
  ASSERT_NE(ask, std::string::npos);
  EXPECT_LT(ask, shown.find("this one is 80 \u00D7 24. It did not grow when asked to."));
  console.Screen().Print("x");
  console.Present();
  EXPECT_EQ(Output().find("\x1b[8;"), std::string::npos);  // asked once
}

TEST_F(PipeTerminal, KeysTypedWhileTooSmallAreDiscarded) {
  TerminalConsole console(Options(100, 20));
  console.Present();
  Type("ab\x1b[B");
  EXPECT_EQ(console.Keys().PollKey(), "");  // the size message shows: the keys act on nothing
  EXPECT_EQ(console.Keys().PollKey(), "");
  console.Gfx().SetMode(0);
  Type("c");
  EXPECT_EQ(console.Keys().PollKey(), "");
}

TEST_F(PipeTerminal, ReportsWhatItCanShow) {
  TerminalOptions o = Options(100, 30);
  o.pictures = TerminalOptions::Pictures::kSixel;
  o.truecolor = 1;
  TerminalConsole console(o);
  DisplayCapabilities d = console.Capabilities();
  EXPECT_FALSE(d.terminal);  // pipes
  EXPECT_TRUE(d.sixel);
  EXPECT_EQ(d.colourBits, 24);
  EXPECT_EQ(d.columns, 100);
  EXPECT_EQ(d.rows, 30);
  EXPECT_EQ(d.pixelWidth, 0);
  EXPECT_TRUE(console.Gfx().ModeAvailable(12));
  EXPECT_TRUE(d.graphics);
}

// A graphics screen on a kitty terminal goes out as kitty images (the text over it composed into
// the picture); back in text mode the images are deleted, since kitty keeps them over the text.
TEST_F(PipeTerminal, KittyPicturesAndTheirEnd) {
  TerminalOptions o = Options();
  o.pictures = TerminalOptions::Pictures::kKitty;
  TerminalConsole console(o);
  EXPECT_TRUE(console.Capabilities().kittyGraphics);
  EXPECT_FALSE(console.Capabilities().sixel);
  Output();
  console.Gfx().SetMode(9);
  console.Gfx().Line(0, 0, 639, 0, 14);
  console.Screen().Print("over");
  console.Present();
  const std::string shown = Output();
  const std::vector<PlacedPicture> pictures = DecodeImageBytes(shown, ImageProtocol::kKitty);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].width, 640);
  EXPECT_EQ(shown.find("over"), std::string::npos);  // drawn into the picture, not as text
  console.Gfx().SetMode(0);
  console.Present();
  EXPECT_EQ(Output().find("\x1b_Ga=d,d=A,q=2\x1b\\"), 0u);
}

// In a window larger than the screen the screen is centred, text and pictures alike, and the
// status line of F12 sits on the screen's bottom row; a new window size repaints it all.
TEST_F(PipeTerminal, ALargerWindowShowsTheScreenCentred) {
  const std::filesystem::path dir = MakePrivateDirectory("vt_platform_centred");
  TerminalOptions o = Options(120, 40);
  o.printerPath = (dir / "lpt1.prn").string();
  o.pictureDirectory = dir.string();
  o.statusSeconds = 0;
  o.pictures = TerminalOptions::Pictures::kKitty;
  {
    TerminalConsole console(o);
    console.Screen().Locate(1, 1);
    console.Screen().Print("Top");
    console.Screen().Locate(25, 78);
    console.Screen().Print("End");
    console.Present();
    std::string sent = Output();
    ShownTerminal shown = ReplayTerminal(sent, 120, 40);
    auto rowText = [&](int row, int column, int length) {
      std::string text;
      for (int c = column; c < column + length; ++c)
        text +=
            static_cast<char>(shown.cells.cells[static_cast<size_t>((row - 1) * 120 + c - 1)].ch);
      return text;
    };
    EXPECT_EQ(rowText(8, 21, 3), "Top");   // 7 rows and 20 columns before the 80 x 25 grid
    EXPECT_EQ(rowText(32, 98, 3), "End");  // its bottom right corner
    EXPECT_EQ(rowText(1, 1, 3), "   ");
    Type("\x1b[24~x");
    EXPECT_EQ(console.Keys().WaitKey(), "x");
    sent = Output();
    EXPECT_NE(sent.find("\x1b[32;21H"), std::string::npos);  // the message on the grid's row 25
    console.Gfx().SetMode(12);                               // 80 x 30: 5 rows above
    console.Gfx().Line(0, 0, 639, 0, 14);
    console.Present();
    shown = ReplayTerminal(Output(), 120, 40);
    ASSERT_EQ(shown.pictures.size(), 1u);
    EXPECT_EQ(shown.pictures[0].row, 6);
    EXPECT_EQ(shown.pictures[0].column, 21);
  }
  std::filesystem::remove_all(dir);
}

// With the cell size known the console sends pictures drawn at the grid's pixel size there (the
// strokes kept from the mode's start); without it, the mode's own picture. A sixel picture that
// would reach the window's last row (the terminal would scroll when its cursor moves under the
// picture) leaves that row to cells.
TEST_F(PipeTerminal, PicturesAreDrawnAtTheTerminalsPixelSize) {
  struct Case {
    int columns, rows, cellWidth;
    int width, height;  // of the picture sent
    bool bottomRowAsText;
  } cases[] = {
      {80, 25, 10, 800, 480, true},
      {80, 26, 10, 800, 500, false},
      {80, 25, 0, 640, 350, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, cells " + std::to_string(c.cellWidth));
    TerminalOptions o = Options(c.columns, c.rows);
    o.pictures = TerminalOptions::Pictures::kSixel;
    o.cellWidth = c.cellWidth, o.cellHeight = c.cellWidth * 2;
    TerminalConsole console(o);
    console.Gfx().SetMode(9);
    console.Gfx().Line(0, 0, 639, 349, 14);
    console.Screen().Locate(25, 1);
    console.Screen().Print("Bottom");
    console.Present();
    const ShownTerminal shown = ReplayTerminal(Output(), c.columns, c.rows);
    ASSERT_EQ(shown.pictures.size(), 1u);
    EXPECT_EQ(shown.pictures[0].width, c.width);
    EXPECT_EQ(shown.pictures[0].height, c.height);
    EXPECT_EQ(VgaIndexes(shown.pictures[0]).front(), 14);  // the line from the top left corner
    const TermCell& first = shown.cells.cells[static_cast<size_t>(24 * c.columns)];
    EXPECT_EQ(first.ch == U'B', c.bottomRowAsText);
    EXPECT_EQ(console.Gfx().MaxX(), 639);
  }
}

// What a test reads back from the bytes never goes past its window, whatever the bytes.
TEST(PictureOutput, TheWindowReadBackTakesAnyBytes) {
  const std::string cases[] = {
      "\x1b[99999999999999999999;99999999999999999999HX",
      "\x1b[38;2;999;1mA\x1b[48;2m",
      "\x1bPq\"1;1;99999999999;99999999999#9999;2;999;999;999!99999999~-~\x1b\\",
      "\x1bPq!4000~!4000~!4000~\x1b\\",
      "\x1bPq#1;2;100;0;0~~~",  // never ended
      "\x1b_Ga=T,i=1,m=0;%%%\x1b\\\x1b]1337;File=inline=1:%%\x07\xff\xfe\x1b[",
  };
  for (const std::string& bytes : cases) {
    const ShownTerminal shown = ReplayTerminal(bytes, 20, 5);
    EXPECT_EQ(shown.cells.cells.size(), 100u);
    for (const PlacedPicture& p : shown.pictures) {
      EXPECT_LE(p.width, 4096);
      EXPECT_EQ(p.rgb.size(), static_cast<size_t>(p.width) * p.height * 3);
    }
  }
  EXPECT_EQ(ReplayTerminal(cases[0], 20, 5).cells.cells.back().ch, U'X');  // kept on the window
}

TEST(PictureOutput, SixelPicturesAndTheirBandsSitAtTheGridsOrigin) {
  Framebuffer fb;
  fb.SetMode(9);
  fb.Line(0, 0, 639, 349, 14);
  DisplayCapabilities d;
  d.sixel = true, d.cellWidth = 8, d.cellHeight = 14;
  SixelWriter writer;
  ShownTerminal shown = ReplayTerminal(writer.Render(fb, d, GridOrigin{7, 20}), 120, 40);
  ASSERT_EQ(shown.pictures.size(), 1u);
  EXPECT_EQ(shown.pictures[0].row, 8);
  EXPECT_EQ(shown.pictures[0].column, 21);
  EXPECT_EQ(shown.pictures[0].width, 640);
  EXPECT_EQ(shown.pictures[0].height, 350);
  EXPECT_TRUE(VgaIndexes(shown.pictures[0]) == fb.Pixels());
  fb.PutPixel(3, 100, 12);  // on the grid's row 8
  shown = ReplayTerminal(writer.Render(fb, d, GridOrigin{7, 20}), 120, 40);
  ASSERT_EQ(shown.pictures.size(), 1u);
  EXPECT_EQ(shown.pictures[0].row, 15);
  EXPECT_EQ(shown.pictures[0].height, 14);
}

TEST_F(PipeTerminal, NoGraphicsOffersNoMode) {
  TerminalOptions o = Options();
  o.pictures = TerminalOptions::Pictures::kNone;
  TerminalConsole console(o);
  EXPECT_FALSE(console.Capabilities().graphics);
  EXPECT_FALSE(console.Gfx().ModeAvailable(9));
  EXPECT_TRUE(console.Gfx().ModeAvailable(0));
}

// A live display calls PresentIfDue after every change: frames go out at most once per frame
// interval, only when something changed; Present and WaitKey always send the frame.
TEST_F(PipeTerminal, FramesAreCappedUnlessForced) {
  TerminalOptions o = Options();
  o.frameSeconds = 3600;  // no frame falls due during the test
  TerminalConsole console(o);
  Output();
  console.Screen().Print("week 1");
  console.PresentIfDue();  // the first frame is due
  EXPECT_NE(Output().find("week 1"), std::string::npos);
  console.Screen().Print(" next");
  console.PresentIfDue();
  EXPECT_EQ(console.Keys().PollKey(), "");
  EXPECT_EQ(Output(), "");  // held back; the screen model has it
  EXPECT_EQ(console.Screen().RowText(1).substr(0, 11), "week 1 next");
  console.Present();
  EXPECT_NE(Output().find("next"), std::string::npos);
  console.Gfx().SetMode(9);
  console.Present();
  Output();
  console.Gfx().Line(0, 0, 0, 0, 14);
  console.Gfx().Line(0, 0, 0, 0, 14);
  console.Present();
  EXPECT_NE(Output(), "");
  console.Gfx().SetViewport(0, 0, 100, 100, -1, -1);  // no visible change
  console.Present();
  EXPECT_EQ(Output(), "");  // an unchanged picture sends nothing
}

TEST_F(PipeTerminal, PollingReadsTheTerminalOncePerInterval) {
  TerminalOptions o = Options();
  o.keyReadSeconds = 3600;
  TerminalConsole console(o);
  EXPECT_EQ(console.Keys().PollKey(), "");  // reads once
  Type("ab");
  EXPECT_EQ(console.Keys().PollKey(), "");   // not read again yet
  EXPECT_EQ(console.Keys().WaitKey(), "a");  // a wait reads at once, keys in order
  EXPECT_EQ(console.Keys().PollKey(), "b");  // already read: given without reading
}

TEST_F(PipeTerminal, GraphicsShownAsHalfBlocks) {
  TerminalConsole console(Options());
  console.Gfx().SetMode(9);
  console.Gfx().Line(0, 0, 639, 0, 14);
  console.Present();
  std::string shown = Output();
  EXPECT_NE(shown.find("\x1b[0;93;40m\u2580"), std::string::npos);
  EXPECT_TRUE(console.Gfx().ModeAvailable(9));
  EXPECT_FALSE(console.Gfx().ModeAvailable(12));  // 30 text rows do not fit 25
  console.Gfx().SetMode(0);
  EXPECT_EQ(console.Screen().Columns(), 80);
  EXPECT_EQ(console.Screen().Rows(), 25);
}

}  // namespace
}  // namespace vt
