/*
 * Turns a text screen or a terminal frame into one three-part text (characters, colour letters,
 * legend) and compares two such texts cell by cell. Both formatters write the same layout, and
 * Parse splits it again. The comparison looks each letter up in its own text's legend, so the same
 * colours match even when the letters differ. FormatGoldenWindow takes the longer path, rendering
 * to terminal bytes and replaying them into a frame. The check functions either write the golden
 * file or read it and hand both texts to CompareGoldenScreens.
 */
#include "platform/golden_screen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/frame_writer.h"
#include "platform/screen_presenter.h"
#include "platform/terminal_replay.h"
#include "text/utf8.h"

namespace vt {
namespace {

// The formatters write these markers and Parse matches them as whole lines, so changing one makes
// existing golden files unreadable. A screen row cannot be taken for a marker because it ends in
// "|".
constexpr std::string_view kColoursLine = "--- colours ---";
constexpr std::string_view kLegendLine = "--- legend ---";
constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The mask keeps the index inside the table: 17 gives "blue". The names are for the reader alone,
// since Parse takes the attribute from the hex digits.
const char* ColourName(int c) {
  static const char* kNames[16] = {"black",     "blue",          "green",       "cyan",
                                   "red",       "magenta",       "brown",       "white",
                                   "grey",      "light blue",    "light green", "light cyan",
                                   "light red", "light magenta", "yellow",      "bright white"};
  return kNames[c & 0x0F];
}

std::string Hex(uint8_t v) {
  static const char* kDigits = "0123456789ABCDEF";
  return {kDigits[v >> 4], kDigits[v & 0x0F]};
}

// One "\r" is dropped from a line's end, so a file saved with CRLF compares equal. A final newline
// adds no empty line, and an empty text gives no lines.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in{std::string(text)};
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// When `error` is set the other members may be half filled, so callers test it first. `legend`
// maps a letter to an attribute from 0 to 255.
struct ParsedScreen {
  std::vector<std::vector<char32_t>> chars;
  std::vector<std::string> colourRows;
  std::map<char, int> legend;
  std::string error;
};

ParsedScreen Parse(std::string_view text) {
  ParsedScreen p;
  std::vector<std::string> lines = Lines(text);
  size_t i = 0;
  for (; i < lines.size() && lines[i] != kColoursLine; ++i) {
    std::string_view row = lines[i];
    // Only the last "|" is the end mark; one that belongs to the screen's own text stays in the
    // row.
    if (row.empty() || row.back() != '|') {
      p.error = "row " + std::to_string(i + 1) + " does not end with \"|\"";
      return p;
    }
    row.remove_suffix(1);
    std::vector<char32_t> chars;
    while (!row.empty()) {
      // An undecodable byte counts as "?", and a step of length 0 is taken as 1 so that the loop
      // moves on with any input.
      Utf8Step step = DecodeUtf8(row);
      chars.push_back(step.valid ? step.codePoint : U'?');
      row.remove_prefix(step.length == 0 ? 1 : step.length);
    }
    p.chars.push_back(chars);
  }
  if (i == lines.size()) {
    p.error = "no \"--- colours ---\" line";
    return p;
  }
  // The leading ++i steps over the marker line. With no legend marker this loop runs to the end
  // and the next one has nothing to read.
  for (++i; i < lines.size() && lines[i] != kLegendLine; ++i) p.colourRows.push_back(lines[i]);
  for (++i; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    auto hexDigit = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    // "A 1B light cyan on blue" stores 1 * 16 + 11 = 27 under 'A'. Hex digits must be upper case,
    // lines of another shape are skipped, and a repeated letter keeps its last value.
    if (l.size() >= 4 && l[1] == ' ' && hexDigit(l[2]) >= 0 && hexDigit(l[3]) >= 0)
      p.legend[l[0]] = hexDigit(l[2]) * 16 + hexDigit(l[3]);
  }
  // CompareGoldenScreens indexes colourRows with the row number of chars, so the two must have
  // equal length.
  if (p.colourRows.size() != p.chars.size()) p.error = "colour rows and text rows differ in number";
  return p;
}

std::string Glyph(char32_t ch) {
  std::string s;
  AppendUtf8(s, ch);
  return "\"" + s + "\"";
}

}  // namespace

std::string FormatGoldenScreen(const TextScreen& screen) {
  std::string text, colours, legend;
  std::map<uint8_t, char> letters;
  for (int r = 1; r <= screen.Rows(); ++r) {
    text += screen.RowText(r) + "|\n";
    for (int c = 1; c <= screen.Columns(); ++c) {
      Cell cell = screen.At(r, c);
      // An attribute gets its letter and its legend line on first sight: if 1B comes first it is
      // A, and 9E after it is B. Later cells reuse the stored letter. Once the 62 letters are used
      // up, '?' is given.
      auto it = letters.find(cell.attr);
      if (it == letters.end()) {
        char letter = letters.size() < kLetters.size() ? kLetters[letters.size()] : '?';
        it = letters.emplace(cell.attr, letter).first;
        legend += std::string(1, letter) + " " + Hex(cell.attr) + " " +
                  (cell.Blink() ? "blinking " : "") + ColourName(cell.Foreground()) + " on " +
                  ColourName(cell.Background()) + "\n";
      }
      colours += it->second;
    }
    colours += "\n";
  }
  return text + std::string(kColoursLine) + "\n" + colours + std::string(kLegendLine) + "\n" +
         legend;
}

std::string FormatGoldenFrame(const Frame& frame) {
  std::string text, colours, legend;
  std::map<uint8_t, char> letters;
  for (int r = 0; r < frame.rows; ++r) {
    for (int c = 0; c < frame.columns; ++c) {
      // Cells lie row by row from 0: row 2, column 5 of an 80-column frame is cell 165.
      const TermCell& cell = frame.cells[static_cast<size_t>(r * frame.columns + c)];
      // Control characters become blanks; a newline written as it is would split the row's line.
      AppendUtf8(text, cell.ch < 32 ? U' ' : cell.ch);
      // Background 1 and foreground 11 pack to 1B; the masks keep each to its four bits.
      const auto attr = static_cast<uint8_t>((cell.bg & 0x0F) << 4 | (cell.fg & 0x0F));
      auto it = letters.find(attr);
      if (it == letters.end()) {
        char letter = letters.size() < kLetters.size() ? kLetters[letters.size()] : '?';
        it = letters.emplace(attr, letter).first;
        legend += std::string(1, letter) + " " + Hex(attr) + " " + ColourName(cell.fg) + " on " +
                  ColourName(cell.bg) + "\n";
      }
      colours += it->second;
    }
    text += "|\n";
    colours += "\n";
  }
  return text + std::string(kColoursLine) + "\n" + colours + std::string(kLegendLine) + "\n" +
         legend;
}

std::string FormatGoldenWindow(const TextScreen& text, const Framebuffer& pixels,
                               const DisplayCapabilities& display) {
  // 0 bits means no colour and 24 means truecolor; other depths are shown with sixteen colours.
  const ColourOutput colours = display.colourBits == 0    ? ColourOutput::kNone
                               : display.colourBits == 24 ? ColourOutput::kTruecolor
                                                          : ColourOutput::kSixteen;
  ScreenPresenter presenter(colours);
  const std::string bytes = presenter.Render(text, pixels, display);
  return FormatGoldenFrame(ReplayTerminal(bytes, display.columns, display.rows).cells);
}

std::string CompareGoldenScreens(std::string_view expected, std::string_view actual) {
  ParsedScreen e = Parse(expected), a = Parse(actual);
  if (!e.error.empty()) return "expected screen: " + e.error;
  if (!a.error.empty()) return "actual screen: " + a.error;
  if (e.chars.size() != a.chars.size())
    return "expected " + std::to_string(e.chars.size()) + " rows, got " +
           std::to_string(a.chars.size());
  std::string report;
  for (size_t r = 0; r < e.chars.size(); ++r) {
    // The longer row sets the width. A cell missing from the shorter one reads as code point 0, so
    // it differs even from a blank.
    size_t columns = std::max(e.chars[r].size(), a.chars[r].size());
    for (size_t c = 0; c < columns; ++c) {
      char32_t ec = c < e.chars[r].size() ? e.chars[r][c] : U'\0';
      char32_t ac = c < a.chars[r].size() ? a.chars[r][c] : U'\0';
      auto attr = [c, r](const ParsedScreen& p) {
        char letter = c < p.colourRows[r].size() ? p.colourRows[r][c] : '?';
        auto it = p.legend.find(letter);
        return it == p.legend.end() ? -1 : it->second;
      };
      int ea = attr(e), aa = attr(a);
      if (ec == ac && ea == aa) continue;
      auto hex = [](int v) { return v < 0 ? std::string("??") : Hex(static_cast<uint8_t>(v)); };
      report += "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                ": expected " + Glyph(ec) + " in " + hex(ea) + ", got " + Glyph(ac) + " in " +
                hex(aa) + "\n";
      // One difference per row keeps the report short when a whole row has shifted.
      break;
    }
  }
  return report;
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
  // A device or a pipe (/dev/null, a FIFO) is written to as it is: renaming the temporary over
  // it would put a plain file in its place.
  std::error_code status;
  const auto type = std::filesystem::status(path, status).type();
  if (!status && type != std::filesystem::file_type::regular &&
      type != std::filesystem::file_type::directory) {
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
  }
  // The temporary lies beside the target, so the rename stays within one directory and need not
  // copy across file systems.
  std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Buffered bytes may reach the disk only at close, so the stream is tested again after it.
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

std::string CheckGoldenFile(const TextScreen& screen, const std::string& path) {
  return CheckGoldenText(FormatGoldenScreen(screen), path);
}

std::string CheckGoldenText(std::string_view actual, const std::string& path) {
  const char* update = std::getenv("VANTREL_UPDATE_GOLDEN");
  // Just the value "1" rewrites; with "0" or "true" the file is compared as usual. The null test
  // must come first, as std::string cannot be built from null.
  if (update && std::string(update) == "1") {
    return WriteFileAtomically(path, actual) ? "" : path + ": cannot be written";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": missing (run with VANTREL_UPDATE_GOLDEN=1 to create it)";
  std::stringstream expected;
  expected << in.rdbuf();
  std::string diff = CompareGoldenScreens(expected.str(), actual);
  return diff.empty() ? "" : path + ":\n" + diff;
}

}  // namespace vt
