/*
 * Draws rows, boxes and notices on an 80-column text screen, with colours chosen by row number.
 * Clearing and printing rows share one layout: a ruled title row 1, a work area in columns 11 to
 * 70 of rows 6 to 18, and full-width rows elsewhere, so a change to it must be made in both.
 * Message boxes cover rows 19 to 23 and notices rows 17 to 19, so the two overlap on row 19.
 */
#include "screen/zones.h"

#include <algorithm>
#include <cmath>

namespace vt {

// Ties go to the even neighbour under the default floating-point rounding mode: 2.5 gives 2 and
// 3.5 gives 4.
int RoundHalfEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

void ClearRows(ScreenContext& ctx, int first, int last) {
  TextScreen& s = ctx.Screen();
  const ScreenConfig& c = ctx.config;
  // Clamping keeps the loop on the screen; a range that is reversed or wholly outside clears
  // nothing.
  first = std::max(first, 1);
  last = std::min(last, s.Rows());
  for (int r = first; r <= last; ++r) {
    s.Locate(r, 1);
    if (r == 1) {
      SetTitleColours(ctx);
      s.Print(std::string(80, cp::kHorizontal));
    } else if (r >= 6 && r <= 18) {
      SetFrameColours(ctx);
      s.Print(std::string(10, ' '));
      SetNormalColours(ctx);
      s.Print(std::string(60, ' '));
      SetFrameColours(ctx);
      s.Print(std::string(10, ' '));
    } else {
      if (r == 24) {
        SetNormalColours(ctx);
      } else if (r == 25) {
        s.SetColour(c.statusFg, c.statusBg);
      } else {
        SetFrameColours(ctx);
      }
      s.Print(std::string(80, ' '));
    }
    // Leaves the cursor at the start of the last cleared row.
    s.Locate(r, 1);
  }
}

void PrintRow(ScreenContext& ctx, std::string_view text, int row, int align) {
  TextScreen& s = ctx.Screen();
  std::string t(text);
  // For an all-blank text the search returns npos, and adding 1 wraps it to 0, so the whole string
  // is erased.
  t.erase(t.find_last_not_of(' ') + 1);
  if (align == 1) t = " " + t + " ";
  // Text too wide for the work area moves to row 5, which has all 80 columns. This must precede
  // the choice of colours and width, and it counts the blanks added for centring: 59 characters
  // become 61 and move.
  if (row >= 6 && row <= 18 && t.size() > 60) row = 5;
  if (row == 1) {
    SetTitleColours(ctx);
  } else if ((row >= 2 && row <= 5) || (row >= 19 && row <= 23)) {
    SetFrameColours(ctx);
  } else if (row == 6 || row == 24) {
    SetNormalColours(ctx);
  } else if (row == 25) {
    SetStatusColours(ctx);
  }
  const bool workArea = row >= 6 && row <= 18;
  const int column = workArea ? 11 : 1;
  const int width = workArea ? 60 : 80;
  const char fill = row == 1 ? cp::kHorizontal : ' ';
  // The text stays inside its row: a longer one would wrap (and on row 25 scroll the screen).
  if (static_cast<int>(t.size()) > width) t.resize(width);
  const int length = static_cast<int>(t.size());
  std::string line;
  if (align == 1) {
    // "Hello" centred on row 10 is 7 long with its blanks, so the lead is floor(30 - 3.5) = 26.
    const int lead = std::max(0, static_cast<int>(std::floor(width / 2.0 - length / 2.0)));
    line = std::string(lead, fill) + t;
  } else {
    line = t;
  }
  if (static_cast<int>(line.size()) < width) line += std::string(width - line.size(), fill);
  line.resize(width);
  s.Locate(row, column);
  s.PrintGlyphs(line);
}

void PrintCentred(ScreenContext& ctx, std::string_view text) {
  TextScreen& s = ctx.Screen();
  // Eleven characters start at floor(40 - 5.5) = 34; texts of 78 or more start at column 1.
  const int column =
      std::max(1, static_cast<int>(std::floor(40 - static_cast<double>(text.size()) / 2)));
  s.Locate(s.CursorRow(), column);
  s.PrintGlyphs(text);
}

namespace {

std::string BoxLine(char left, char fill, char right, int inner) {
  return std::string(1, left) + std::string(inner, fill) + std::string(1, right);
}

// Cuts or pads to exactly the width, which keeps a box's right border in its column.
std::string Padded(std::string_view text, std::size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  t.resize(width, ' ');
  return t;
}

}  // namespace

void ShowMessageBox(ScreenContext& ctx, std::string_view line1, std::string_view line2,
                    std::string_view line3) {
  TextScreen& s = ctx.Screen();
  s.ResetPrintArea();
  SetTitleColours(ctx);
  s.Locate(19, 1);
  s.Print(BoxLine(cp::kTopLeft, cp::kHorizontal, cp::kTopRight, 78));
  const std::string_view lines[] = {line1, line2, line3};
  for (int i = 0; i < 3; ++i) {
    s.Locate(20 + i, 1);
    s.PrintGlyphs(cp::kVertical + Padded(lines[i], 78) + cp::kVertical);
  }
  s.Locate(23, 1);
  s.Print(BoxLine(cp::kBottomLeft, cp::kHorizontal, cp::kBottomRight, 78));
  SetNormalColours(ctx);
}

void ShowMessageBoxText(ScreenContext& ctx, std::string_view text) {
  constexpr std::size_t kWidth = 78;
  std::string_view lines[3];
  for (std::string_view& line : lines) {
    std::size_t cut = text.size();
    if (cut > kWidth) {
      // Searching from index 78 lets a word that ends exactly at the width stay whole. With no
      // usable blank the text is cut hard at 78; whatever remains after three lines is dropped.
      cut = text.rfind(' ', kWidth);
      if (cut == std::string_view::npos || cut == 0) cut = kWidth;
    }
    line = text.substr(0, cut);
    text.remove_prefix(cut);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  ShowMessageBox(ctx, lines[0], lines[1], lines[2]);
}

// The box is n + 2 wide with its borders: n = 20 gives 59 / 2 = 29.5, so column 30, and n = 78
// gives 0.5, rounded to 0 and raised to 1.
int NoticeColumn(int n) {
  return std::max(1, RoundHalfEven((81 - (n + 2)) / 2.0));
}

void ShowNotice(ScreenContext& ctx, std::string_view text) {
  TextScreen& s = ctx.Screen();
  const int row = s.CursorRow(), column = s.CursorColumn();
  const std::string t(text.substr(0, std::min<std::size_t>(text.size(), 78)));
  const int n = static_cast<int>(t.size());
  const int c = NoticeColumn(n);
  s.SetPrintArea(17, 19);
  SetStatusColours(ctx);
  s.Locate(17, c);
  s.Print(BoxLine(cp::kTopLeft, cp::kHorizontal, cp::kTopRight, n));
  s.Locate(18, c);
  s.PrintGlyphs(cp::kVertical + t + cp::kVertical);
  s.Locate(19, c);
  s.Print(BoxLine(cp::kBottomLeft, cp::kHorizontal, cp::kBottomRight, n));
  s.Locate(18, std::min(c + n, 80));
  s.ShowCursor(false);
  // The print area is reset before the cursor returns, as the saved row may lie outside rows 17 to
  // 19.
  s.ResetPrintArea();
  s.Locate(row, column);
  SetNormalColours(ctx);
}

// Blanks the full rows, not just the box, so content the notice covered has to be drawn again.
void ClearNotice(ScreenContext& ctx) {
  TextScreen& s = ctx.Screen();
  const int row = s.CursorRow(), column = s.CursorColumn();
  ClearRows(ctx, 17, 19);
  s.Locate(row, column);
}

void PrintBlinking(ScreenContext& ctx, std::string_view text) {
  TextScreen& s = ctx.Screen();
  s.SetColour(ctx.config.titleFg + 16, ctx.config.titleBg);
  s.PrintGlyphs(text);
  s.SetColour(ctx.config.textFg + 16, ctx.config.textBg);
}

}  // namespace vt
