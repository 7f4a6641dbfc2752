/*
 * Runs programs' input and output without a terminal and checks what is left behind: keys taken
 * from a script, printer text, tunes, child programs and screens. A HeadlessConsole is driven
 * through the same Keys, Screen, Time and Programs calls a program would use, then asked what it
 * recorded. The golden screen tests turn a TextScreen into text and compare it, directly or with a
 * file. The last test goes through RunProgram, which takes its settings from environment
 * variables; these belong to the whole process, so each is unset again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/golden_screen.h"
#include "platform/headless_console.h"
#include "platform/run_program.h"
#include "platform/system_services.h"
#include "platform/tests/private_directory.h"

namespace vt {
namespace {

// Once the script is used up, WaitKey answers Esc so that a program can leave its menus, but only
// a limited number of times.
TEST(Headless, ScriptedKeysThenEscThenTheEnd) {
  HeadlessConsole c("a{F10}{Enter}");
  EXPECT_EQ(c.Keys().WaitKey(), "a");
  EXPECT_EQ(c.Keys().WaitKey(), ExtendedKey(key::kF10));
  EXPECT_EQ(c.Keys().WaitKey(), "\r");
  EXPECT_EQ(c.KeysLeft(), 0u);
  // Counts from 1, so the loop takes one Esc fewer than the limit, and the next WaitKey is the
  // call that must throw.
  for (int i = 1; i < HeadlessConsole::kKeysPastEndLimit; ++i)
    ASSERT_EQ(c.Keys().WaitKey(), "\x1b");
  try {
    c.Keys().WaitKey();
    FAIL() << "a program that never stops on Esc must be ended";
  } catch (const EndProgram& end) {
    EXPECT_EQ(end.status, HeadlessConsole::kRanOutOfKeysStatus);
  }
  // A bad script is refused in the constructor, before any key is asked for.
  EXPECT_THROW(HeadlessConsole("{Nope}"), std::invalid_argument);
}

// {Wait} makes a single PollKey come back without a key and is then used up. {Idle} does so for
// every PollKey until a WaitKey, which steps over it to the next key.
TEST(Headless, PollKeyWaitAndIdle) {
  HeadlessConsole c("x{Wait}y{Idle}z");
  EXPECT_EQ(c.Keys().PollKey(), "x");
  EXPECT_EQ(c.Keys().PollKey(), "");
  EXPECT_EQ(c.Keys().PollKey(), "y");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.Keys().PollKey(), "");  // idle until a WaitKey
  EXPECT_EQ(c.Keys().WaitKey(), "z");
  EXPECT_EQ(c.Keys().PollKey(), "");
}

// The {PrSc} is handled inside WaitKey, which goes on to the next scripted key, so the caller gets
// "q" from its first call.
TEST(Headless, ShiftPrScPrintsTheTextScreenAndIsNotSeenByThePrograms) {
  HeadlessConsole c("{PrSc}q");
  c.Screen().Locate(2, 3);
  c.Screen().Print("\xda\xc4\xbf");
  EXPECT_EQ(c.Keys().WaitKey(), "q");
  // Blank cells at the end of a row are cut off, but those before the text stay: row 1 is just a
  // line end, and row 2 starts with two blanks because printing began in column 3. Rows 3 to 25
  // add 23 more line ends.
  std::string expected = "\r\n  \xda\xc4\xbf\r\n";
  for (int r = 3; r <= 25; ++r) expected += "\r\n";
  EXPECT_EQ(c.PrinterOutput(), expected);
  ASSERT_EQ(c.PrintScreenMessages().size(), 1u);
  EXPECT_EQ(c.PrintScreenMessages()[0], "Screen printed to LPT1:");
  c.SetPrinterReady(false);
  EXPECT_FALSE(c.Lpt1().Write("x"));
  EXPECT_FALSE(c.Lpt1().Ready());
}

// The checks build on each other: the lists of programs and prompts grow through the whole test,
// so their expected contents depend on the order of the calls.
TEST(Headless, RecordsTunesProgramsAndKeepsItsOwnClock) {
  HeadlessConsole c;
  c.Audio().Play("o4 L32 C L24 F");
  ASSERT_EQ(c.NotesPlayed().size(), 2u);
  EXPECT_EQ(c.TunesPlayed(), std::vector<std::string>{"o4 L32 C L24 F"});
  // The clock starts at noon, 12 × 3600 = 43200, and moves by exactly what Sleep is given, so no
  // real time passes.
  EXPECT_DOUBLE_EQ(c.Time().SecondsSinceMidnight(), 43200.0);
  c.Time().Sleep(2.5);
  EXPECT_DOUBLE_EQ(c.Time().SecondsSinceMidnight(), 43202.5);
  c.SetDate({1988, 9, 30});
  EXPECT_EQ(c.Time().Today().month, 9);
  EXPECT_TRUE(c.Programs().Run("rulebild M"));
  c.SetRunResult(false);
  // A program that could not be started is still recorded, without its prompt.
  EXPECT_FALSE(c.Programs().Run("simrun", "Hit any key to continue"));
  EXPECT_EQ(c.ProgramsRun(), (std::vector<std::string>{"rulebild M", "simrun"}));
  EXPECT_TRUE(c.PausePrompts().empty());  // nothing ran: no pause
  c.SetRunResult(true);
  EXPECT_TRUE(c.Programs().Run("dataload", "Hit any key to continue"));
  EXPECT_EQ(c.PausePrompts(), std::vector<std::string>{"Hit any key to continue"});
  // A prompt for a failure only is shown when the child fails.
  EXPECT_TRUE(c.Programs().Run("simrun", "Hit any key", PauseWhen::kOnFailure));
  // Still 1: the child ran and did not fail, so kOnFailure added no prompt.
  EXPECT_EQ(c.PausePrompts().size(), 1u);
  c.SetChildFails(true);
  // Run still returns true, as the child was started; its failure shows only in the added prompt.
  // SetRunResult and SetChildFails thus stand for two different faults.
  EXPECT_TRUE(c.Programs().Run("simrun", "Hit any key", PauseWhen::kOnFailure));
  EXPECT_EQ(c.PausePrompts().back(), "Hit any key");
  // Replace does not return to its caller: it records the command and leaves by throwing
  // EndProgram.
  EXPECT_THROW(c.Programs().Replace("vtmenu"), EndProgram);
  EXPECT_EQ(c.ProgramsReplacedBy(), std::vector<std::string>{"vtmenu"});
  // "type order.frm > prn:" copies the file to the printer.
  const std::filesystem::path dir = MakePrivateDirectory("vt_platform_headless");
  std::ofstream((dir / "order.frm").string()) << "ORDER\r\n\f";
  EXPECT_TRUE(c.Programs().Run("type " + (dir / "order.frm").string() + " > prn:"));
  EXPECT_EQ(c.PrinterOutput(), "ORDER\r\n\f");
  EXPECT_FALSE(c.Programs().Run("type " + (dir / "missing.frm").string() + " > prn:"));
  std::filesystem::remove_all(dir);
}

// Setting a graphics mode on Gfx() also changes the size of Screen(), and mode 0 brings back 80 ×
// 25.
TEST(Headless, GraphicsModesResizeTheTextScreen) {
  HeadlessConsole c;
  c.Gfx().SetMode(12);
  EXPECT_EQ(c.Screen().Rows(), 30);
  c.Gfx().SetMode(7);
  EXPECT_EQ(c.Screen().Columns(), 40);
  c.Gfx().SetMode(0);
  EXPECT_EQ(c.Screen().Columns(), 80);
  EXPECT_EQ(c.Screen().Rows(), 25);
}

// Colours are written as one letter per cell, given out in order of first use and explained in the
// legend. Colour 27 is 16 + 11, blinking light cyan; on blue this gives attribute 80 + 10 + 0B =
// 9B in hex. The sixth cell was never printed to and keeps 07, which becomes C.
TEST(GoldenScreen, FormatAndExactComparison) {
  TextScreen s(6, 2);
  s.SetColour(14, 1);
  s.Print(
      "\xda\xc4"
      "Ab");
  s.SetColour(27, 1);
  s.Print("!");
  std::string golden = FormatGoldenScreen(s);
  EXPECT_EQ(golden,
            "┌─Ab! |\n"
            "      |\n"
            "--- colours ---\n"
            "AAAABC\n"
            "CCCCCC\n"
            "--- legend ---\n"
            "A 1E yellow on blue\n"
            "B 9B blinking light cyan on blue\n"
            "C 07 white on black\n");
  EXPECT_EQ(CompareGoldenScreens(golden, golden), "");
  // Changes a copy in two ways, a different character in the same colour and the same character in
  // another colour. Both must be reported, in row order and not in the order of the Put calls.
  TextScreen t = s;
  t.Put(2, 4, Cell{'x', 0x07});
  t.Put(1, 5, Cell{'!', 0x1B});
  EXPECT_EQ(CompareGoldenScreens(golden, FormatGoldenScreen(t)),
            "row 1, column 5: expected \"!\" in 9B, got \"!\" in 1B\n"
            "row 2, column 4: expected \" \" in 07, got \"x\" in 07\n");
  EXPECT_NE(CompareGoldenScreens("garbage", golden), "");
}

// The file does not exist at first, which counts as a difference. With the variable set, the check
// writes the file and passes; the next call, without it, compares against what was written.
TEST(GoldenScreen, CheckAgainstAFileAndUpdateIt) {
  const std::filesystem::path dir = MakePrivateDirectory("vt_platform_golden");
  const std::string path = (dir / "golden.txt").string();
  TextScreen s;
  s.Print("hello");
  EXPECT_NE(CheckGoldenFile(s, path).find("missing"), std::string::npos);
  setenv("VANTREL_UPDATE_GOLDEN", "1", 1);
  EXPECT_EQ(CheckGoldenFile(s, path), "");
  unsetenv("VANTREL_UPDATE_GOLDEN");
  EXPECT_EQ(CheckGoldenFile(s, path), "");
  s.Print("!");
  // "hello" fills columns 1 to 5, so the added "!" is the first difference, at column 6.
  EXPECT_NE(CheckGoldenFile(s, path).find("row 1, column 6"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(Headless, LooksAtTheScreenAtEveryWait) {
  HeadlessConsole c("ab");
  std::vector<std::string> seen;
  // The callback gets the number of the wait, counted from 1, and runs after the program has
  // drawn: "1X" is wait 1 with X in the first cell.
  c.OnWaitKey([&](int wait) { seen.push_back(std::to_string(wait) + c.Screen().RowText(1)[0]); });
  c.Screen().Print("X");
  c.Keys().WaitKey();
  c.Screen().Locate(1, 1);
  c.Screen().Print("Y");
  c.Keys().WaitKey();
  EXPECT_EQ(seen, (std::vector<std::string>{"1X", "2Y"}));
}

// SetTime only moves forward: a time of day earlier than the present one means the next day. From
// 23:59:50 to 00:00:10 is therefore 20 seconds and not a jump back.
TEST(Headless, MonotonicSecondsNeverWrap) {
  HeadlessConsole c;
  EXPECT_DOUBLE_EQ(c.Time().MonotonicSeconds(), 0.0);
  c.Time().Sleep(2.5);
  EXPECT_DOUBLE_EQ(c.Time().MonotonicSeconds(), 2.5);
  c.SetTime(23 * 3600.0 + 59 * 60 + 50);  // forward to 23:59:50 the same day
  double before = c.Time().MonotonicSeconds();
  c.SetTime(10);  // 00:00:10: twenty seconds later
  EXPECT_DOUBLE_EQ(c.Time().MonotonicSeconds() - before, 20.0);
  // 10 + 86395 = 86405 passes midnight and leaves 5 as the time of day, while the monotonic count
  // goes on to 20 + 86395 = 86415.
  c.Time().Sleep(86400 - 5);  // a sleep across midnight keeps the time of day in the day
  EXPECT_DOUBLE_EQ(c.Time().SecondsSinceMidnight(), 5.0);
  EXPECT_DOUBLE_EQ(c.Time().MonotonicSeconds() - before, 86415.0);
  SystemClock real;
  double a = real.MonotonicSeconds();
  EXPECT_GE(real.MonotonicSeconds(), a);
}

TEST(Headless, ReportsTheDisplayItStandsForAndDetectsModesByIt) {
  HeadlessConsole c;
  DisplayCapabilities d = c.Capabilities();
  EXPECT_FALSE(d.terminal);
  EXPECT_FALSE(d.sixel);
  EXPECT_EQ(d.colourBits, 4);
  EXPECT_EQ(d.columns, 80);
  EXPECT_EQ(d.rows, 30);
  // The default display has 30 rows and not 25, so that modes 11 and 12 fit as well.
  for (int mode : {2, 3, 4, 7, 8, 9, 10, 11, 12}) EXPECT_TRUE(c.Gfx().ModeAvailable(mode)) << mode;
  d.rows = 25;
  c.SetCapabilities(d);
  EXPECT_EQ(c.Capabilities().rows, 25);
  EXPECT_FALSE(c.Gfx().ModeAvailable(12));  // 30 text rows do not fit
  EXPECT_FALSE(c.Gfx().ModeAvailable(11));
  EXPECT_TRUE(c.Gfx().ModeAvailable(9));
  d.columns = 40;
  c.SetCapabilities(d);
  // Mode 9 needs 80 text columns and mode 7 only 40, so narrowing the display to 40 takes away
  // just the first.
  EXPECT_FALSE(c.Gfx().ModeAvailable(9));
  EXPECT_TRUE(c.Gfx().ModeAvailable(7));
  EXPECT_TRUE(c.Gfx().ModeAvailable(0));
  d.graphics = false;  // a display that shows no graphics offers no mode but text
  c.SetCapabilities(d);
  EXPECT_FALSE(c.Gfx().ModeAvailable(7));
  EXPECT_TRUE(c.Gfx().ModeAvailable(0));
}

TEST(Headless, DisplayDescriptions) {
  std::string error;
  auto d =
      ParseDisplayDescription("100x40,sixel=1000x800,truecolor,pixels=1000x800,cell=10x20", &error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->columns, 100);
  EXPECT_EQ(d->rows, 40);
  EXPECT_TRUE(d->sixel);
  EXPECT_EQ(d->sixelWidth, 1000);
  EXPECT_EQ(d->sixelHeight, 800);
  EXPECT_EQ(d->colourBits, 24);
  EXPECT_EQ(d->pixelWidth, 1000);
  EXPECT_EQ(d->cellHeight, 20);
  d = ParseDisplayDescription("sixel", &error);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->sixel);
  // "sixel" without a size switches sixel on and leaves the largest size at 0.
  EXPECT_EQ(d->sixelWidth, 0);
  EXPECT_EQ(d->rows, 30);  // the rest as by default
  EXPECT_EQ(*ParseDisplayDescription("", &error), HeadlessConsole::kDefaultDisplay);
  EXPECT_FALSE(ParseDisplayDescription("nographics", &error)->graphics);
  for (const char* bad :
       {"80x", "x25", "80x25x", "0x25", "colour", "sixel=big", "truecolor=1", "80x25,,"}) {
    // One bad item spoils the whole description. "80x25,," fails on its empty items although the
    // size in front is good.
    EXPECT_FALSE(ParseDisplayDescription(bad, &error)) << bad;
    EXPECT_NE(error.find("unknown display item"), std::string::npos);
  }
}

TEST(RunProgram, HeadlessFromTheEnvironment) {
  const std::filesystem::path dir = MakePrivateDirectory("vt_platform_run");
  std::string screen = (dir / "final.txt").string();
  setenv("VANTREL_KEYS", "Z{Esc}", 1);
  setenv("VANTREL_SCREEN", screen.c_str(), 1);
  setenv("VANTREL_DATE", "1989-03-31", 1);
  setenv("VANTREL_SCREENS_DIR", (dir / "screens").string().c_str(), 1);
  int status = RunProgram([](Console& c) {
    c.Screen().Print(c.Keys().WaitKey());
    if (c.Time().Today().year != 1989) return 9;
    // Ending by exception must give the thrown status and still write the final screen. A return
    // of 9 would mean that the date was not taken over.
    if (c.Keys().WaitKey() == "\x1b") throw EndProgram{4};
    return 0;
  });
  EXPECT_EQ(status, 4);
  std::ifstream in(screen);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.substr(0, 2), "Z ");
  EXPECT_TRUE(std::filesystem::exists(dir / "screens" / "0001.txt"));  // one per key wait
  EXPECT_TRUE(std::filesystem::exists(dir / "screens" / "0002.txt"));
  unsetenv("VANTREL_SCREENS_DIR");
  // An exception other than EndProgram becomes status 1 and does not leave RunProgram.
  EXPECT_EQ(RunProgram([](Console&) -> int { throw std::runtime_error("broken"); }), 1);
  setenv("VANTREL_KEYS", "{Bad}", 1);
  EXPECT_EQ(RunProgram([](Console&) { return 0; }), 1);
  // Replaces the bad script, so that the next failure can come only from the date.
  setenv("VANTREL_KEYS", "", 1);
  setenv("VANTREL_DATE", "31.3.89", 1);
  EXPECT_EQ(RunProgram([](Console&) { return 0; }), 1);
  unsetenv("VANTREL_DATE");
  setenv("VANTREL_DISPLAY", "80x25,sixel", 1);
  // The returned 5 shows that the display reached the console: sixel is on, and 25 rows are too
  // few for mode 12.
  EXPECT_EQ(RunProgram([](Console& c) {
              return c.Capabilities().sixel && !c.Gfx().ModeAvailable(12) ? 5 : 0;
            }),
            5);
  setenv("VANTREL_DISPLAY", "huge", 1);
  EXPECT_EQ(RunProgram([](Console&) { return 0; }), 1);
  for (const char* v : {"VANTREL_KEYS", "VANTREL_SCREEN", "VANTREL_DATE", "VANTREL_DISPLAY"})
    unsetenv(v);
  std::filesystem::remove_all(dir);
  // This file lies in the working directory and not in `dir`, so it is removed separately; remove
  // does not mind if it is absent.
  std::filesystem::remove("lpt1.prn");
}

}  // namespace
}  // namespace vt
