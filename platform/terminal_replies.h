// The terminal's answers to the questions asked at start: primary device attributes (DA1,
// "ESC [ c"; a 4 among the answer's numbers means sixel graphics), the window size in pixels
// ("ESC [ 14 t"), the size of a character cell in pixels ("ESC [ 16 t") and the largest sixel
// picture (XTSMGRAPHICS, "ESC [ ? 2 ; 1 ; 0 S"), whether the kitty graphics protocol is there (a
// query of a 1 × 1 picture, "ESC _ G i=31,s=1,v=1,a=q,t=d,f=24 ; AAAA ESC \", answered
// "ESC _ G i=31 ; OK ESC \" by the terminals that have it) and the terminal's name and version
// (XTVERSION, "ESC [ > 0 q", answered "ESC P > | name version ESC \"). DA1 goes last: every
// terminal answers it, so its answer says that the others have come or will not.
#pragma once

#include <string>
#include <string_view>

namespace vt {

inline constexpr const char* kTerminalQuestions =
    "\x1b[14t\x1b[16t\x1b[?2;1;0S\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[>0q\x1b[c";
// The same without the kitty query, for the Linux console, which has no string sequences and
// would show the query's text.
inline constexpr const char* kLinuxConsoleQuestions = "\x1b[14t\x1b[16t\x1b[?2;1;0S\x1b[>0q\x1b[c";

struct TerminalReplies {
  bool answered = false;  // the DA1 answer arrived (it comes last)
  bool sixel = false;
  int pixelWidth = 0, pixelHeight = 0;  // 0 when not reported
  int cellWidth = 0, cellHeight = 0;
  int sixelWidth = 0, sixelHeight = 0;
  bool kitty = false;   // the kitty graphics query was answered OK
  std::string version;  // the XTVERSION answer ("iTerm2 3.4.19"), "" when none came
  // iTerm2's inline images: the terminals whose XTVERSION answer names them as ones that show
  // them (iTerm2, WezTerm, mintty).
  bool InlineImages() const;
};

// Reads the answers out of the bytes received; everything else (keys typed meanwhile) is
// appended to `other`.
TerminalReplies ParseTerminalReplies(std::string_view bytes, std::string* other);

}  // namespace vt
