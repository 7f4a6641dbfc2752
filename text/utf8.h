// Small UTF-8 helpers shared by the code-page conversion, the key decoder and the writers.
#pragma once

#include <string>
#include <string_view>

namespace vt {

void AppendUtf8(std::string& out, char32_t codePoint);

struct Utf8Step {
  char32_t codePoint = 0;
  size_t length = 0;       // bytes of the character; 0 when the text is empty
  bool valid = false;      // false for a malformed sequence (length then covers the bad bytes)
  bool truncated = false;  // the text ends inside a sequence that could still become valid
};
// Decodes the character at the front of the text.
Utf8Step DecodeUtf8(std::string_view text);

// The code-page-437 byte of a Unicode character, or -1 when it has none.
int UnicodeToCp437(char32_t codePoint);

}  // namespace vt
