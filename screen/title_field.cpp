/*
 * Edits or plays a title in a one-row field. Both paths keep the text in a string of their own and
 * redraw the whole field from it after a change, so nothing is ever read back from the screen.
 */
#include "screen/title_field.h"

#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

// The row cleared in its zone's colours, so that nothing it showed before stays beside the field.
void ClearRowOfField(ScreenContext& ctx, int row) {
  ClearRows(ctx, row, row);
}

void DrawField(ScreenContext& ctx, int row, const std::string& text) {
  TextScreen& screen = ctx.Screen();
  SetHighlightColours(ctx);
  screen.Locate(row, 1);
  std::string field = text;
  // Padding to the full width wipes the character a Backspace removed: "AB" prints as 2 letters
  // and 38 blanks.
  field.resize(kTitleLength, ' ');
  screen.Print(field);
  // Printing leaves the cursor behind the padding, so it is put back after the text: column 3 for
  // "AB".
  screen.Locate(row, static_cast<int>(text.size()) + 1);
}

}  // namespace

std::string ReadTitle(ScreenContext& ctx, int row) {
  TextScreen& screen = ctx.Screen();
  std::string title;
  ClearRowOfField(ctx, row);
  DrawField(ctx, row, title);
  screen.ShowCursor(true);
  for (;;) {
    const std::string key = WaitKey(ctx);
    if (key.size() != 1) continue;  // extended keys are not text
    const unsigned char c = static_cast<unsigned char>(key[0]);
    if (c == key::kEnter) break;
    if (c == key::kBackspace) {
      if (!title.empty()) title.pop_back();
    } else if (c >= 32 && c != 127 && static_cast<int>(title.size()) < kTitleLength) {
      title += static_cast<char>(c);
    }
    DrawField(ctx, row, title);
  }
  screen.ShowCursor(false);
  SetNormalColours(ctx);
  return title;
}

void TypeTourTitle(ScreenContext& ctx, int row, std::string_view title) {
  std::string typed;
  ClearRowOfField(ctx, row);
  DrawField(ctx, row, typed);
  for (char c : title) {
    typed += c;
    DrawField(ctx, row, typed);
    ctx.console.Time().Sleep(0.05);
  }
  SetNormalColours(ctx);
}

}  // namespace vt
