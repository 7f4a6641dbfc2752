// The fixed zones of the standard screen and the drawing operations built on them: clearing
// rows zone by zone, printing a line into a row, centring text, the three-line message box
// and the one-line notice.
//
//   row 1       title line     titleFg on titleBg, cleared to a line of ─
//   rows 2..5   upper frame    frameFg on frameBg
//   rows 6..18  work area      columns 11..70 in textFg on textBg, the sides in frame colours
//   rows 19..23 lower frame    frameFg on frameBg
//   row 24      prompt line    textFg on textBg
//   row 25      status line    statusFg on statusBg
#pragma once

#include <string>
#include <string_view>

#include "screen/screen_context.h"

namespace vt {

// Every text below is drawn as its code-page-437 glyphs: a line feed or carriage return inside a
// title or a stored text shows as its glyph and keeps the text on its row.

// Code-page-437 characters of the screens.
namespace cp {
inline constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0',
                      kBottomRight = '\xD9', kHorizontal = '\xC4', kVertical = '\xB3',
                      kArrowUp = '\x18', kArrowDown = '\x19', kArrowRight = '\x1A',
                      kArrowLeft = '\x1B';
}  // namespace cp

// Clears rows first .. last zone by zone; the cursor ends at column 1 of the last row cleared
// and the current colours are those of its zone.
void ClearRows(ScreenContext& ctx, int first, int last);

// Prints text into a row: align 0 left, 1 centred (with one blank each side). A text longer
// than 60 characters meant for the work area goes to row 5 instead. No line feed follows.
void PrintRow(ScreenContext& ctx, std::string_view text, int row, int align);

// Prints text on the cursor's row, centred on column 40 (half its length to the left, rounded
// towards the left edge), in the current colours.
void PrintCentred(ScreenContext& ctx, std::string_view text);

// A three-line box on rows 19 .. 23 in the title colours; lines are cut to 78 characters.
void ShowMessageBox(ScreenContext& ctx, std::string_view line1, std::string_view line2,
                    std::string_view line3);
// The text in that box, broken between words (a word longer than a line is cut); what does not
// fit in three lines is left out.
void ShowMessageBoxText(ScreenContext& ctx, std::string_view text);

// A one-line box on rows 17 .. 19, centred, in the status colours; the cursor is kept.
void ShowNotice(ScreenContext& ctx, std::string_view text);
// The left column of the notice box for a text of n characters.
int NoticeColumn(int n);
// Clears rows 17 .. 19 and puts the cursor back where it was.
void ClearNotice(ScreenContext& ctx);

// Prints text blinking in the title colours; what is printed next blinks in the text colours.
void PrintBlinking(ScreenContext& ctx, std::string_view text);

// Rounds to the nearest integer, a half to the even neighbour.
int RoundHalfEven(double value);

}  // namespace vt
