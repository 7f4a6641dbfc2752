// The message shown in place of the screen when the terminal is smaller than the screen needs,
// laid out to fit whatever size the terminal has.
#pragma once

#include <string>
#include <vector>

namespace vt {

// The lines of the message for a terminal of columns × rows: words wrapped at blanks, a word
// wider than the terminal cut into pieces, each line at most `columns` characters (UTF-8
// counted by character) and at most `rows` lines. When the whole message does not fit, a
// shorter one ("Enlarge to 80 × 25") is laid out instead, and what still does not fit is left
// off: nothing is ever written past the terminal's edge, where it would wrap or scroll over
// what was written before.
std::vector<std::string> TooSmallMessageLines(int needColumns, int needRows, int columns, int rows);

}  // namespace vt
