// Turns the bytes a terminal sends into the key texts of the PC keyboard: one character, or NUL
// and a scan code for an extended key. A pure function over bytes (no terminal needed), so it is
// tested with a table and fuzzed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt {

inline constexpr int kScanF11 = 133, kScanF12 = 134;

struct DecodedKey {
  // The key text; empty when the bytes were consumed without giving a key (a terminal report, an
  // unknown sequence) or when more bytes are needed.
  std::string key;
  size_t consumed = 0;      // bytes taken from the front of the input
  bool incomplete = false;  // the input ends inside a sequence: wait for more bytes
};

// Decodes the key at the front of the bytes. With `final` false an unfinished sequence (a lone
// Esc included) reports incomplete and consumes nothing; with `final` true (no more bytes came
// within the Esc timeout) it is resolved: a lone Esc is the Esc key, an unfinished sequence
// after Esc is dropped as Esc, a cut UTF-8 character becomes "?".
//
// Mapped: xterm, VT220, rxvt, Linux-console and tmux forms of the cursor keys, Home, End, Ins,
// Del, PgUp, PgDn and F1 .. F12 (CSI and SS3, modifiers ignored); Enter (CR or LF) is "\r",
// Backspace (127 or 8) is "\b"; F12 and Ctrl-P give the Shift-PrSc key text; other UTF-8
// characters are converted to code page 437 ("?" when it lacks them).
DecodedKey DecodeKey(std::string_view bytes, bool final);

// Decodes a whole byte string as if it had arrived at once followed by a pause.
std::vector<std::string> DecodeKeys(std::string_view bytes);

// A readable name of a key text: "F1", "Up", "Enter", "Esc", "A", ...
std::string KeyName(std::string_view keyText);

}  // namespace vt
