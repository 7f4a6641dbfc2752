#include "screen/screen_context.h"

namespace vt {

void SetNormalColours(ScreenContext& ctx) {
  ctx.Screen().SetColour(ctx.config.textFg, ctx.config.textBg);
}
void SetTitleColours(ScreenContext& ctx) {
  ctx.Screen().SetColour(ctx.config.titleFg, ctx.config.titleBg);
}
void SetFrameColours(ScreenContext& ctx) {
  ctx.Screen().SetColour(ctx.config.frameFg, ctx.config.frameBg);
}
void SetStatusColours(ScreenContext& ctx) {
  ctx.Screen().SetColour(ctx.config.statusFg, ctx.config.statusBg);
}
void SetHighlightColours(ScreenContext& ctx) {
  ctx.Screen().SetColour(ctx.config.highlightFg, ctx.config.highlightBg);
}

void ClearScreen(ScreenContext& ctx) {
  ctx.Screen().ResetPrintArea();
  ctx.Screen().ClearPrintArea();
}

}  // namespace vt
