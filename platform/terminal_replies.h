// The terminal's answers to the questions asked at start: primary device attributes (DA1,
// "ESC [ c"; a 4 among the answer's numbers means sixel graphics) and the window size in
// pixels ("ESC [ 14 t").
#pragma once

#include <string>
#include <string_view>

namespace vt {

inline constexpr const char* kTerminalQuestions = "\x1b[14t\x1b[c";

struct TerminalReplies {
  bool answered = false;  // the DA1 answer arrived (it comes last)
  bool sixel = false;
  int pixelWidth = 0, pixelHeight = 0;  // 0 when not reported
};

// Reads the answers out of the bytes received; everything else (keys typed meanwhile) is
// appended to `other`.
TerminalReplies ParseTerminalReplies(std::string_view bytes, std::string* other);

}  // namespace vt
