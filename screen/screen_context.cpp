/*
 * Looks up steps of the tour script and switches the console's current colours; the setters draw
 * nothing, so they must precede the printing they apply to.
 */
#include "screen/screen_context.h"

namespace vt {

int TourState::MenuOfStep(int k) const {
  // Step 1 reads script[0]; in a two-step script, steps 0 and 3 both give 0.
  return k >= 1 && k <= static_cast<int>(script.size()) ? script[k - 1].menu : 0;
}

int TourState::ItemOfStep(int k) const {
  return k >= 1 && k <= static_cast<int>(script.size()) ? script[k - 1].item : 0;
}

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
  // Without this reset, only a print area narrowed earlier would be cleared.
  ctx.Screen().ResetPrintArea();
  ctx.Screen().ClearPrintArea();
}

}  // namespace vt
