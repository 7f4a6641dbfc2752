#include "startup/text_title.h"

#include <algorithm>
#include <string>
#include <utility>

#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

namespace box {
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC',
               kHorizontal = '\xCD', kVertical = '\xBA';
}  // namespace box

// Pause between two boxes of the animation.
constexpr double kFrameSeconds = 0.015;

void DrawTitleBox(TextScreen& s, const TitleBox& b) {
  const std::string line(static_cast<std::size_t>(b.width), box::kHorizontal);
  const std::string blank(static_cast<std::size_t>(b.width), ' ');
  s.Locate(b.top, b.left);
  s.Print(box::kTopLeft + line + box::kTopRight);
  for (int row = b.top + 1; row < b.top + b.height; ++row) {
    s.Locate(row, b.left);
    s.Print(box::kVertical + blank + box::kVertical);
  }
  s.Locate(b.top + b.height, b.left);
  s.Print(box::kBottomLeft + line + box::kBottomRight);
}

void PrintCentredOn(ScreenContext& ctx, int row, std::string_view text) {
  ctx.Screen().Locate(row, 1);
  PrintCentred(ctx, text);
}

}  // namespace

TitleBox TitleBoxAt(int i) {
  TitleBox b;
  b.width = 5 * i;
  b.left = (80 - b.width) / 2;
  // The box grows in height until step 10 and then only widens; the last two steps move it up
  // so that it settles in the middle of the screen.
  b.height = (std::min(i, 10) + 5) / 2 + 1;
  b.top = i <= 12 ? i : 24 - i;
  return b;
}

void ShowTextTitle(ScreenContext& ctx) {
  ctx.console.Gfx().SetMode(0);
  TextScreen& s = ctx.Screen();
  s.ResetPrintArea();
  SetNormalColours(ctx);
  s.ClearPrintArea();
  const ScreenConfig& c = ctx.config;
  const std::pair<int, int> pairs[] = {
      {c.statusFg, c.statusBg}, {c.textFg, c.textBg}, {c.titleFg, c.titleBg}};
  for (const auto& [fg, bg] : pairs) {
    s.SetColour(fg, bg);
    for (int i = 1; i <= kTitleBoxSteps; ++i) {
      DrawTitleBox(s, TitleBoxAt(i));
      ctx.console.Time().Sleep(kFrameSeconds);
    }
  }
  // The name in the settled box (rows 10 .. 18), in its colours.
  PrintCentredOn(ctx, 12, "V A N T R E L");
  PrintCentredOn(ctx, 14, "Design trading systems and test them on weekly market data");
  PrintCentredOn(ctx, 16, "Stocks, industry groups and market indexes");
  SetStatusColours(ctx);
  PrintCentredOn(ctx, 22, "Press any key to begin");
  WaitKey(ctx);
  SetNormalColours(ctx);
}

}  // namespace vt
