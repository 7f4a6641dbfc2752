// The 40-column title field (a new system, a copy, a new title): a line typed into a field drawn
// in the highlight colours, ended by Enter.
#pragma once

#include <string>
#include <string_view>

#include "screen/screen_context.h"

namespace vt {

inline constexpr int kTitleLength = 40;

// Clears the row, draws the field at its column 1 and reads the line: printable characters are
// appended (at most 40), Backspace drops the last one, Enter ends. Returns the line.
std::string ReadTitle(ScreenContext& ctx, int row);

// The quick tour's title: the field is drawn and the text written into it one character at a
// time from column 1, with a short pause after each character.
void TypeTourTitle(ScreenContext& ctx, int row, std::string_view title);

}  // namespace vt
