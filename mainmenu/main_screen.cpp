/*
 * Paints the 80-column main menu in two layers and lets keys move its highlight. DrawMainScreen
 * clears everything and draws the frame's rows 24 and 25; DrawMenuBar adds the top, sides and bar,
 * so it has to run second. MenuBarSelect repaints that upper layer after a move and keeps no state
 * but the position.
 */
#include "mainmenu/main_screen.h"

#include <algorithm>
#include <string>

#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

constexpr int kBarRow = 2;
// Titles and items are held in fields of this width; the bar shows a title's first 12.
constexpr std::size_t kItemFieldWidth = 30, kTitleWidth = 12;

// The column of a menu's title on the bar and of its items below it.
int MenuColumn(int menu) {
  // Menus 1 to 5 start at columns 5, 17, 29, 41 and 53; the step equals the title width, so
  // neighbouring titles touch without overlapping.
  return 12 * menu - 7;
}

std::string Padded(std::string_view text, std::size_t width) {
  // A long text is cut and a short one filled, so the highlight has an even width.
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

void DrawTourBox(ScreenContext& ctx) {
  TextScreen& s = ctx.Screen();
  SetFrameColours(ctx);
  const std::string line(58, cp::kHorizontal);
  s.Locate(9, 10);
  s.Print(cp::kTopLeft + line + cp::kTopRight);
  s.Locate(10, 10);
  // Without std::string, a character plus a bare literal would be pointer arithmetic. The text
  // must stay 58 wide to match the border.
  s.Print(cp::kVertical +
          std::string("                  Q U I C K   T O U R                     ") +
          cp::kVertical);
  s.Locate(11, 10);
  s.Print(cp::kVertical +
          std::string("  PRESS ANY KEY TO MOVE TO NEXT STEP OR F10 TO END TOUR   ") +
          cp::kVertical);
  s.Locate(12, 10);
  s.Print(cp::kBottomLeft + line + cp::kBottomRight);
}

}  // namespace

void DrawMainScreen(ScreenContext& ctx) {
  TextScreen& s = ctx.Screen();
  const ScreenConfig& c = ctx.config;
  SetNormalColours(ctx);
  ClearScreen(ctx);
  SetTitleColours(ctx);
  s.Locate(25, 1);
  s.Print(cp::kBottomLeft + std::string(29, cp::kHorizontal));
  s.SetColour(c.titleBg, c.titleFg);
  s.Print(" VANTREL ");
  SetTitleColours(ctx);
  // The name ends in column 39, so 40 line characters fill columns 40 to 79 and the corner lands
  // in 80.
  s.Print(std::string(79 - s.CursorColumn() + 1, cp::kHorizontal) + cp::kBottomRight);
  s.Locate(24, 1);
  s.Print(cp::kVertical + std::string(30, ' ') + "M a i n   M e n u" + std::string(31, ' ') +
          cp::kVertical);
  ShowNotice(ctx, MenuBarHint());
}

void DrawMenuBar(ScreenContext& ctx, BarPosition position, bool tourRunning) {
  TextScreen& s = ctx.Screen();
  // Wipes the previously pulled-down items. The tour box begins on row 9, so it must be drawn
  // after this; its rows 11 and 12 stay until DrawMainScreen clears them.
  ClearRows(ctx, 2, 10);
  if (tourRunning) DrawTourBox(ctx);
  SetFrameColours(ctx);
  for (int row = 2; row <= 23; ++row) {
    s.Locate(row, 1);
    s.Print(std::string(1, cp::kVertical));
    s.Locate(row, 80);
    s.Print(std::string(1, cp::kVertical));
  }
  s.Locate(1, 1);
  s.Print(cp::kTopLeft + std::string(78, cp::kHorizontal) + cp::kTopRight);
  s.Locate(kBarRow, 2);
  s.Print(std::string(78, ' '));

  const auto& bar = MainMenuBar();
  for (int m = 1; m <= kBarMenuCount; ++m) {
    const BarMenu& menu = bar[static_cast<std::size_t>(m - 1)];
    if (m == position.menu) {
      SetStatusColours(ctx);
    } else {
      SetFrameColours(ctx);
    }
    s.Locate(kBarRow, MenuColumn(m));
    s.Print(Padded(menu.title, kTitleWidth));
    if (m != position.menu) continue;
    // The items pulled down under the title, each in its field; under ORDER the field stops
    // before the frame's right side.
    const std::size_t width =
        std::min(kItemFieldWidth, static_cast<std::size_t>(80 - MenuColumn(m)));
    // For ORDER the width is min(30, 80 - 53) = 27, columns 53 to 79.
    for (int i = 1; i <= static_cast<int>(menu.items.size()); ++i) {
      if (i == position.item) {
        SetHighlightColours(ctx);
      } else {
        SetNormalColours(ctx);
      }
      s.Locate(kBarRow + i, MenuColumn(m));
      s.Print(Padded(menu.items[static_cast<std::size_t>(i - 1)].text, width));
    }
  }
  SetNormalColours(ctx);
}

BarPosition MenuBarSelect(ScreenContext& ctx, BarPosition position, bool tourRunning) {
  for (;;) {
    const std::optional<BarMove> move = MoveOfKey(KeyCode(WaitKey(ctx)));
    if (!move) continue;
    position = Moved(position, *move);
    // Enter returns without a redraw. Nothing is drawn on entry either, so the caller draws the
    // bar first.
    if (*move == BarMove::kChoose) return position;
    DrawMenuBar(ctx, position, tourRunning);
  }
}

}  // namespace vt
