/*
 * Exercises the text screen's cursor, colours, wrapping, scrolling and modes, then the code page
 * 437 conversions and the seeded random generator. Rows and columns count from 1, and the screen
 * tests read results back through At, RowText and the cursor getters. Several expectations depend
 * on the wrap being held back: a glyph in the last column leaves the cursor there until more
 * output arrives. Random is checked against fixed draws as well as against itself.
 */
#include <gtest/gtest.h>

#include "platform/console.h"

namespace vt {
namespace {

TEST(TextScreen, PrintAdvancesTheCursorAndUsesTheCurrentColours) {
  TextScreen s;
  s.SetColour(14, 1);
  s.Locate(3, 10);
  s.Print("AB");
  // 0x1E packs background 1 into the high half and foreground 14 into the low half.
  EXPECT_EQ(s.At(3, 10), (Cell{'A', 0x1E}));
  EXPECT_EQ(s.At(3, 11), (Cell{'B', 0x1E}));
  EXPECT_EQ(s.CursorRow(), 3);
  EXPECT_EQ(s.CursorColumn(), 12);
  // SetColour affects later output only, so the cell after the text keeps the colours the screen
  // was cleared with.
  EXPECT_EQ(s.At(3, 12), (Cell{' ', 0x07}));
}

TEST(TextScreen, TextWrapsAtTheRightEdge) {
  TextScreen s;
  s.Locate(2, 79);
  s.Print("xyz");
  EXPECT_EQ(s.At(2, 79).ch, 'x');
  EXPECT_EQ(s.At(2, 80).ch, 'y');
  EXPECT_EQ(s.At(3, 1).ch, 'z');
  EXPECT_EQ(s.CursorRow(), 3);
  EXPECT_EQ(s.CursorColumn(), 2);
}

TEST(TextScreen, FillingTheLastRowToTheCornerDoesNotScroll) {
  TextScreen s;
  s.Locate(1, 1);
  s.Print("top");
  s.Locate(25, 1);
  s.Print(std::string(80, '='));
  EXPECT_EQ(s.RowText(1).substr(0, 3), "top");
  EXPECT_EQ(s.RowText(25), std::string(80, '='));
  // A full row followed by a line end advances one row only, as PRINT does.
  s.Locate(5, 1);
  // If the 80th dash wrapped at once, the cursor would already be on row 6 and the line end would
  // take it to row 7.
  s.PrintLine(std::string(80, '-'));
  EXPECT_EQ(s.CursorRow(), 6);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(TextScreen, ScrollingStaysInsideThePrintArea) {
  TextScreen s;
  for (int r = 1; r <= 25; ++r) s.Put(r, 1, Cell{static_cast<uint8_t>('A' + r - 1), 0x07});
  s.SetColour(7, 4);
  s.SetPrintArea(10, 12);
  EXPECT_EQ(s.CursorRow(), 10);
  s.PrintLine("one");
  s.PrintLine("two");
  s.PrintLine("three");  // printed on row 12, then the area scrolls
  // The third line end found the cursor on the area's bottom row, so "one" was lost, "two" went to
  // row 10 and "three" to row 11, and "four" lands on the blank row 12.
  s.Print("four");
  EXPECT_EQ(s.RowText(10).substr(0, 5), "two  ");
  EXPECT_EQ(s.RowText(11).substr(0, 5), "three");
  EXPECT_EQ(s.RowText(12).substr(0, 5), "four ");
  EXPECT_EQ(s.At(12, 80), (Cell{' ', 0x47}));  // the new row takes the current colours
  EXPECT_EQ(s.At(9, 1).ch, 'I');               // rows outside the area stay
  EXPECT_EQ(s.At(13, 1).ch, 'M');
  s.ClearPrintArea();
  EXPECT_EQ(s.At(11, 1), (Cell{' ', 0x47}));
  EXPECT_EQ(s.At(13, 1).ch, 'M');
  EXPECT_EQ(s.CursorRow(), 10);
  s.ResetPrintArea();
  EXPECT_EQ(s.PrintAreaTop(), 1);
  EXPECT_EQ(s.PrintAreaBottom(), 25);
}

TEST(TextScreen, LineEndsInPrintedText) {
  TextScreen s;
  s.Print("a\r\nb\rc\nd");
  EXPECT_EQ(s.At(1, 1).ch, 'a');
  EXPECT_EQ(s.At(2, 1).ch, 'b');
  EXPECT_EQ(s.At(3, 1).ch, 'c');
  EXPECT_EQ(s.At(4, 1).ch, 'd');
}

TEST(TextScreen, ModesAndClipping) {
  TextScreen s;
  for (auto [cols, rows] : {std::pair{80, 25}, {40, 25}, {80, 30}}) {
    s.SetMode(cols, rows);
    EXPECT_EQ(s.Cells().size(), static_cast<size_t>(cols * rows));
    EXPECT_EQ(s.PrintAreaBottom(), rows);
    s.Locate(99, 99);
    EXPECT_EQ(s.CursorRow(), rows);
    EXPECT_EQ(s.CursorColumn(), cols);
  }
  s.Put(0, 1, Cell{'X', 0x07});  // outside: ignored
  EXPECT_EQ(s.At(31, 1), Cell{});
}

TEST(TextScreen, AttributesAndBlink) {
  struct Case {
    int fg, bg;
    uint8_t attr;
  } cases[] = {
      {7, 0, 0x07},  {14, 1, 0x1E}, {11, 6, 0x6B}, {0, 7, 0x70}, {27, 1, 0x9B},  // 16 + 11 blinks
      {16, 0, 0x80},                                                             // blinking black
      {15, 9, 0x1F},  // background above 7 taken modulo 8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeAttribute(c.fg, c.bg), c.attr) << c.fg << "/" << c.bg;
    Cell cell{'x', c.attr};
    EXPECT_EQ(cell.Blink(), c.fg >= 16);
    EXPECT_EQ(cell.Foreground(), c.fg % 16);
    EXPECT_EQ(cell.Background(), c.bg % 8);
  }
}

TEST(Cp437, GlyphsOfTheScreenCharacters) {
  struct Case {
    uint8_t code;
    const char* utf8;
  } cases[] = {
      {218, "┌"}, {191, "┐"}, {192, "└"}, {217, "┘"}, {196, "─"}, {179, "│"}, {24, "↑"},
      {25, "↓"},  {26, "→"},  {27, "←"},  {1, "☺"},   {3, "♥"},   {127, "⌂"}, {201, "╔"},
      {205, "═"}, {186, "║"}, {219, "█"}, {225, "ß"}, {156, "£"}, {'A', "A"}, {0, " "},
  };
  for (const auto& c : cases) {
    std::string one(1, static_cast<char>(c.code));
    EXPECT_EQ(Cp437ToUtf8(one), c.utf8) << int(c.code);
    if (c.code != 0) {
      EXPECT_EQ(Utf8ToCp437(c.utf8), one) << int(c.code);
    }
  }
  // Every code but 0 has its own glyph, so the table round-trips (0 shows as a blank).
  for (int i = 1; i < 256; ++i) {
    std::string one(1, static_cast<char>(i));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << i;
  }
  // The euro sign has no code here and its three UTF-8 bytes become a single question mark; the
  // stray byte 0xFF, which is not valid UTF-8, becomes one too.
  EXPECT_EQ(Utf8ToCp437("a€b\xff"), "a?b?");
  EXPECT_EQ(Utf8ToCp437("\r\t"), "\r\t");
}

TEST(Random, SameSeedSameDrawsInRange) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    double x = a.Next();
    EXPECT_EQ(x, b.Next());
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
    // Two seeds may agree on a single draw by chance, so one difference anywhere in the 1000 draws
    // is enough.
    differs |= x != c.Next();
  }
  EXPECT_TRUE(differs);
  // Fixed values: the sequence must not change between versions or machines.
  Random d(1);
  EXPECT_DOUBLE_EQ(d.Next(), 0.91259720359445318);
  EXPECT_DOUBLE_EQ(d.Next(), 0.21948196289526756);
  EXPECT_DOUBLE_EQ(d.Next(), 0.42623444944516642);
  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.Next(), b.Next());
}

}  // namespace
}  // namespace vt
