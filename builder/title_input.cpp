/*
 * Shows a title growing in a one-row field, typed by the user or played by the tour. Both ways
 * keep the text in a local string and redraw the whole field from it after a change. DrawField
 * leaves the highlight colours set, so each caller restores the normal ones when it is done.
 */
#include "builder/title_input.h"

#include <cstdio>

#include "builder/builder_session.h"
#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

void DrawField(BuilderSession& s, int row, const std::string& text) {
  TextScreen& screen = s.screen.Screen();
  SetHighlightColours(s.screen);
  screen.Locate(row, 1);
  std::string field = text;
  // Padding to the full width wipes what Backspace removed: "AB" is printed as AB and 38 spaces.
  field.resize(kTitleLength, ' ');
  screen.Print(field);
  // The cursor goes just after the text: column 1 when empty, column 3 after "AB".
  screen.Locate(row, static_cast<int>(text.size()) + 1);
}

}  // namespace

std::string ReadTitle(BuilderSession& s, int row) {
  TextScreen& screen = s.screen.Screen();
  std::string title;
  DrawField(s, row, title);
  screen.ShowCursor(true);
  for (;;) {
    const std::string key = WaitKey(s.screen);
    if (key.size() != 1) continue;  // extended keys are not text
    const unsigned char c = static_cast<unsigned char>(key[0]);
    if (c == key::kEnter) break;
    if (c == key::kBackspace) {
      if (!title.empty()) title.pop_back();
    } else if (c >= 32 && c != 127 && static_cast<int>(title.size()) < kTitleLength) {
      title += static_cast<char>(c);
    }
    DrawField(s, row, title);
  }
  screen.ShowCursor(false);
  SetNormalColours(s.screen);
  return title;
}

void TypeTourTitle(BuilderSession& s, int row, std::string_view title) {
  std::string typed;
  DrawField(s, row, typed);
  for (char c : title) {
    typed += c;
    DrawField(s, row, typed);
    s.screen.console.Time().Sleep(0.05);
  }
  SetNormalColours(s.screen);
}

std::string TodayAsCreationDate(BuilderSession& s) {
  const Clock::Date d = s.screen.console.Time().Today();
  char buf[16];
  // The remainders bound the width of each number, so the text fits buf.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  return buf;
}

}  // namespace vt
