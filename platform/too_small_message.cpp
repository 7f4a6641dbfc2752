/*
 * Lays out a notice about the terminal's size as lines that fit that terminal.
 * TooSmallMessageLines wraps the full sentence first, wraps a short one instead if that takes too
 * many rows, and cuts off the rows still left over. Widths are counted in characters and cuts made
 * in bytes, so the helpers translate between the two.
 */
#include "platform/too_small_message.h"

#include <algorithm>
#include <cstddef>

namespace vt {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so any other byte begins a character: "×" is C3
// 97, and only C3 counts.
bool StartsCharacter(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

std::size_t Characters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The byte length of the first n characters of the text.
std::size_t BytesOf(const std::string& text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size(); ++i) {
    // Stops at the first byte of character n + 1, so a cut here does not split a character; a
    // shorter text gives its whole size.
    if (StartsCharacter(text[i]) && seen++ == n) break;
  }
  return i;
}

std::vector<std::string> Wrap(const std::string& message, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find(' ', start);
    if (end == std::string::npos) end = message.size();
    std::string word = message.substr(start, end - start);
    start = end + 1;
    // Two blanks in a row, or a leading one, give an empty word.
    if (word.empty()) continue;
    if (!line.empty() && Characters(line) + 1 + Characters(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    // Needs a width of at least 1, or nothing would be cut and the loop would not end. At width 4
    // "terminal" gives the line "term", and "inal" stays in line for the next word to join.
    while (Characters(line) > width) {
      const std::size_t cut = BytesOf(line, width);
      lines.push_back(line.substr(0, cut));
      line.erase(0, cut);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> TooSmallMessageLines(int needColumns, int needRows, int columns,
                                              int rows) {
  // Keeps a zero width out of Wrap and negative sizes out of the unsigned conversions below.
  if (columns < 1 || rows < 1) return {};
  const std::string size = std::to_string(needColumns) + " \u00D7 " + std::to_string(needRows);
  const std::size_t width = static_cast<std::size_t>(columns);
  std::vector<std::string> lines = Wrap(
      "Vantrel needs a terminal of at least " + size + "; this one is " + std::to_string(columns) +
          " \u00D7 " + std::to_string(rows) + ". It did not grow when asked to. Please enlarge it.",
      width);
  if (lines.size() > static_cast<std::size_t>(rows)) lines = Wrap("Enlarge to " + size, width);
  if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

}  // namespace vt
