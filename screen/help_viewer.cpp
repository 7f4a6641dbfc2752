/*
 * Finds, reads and shows help texts. ShowHelpSection reads one section of a help file and ShowHelp
 * picks a built-in text; both hand their lines to ShowHelpWindow, which prints them page by page
 * down to row 25, waits for keys and clears its rows at the end. What stood under the window is
 * not restored, so the caller has to draw it again. LocateHelpFile only yields a path, which the
 * caller passes on as helpFile.
 */
#include "screen/help_viewer.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

// The lines of built-in topic 1 .. 3; none for any other.
const std::vector<std::string>& BuiltInTopic(int topic) {
  // Both tables are static because the function returns a reference, which must stay valid after
  // the call.
  static const std::vector<std::string> kNone;
  // The order is that of the HelpTopic values, since topic - 1 is the index.
  static const std::vector<std::string> kTopics[3] = {
      {"Displayed are all the systems that have been built and saved.",
       "You may delete or change the title of any saved system, in ",
       "addition to selecting a system for copying or modifying.",
       "F7 will display the rules making up the system highlighted.",
       "To modify a system, hit F10 and choose 'Modify' from the main menu."},
      {"Displayed are all the systems that have been built and saved.",
       "You may delete or change the title of any saved system, in ",
       "addition to selecting a system for testing.",
       "F7 will display the rules making up the system highlighted.",
       "To select a system for testing, use the arrow keys or type the",
       "system number followed by Enter"},
      {"You have chosen to test your system on a randomly chosen subset of",
       "stocks from your database.  Selecting 'Standard' will choose the same",
       "stocks each time for a given number of stocks.  In other words, every",
       "time Standard is chosen and 5 stocks are specifed, the SAME 5 stocks",
       "will be selected.  This allows you to test different systems on the same",
       "randomly  chosen  group  of stocks.  Choosing 'New' will give a DIFFERENT",
       "set of stocks each time."},
  };
  return topic >= 1 && topic <= 3 ? kTopics[topic - 1] : kNone;
}

// Characters 2 and 3 of a line, a missing character read as a blank.
std::string KeyOfLine(const std::string& line) {
  // ":5 Title" gives "5 " and ":12" gives "12"; the length test keeps substr from throwing on an
  // empty line.
  std::string key = line.size() > 1 ? line.substr(1, 2) : std::string();
  key.resize(2, ' ');
  return key;
}

}  // namespace

bool ReadHelpSection(const std::string& path, int section, std::vector<std::string>& lines) {
  lines.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string key = std::to_string(section);
  key.resize(2, ' ');
  std::string line;
  // Both loops read through this one stream and line, so the second goes on right behind the
  // header. The file is opened as binary, so a carriage return before the line end is taken off
  // here.
  auto next = [&]() {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  bool found = false;
  while (next()) {
    if (KeyOfLine(line) == key) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  bool any = false;
  while (next()) {
    // Set before the test for ":", so a header followed directly by another header is a section
    // without lines and still returns true.
    any = true;
    if (!line.empty() && line[0] == ':') break;
    lines.push_back(line);
  }
  return any;  // a header on the last line has no section after it
}

namespace {

// The window: its HELP line, then the lines from the row below it; a line at the bottom row pauses
// ("Any Key for More Help"), where Esc ends the text and skips the last wait.
void ShowHelpWindow(ScreenContext& ctx, const std::vector<std::string>& lines, int top) {
  TextScreen& s = ctx.Screen();
  const ScreenConfig& c = ctx.config;
  SetTitleColours(ctx);
  s.SetPrintArea(top, 25);
  s.ClearPrintArea();
  s.Locate(top, 1);
  s.Print(std::string(37, cp::kHorizontal) + " HELP " + std::string(37, cp::kHorizontal));
  // The area now starts below the heading, which therefore stays when a full page is cleared.
  s.SetPrintArea(top + 1, 25);
  s.Locate(top + 1, 1);
  bool leftWithEsc = false;
  for (const std::string& line : lines) {
    s.PrintLine(line);
    // With top 15 the text starts on row 16, so nine lines that fit their rows bring the cursor to
    // row 25, which is kept for the prompt.
    if (s.CursorRow() >= 25) {
      s.Locate(25, 1);
      s.SetColour(c.titleBg, c.titleFg);
      PrintCentred(ctx, "Any Key for More Help - Esc to exit Help");
      if (KeyCode(WaitKey(ctx)) == key::kEsc) {
        leftWithEsc = true;
        break;
      }
      SetTitleColours(ctx);
      s.ClearPrintArea();
    }
  }
  // Reached after Esc as well, so that the caller does not inherit the narrowed print area.
  s.ResetPrintArea();
  if (!leftWithEsc) {
    s.Locate(25, 1);
    s.SetColour(c.titleBg, c.titleFg);
    PrintCentred(ctx, "Any Key to continue");
    WaitKey(ctx);
  }
  ClearRows(ctx, top, 25);
}

}  // namespace

void ShowHelpSection(ScreenContext& ctx, const std::string& helpFile, int section, int topRow) {
  std::vector<std::string> lines;
  if (!ReadHelpSection(helpFile, section, lines)) lines = {"Sorry - No Help available yet."};
  ShowHelpWindow(ctx, lines, topRow);
}

void ShowHelp(ScreenContext& ctx, HelpTopic topic, int topRow) {
  ShowHelpWindow(ctx, BuiltInTopic(static_cast<int>(topic)), topRow);
}

std::string LocateHelpFile(const std::string& fileName, const std::string& programPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_regular_file(fileName, ec)) return fileName;
  std::vector<fs::path> programs;
  if (!programPath.empty()) programs.emplace_back(programPath);
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) programs.push_back(self);
  for (const fs::path& program : programs) {
    const fs::path candidate = program.parent_path() / fileName;
    // A bare program name has an empty parent path and would only lead to the current directory
    // again.
    if (!program.parent_path().empty() && fs::is_regular_file(candidate, ec)) {
      return candidate.string();
    }
  }
  return "";
}

}  // namespace vt
