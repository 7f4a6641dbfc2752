/*
 * Converts between single code points and UTF-8 bytes. Decoding takes one step at the front of the
 * text and reports how many bytes to move on by, even for malformed input.
 */
#include "text/utf8.h"

namespace vt {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For example U+00E9 gives C3 A9: the top bits 3, then the low six bits 29 hex.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

Utf8Step DecodeUtf8(std::string_view text) {
  Utf8Step step;
  if (text.empty()) return step;
  unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t need;
  char32_t cp;
  if (lead < 0x80) {
    // C0 and C1 are refused as leads because they could only start overlong forms.
    return {lead, 1, true, false};
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4, cp = lead & 0x07;
  } else {
    return {0, 1, false, false};
  }
  for (size_t i = 1; i < need; ++i) {
    if (i >= text.size()) return {0, i, false, true};
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The offending byte is not counted, so the next step can read it as a lead.
    if ((c & 0xC0) != 0x80) return {0, i, false, false};
    cp = (cp << 6) | (c & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, hence overlong.
  bool overlong = (need == 3 && cp < 0x800) || (need == 4 && cp < 0x10000);
  bool bad = overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
  return {bad ? 0 : cp, need, !bad, false};
}

}  // namespace vt
