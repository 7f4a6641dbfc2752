// The zones of the standard screen, PrintRow, the message box and the notice.
#include "screen/zones.h"

#include <unistd.h>

#include "screen/tests/screen_fixture.h"

namespace vt {
namespace {

using testing::ScreenTest;

class ScreenZones : public ScreenTest {};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(ScreenZones, ClearRowsPaintsEveryZone) {
  ClearRows(ctx_, 1, 25);
  const ScreenConfig& c = ctx_.config;
  EXPECT_EQ(Row(1), Repeat("─", 80));
  EXPECT_EQ(At(1, 40).attr, Attr(c.titleFg, c.titleBg));
  for (int row : {2, 5, 19, 23}) EXPECT_EQ(At(row, 40).attr, Attr(c.frameFg, c.frameBg)) << row;
  for (int row : {6, 12, 18}) {
    EXPECT_EQ(At(row, 10).attr, Attr(c.frameFg, c.frameBg)) << row;
    EXPECT_EQ(At(row, 11).attr, Attr(c.textFg, c.textBg)) << row;
    EXPECT_EQ(At(row, 70).attr, Attr(c.textFg, c.textBg)) << row;
    EXPECT_EQ(At(row, 71).attr, Attr(c.frameFg, c.frameBg)) << row;
  }
  EXPECT_EQ(At(24, 1).attr, Attr(c.textFg, c.textBg));
  EXPECT_EQ(At(25, 80).attr, Attr(c.statusFg, c.statusBg));
  EXPECT_EQ(Trimmed(25), "");
  EXPECT_EQ(console_.Screen().CursorRow(), 25);
  EXPECT_EQ(console_.Screen().CursorColumn(), 1);
}

TEST_F(ScreenZones, PrintRowByRowAndAlignment) {
  const std::string seventy(70, 'x');
  struct Case {
    std::string text;
    int row, align;
    int shownRow;
    std::string expected;  // the whole row as text
  };
  const Case cases[] = {
      // A centred title sits in a horizontal line.
      {"REPORTS", 1, 1, 1, Repeat("─", 35) + " REPORTS " + Repeat("─", 36)},
      {"AVAILABLE STOCKS", 2, 1, 2,
       std::string(31, ' ') + " AVAILABLE STOCKS " + std::string(31, ' ')},
      {"Esc to Back Up   ", 25, 0, 25, "Esc to Back Up" + std::string(66, ' ')},
      // The work area is columns 11 .. 70; a text too long for it goes to row 5.
      {"Menu text", 10, 0, 10, std::string(10, ' ') + "Menu text" + std::string(61, ' ')},
      {seventy, 10, 0, 5, seventy + std::string(10, ' ')},
      // Rows 1 and 2 are 80 wide: a 70-character text stays there.
      {seventy, 1, 1, 1, Repeat("─", 4) + " " + seventy + " " + Repeat("─", 4)},
      {seventy, 2, 0, 2, seventy + std::string(10, ' ')},
      // A text longer than the row is cut, so that row 25 never scrolls the screen.
      {std::string(90, 'y'), 25, 0, 25, std::string(80, 'y')},
  };
  for (const Case& c : cases) {
    ClearRows(ctx_, 1, 25);
    PrintRow(ctx_, c.text, c.row, c.align);
    EXPECT_EQ(Row(c.shownRow), c.expected) << "row " << c.row << " text " << c.text;
    if (c.shownRow != 1) {
      EXPECT_EQ(Row(1), Repeat("─", 80)) << "the screen scrolled";
    }
  }
  // Row 1 in title colours, row 2 in frame colours.
  PrintRow(ctx_, "T", 1, 1);
  EXPECT_EQ(At(1, 1).attr, Attr(ctx_.config.titleFg, ctx_.config.titleBg));
  PrintRow(ctx_, "F", 2, 1);
  EXPECT_EQ(At(2, 80).attr, Attr(ctx_.config.frameFg, ctx_.config.frameBg));
}

TEST_F(ScreenZones, NoticeIsCentredOnRows17To19) {
  struct Case {
    int length, column;
  };
  // (81 − (n + 2)) / 2, a half to the even neighbour: 24.5 gives 24, 24 gives 24.
  for (const Case c : {Case{30, 24}, Case{31, 24}, Case{13, 33}, Case{78, 1}}) {
    ClearRows(ctx_, 1, 25);
    console_.Screen().Locate(8, 12);
    ShowNotice(ctx_, std::string(c.length, 'n'));
    EXPECT_EQ(Cells(17, c.column, c.column), "┌") << c.length;
    EXPECT_EQ(Cells(18, c.column, c.column + c.length + 1), "│" + std::string(c.length, 'n') + "│");
    EXPECT_EQ(Cells(19, c.column + c.length + 1, c.column + c.length + 1), "┘");
    EXPECT_EQ(At(18, c.column + 1).attr, Attr(ctx_.config.statusFg, ctx_.config.statusBg));
    EXPECT_EQ(console_.Screen().CursorRow(), 8);
    EXPECT_EQ(console_.Screen().CursorColumn(), 12);
    EXPECT_EQ(console_.Screen().PrintAreaTop(), 1);
  }
  ClearNotice(ctx_);
  EXPECT_EQ(Trimmed(18), "");
  EXPECT_EQ(console_.Screen().CursorRow(), 8);
}

TEST_F(ScreenZones, MessageBoxCutsLongLines) {
  ShowMessageBox(ctx_, std::string(90, 'a'), "second", "");
  EXPECT_EQ(Row(19), "┌" + Repeat("─", 78) + "┐");
  EXPECT_EQ(Row(20), "│" + std::string(78, 'a') + "│");
  EXPECT_EQ(Row(21), "│second" + std::string(72, ' ') + "│");
  EXPECT_EQ(Row(23), "└" + Repeat("─", 78) + "┘");
  EXPECT_EQ(At(20, 2).attr, Attr(ctx_.config.titleFg, ctx_.config.titleBg));
  EXPECT_EQ(console_.Screen().ForegroundColour(), ctx_.config.textFg);
}

// A long text is broken between words into the box's three lines; a word longer than a line is
// cut, and what does not fit in three lines is left out.
TEST_F(ScreenZones, MessageBoxTextIsBrokenBetweenWords) {
  const std::string seventy(70, 'x');
  ShowMessageBoxText(ctx_, seventy + " a word " + std::string(80, 'y') + " z last words");
  EXPECT_EQ(Row(20), "│" + seventy + " a word │");
  EXPECT_EQ(Row(21), "│" + std::string(78, 'y') + "│");
  EXPECT_EQ(Row(22), "│yy z last words" + std::string(63, ' ') + "│");
  ShowMessageBoxText(ctx_, seventy + " one " + seventy + " two " + seventy + " three " + seventy);
  EXPECT_EQ(Row(22), "│" + seventy + " three  │");
}

TEST_F(ScreenZones, PrintBlinkingLeavesBlinkingTextColours) {
  console_.Screen().Locate(24, 1);
  PrintBlinking(ctx_, "U");
  console_.Screen().Print("p");
  EXPECT_TRUE(At(24, 1).Blink());
  EXPECT_EQ(At(24, 1).Foreground(), ctx_.config.titleFg);
  EXPECT_TRUE(At(24, 2).Blink());
  EXPECT_EQ(At(24, 2).Foreground(), ctx_.config.textFg);
}

TEST_F(ScreenZones, TextsAreDrawnAsGlyphsOnTheirRow) {
  ClearRows(ctx_, 1, 25);
  PrintRow(ctx_, "A\nB\r\nC", 3, 0);
  EXPECT_EQ(Trimmed(3), "A◙B♪◙C");
  EXPECT_EQ(Trimmed(4), "");
  ShowMessageBox(ctx_, "one\ntwo", "", "");
  EXPECT_EQ(Cells(20, 1, 9), "│one◙two ");
}

// The standard screen with every zone in use, as text and colours.
TEST_F(ScreenZones, GoldenStandardScreen) {
  ClearRows(ctx_, 1, 25);
  PrintRow(ctx_, "A TITLE", 1, 1);
  PrintRow(ctx_, "AVAILABLE STOCKS", 2, 1);
  PrintRow(ctx_, "A line of the work area", 8, 0);
  PrintRow(ctx_, "A centred line of the work area", 10, 1);
  PrintRow(ctx_, std::string(70, 'x'), 12, 0);  // too long for the work area: row 5
  PrintRow(ctx_, "The prompt line", 24, 0);
  PrintRow(ctx_, "The status line", 25, 0);
  console_.Screen().Locate(14, 20);
  PrintCentred(ctx_, "centred on row 14");
  console_.Screen().Locate(16, 11);
  PrintBlinking(ctx_, "U");
  console_.Screen().Print("p or ");
  ShowMessageBox(ctx_, "The first line of a message box", "the second", "and the third");
  ShowNotice(ctx_, "A notice");
  EXPECT_EQ(Golden("zones"), "");
}

}  // namespace
}  // namespace vt
