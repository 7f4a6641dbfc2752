// The help window over the lower part of the screen: one of three built-in texts, or one
// section of the program's help file.
//
// Help file format: plain text lines. A section begins with a header line whose second and
// third characters hold the section key (":0", ":5 Title", ":12"); its text is every following
// line up to the next line that begins with ":" or the end of the file. The key of a section is
// its number left-aligned in two characters ("5 " matches ":5" and ":5 Title").
#pragma once

#include <string>
#include <vector>

#include "screen/screen_context.h"

namespace vt {

// topic 0: the help-file section of currentMenu (the main menu sets currentMenu to 0 for its
// text files); 1 .. 3: the built-in texts; any other topic shows an empty window.
void ShowHelp(ScreenContext& ctx, int topic);

// The lines of a section of a help file: false when the file or the section is missing (a
// header on the very last line counts as missing).
bool ReadHelpSection(const std::string& path, int section, std::vector<std::string>& lines);

}  // namespace vt
