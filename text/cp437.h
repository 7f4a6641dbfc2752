// Code page 437, the character set of the stored texts and of the PC text screen, to and from
// Unicode; and text made safe to send to a terminal or put in JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// Code page 437 to Unicode. Every one of the 256 codes has a glyph on the PC screen, the control
// codes included (1 is ☺, 27 is ←), so converted text holds no control character.
char32_t Cp437ToUnicode(uint8_t ch);
std::string Cp437ToUtf8(std::string_view cp437);
// The reverse for the characters a test or a script types (unknown characters become '?').
std::string Utf8ToCp437(std::string_view utf8);

// UTF-8 text (arguments, CSV fields, messages) as it may be shown: each control character
// (below 32, DEL, and the C1 controls 128 .. 159) is replaced by its code-page-437 glyph or by
// U+FFFD, and so is every byte that is not valid UTF-8. What comes out is valid UTF-8 and sends
// the terminal no command.
std::string VisibleUtf8(std::string_view utf8);

}  // namespace vt
