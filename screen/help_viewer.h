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

// The top row of the help window: row 15, or row 6 in the main menu.
inline constexpr int kHelpTopRow = 15;
inline constexpr int kMainMenuHelpTopRow = 6;

// The built-in texts.
enum class HelpTopic {
  kBuilderSystems = 1,  // the builder's system list
  kTesterSystems = 2,   // the back-tester's system list
  kRandomStocks = 3,    // the back-tester's random choice of stocks
};

// A section of a help file (F1 on a menu shows the section of the menu's number; the main
// menu's text files use section 0).
void ShowHelpSection(ScreenContext& ctx, const std::string& helpFile, int section,
                     int topRow = kHelpTopRow);
// A built-in text. A topic outside the three shows an empty window.
void ShowHelp(ScreenContext& ctx, HelpTopic topic, int topRow = kHelpTopRow);

// Where a program's help file is: fileName in the current directory, else next to the program
// (programPath, or the running executable); "" when neither has it.
std::string LocateHelpFile(const std::string& fileName, const std::string& programPath);

// The lines of a section of a help file: false when the file or the section is missing (a
// header on the very last line counts as missing).
bool ReadHelpSection(const std::string& path, int section, std::vector<std::string>& lines);

}  // namespace vt
