// Golden screens: a text screen written as literal text, compared exactly.
//
// The format: one line per screen row with the row's characters as UTF-8 followed by "|" (so
// that editors keep trailing blanks); the line "--- colours ---"; one line per row with one
// letter per cell naming the cell's attribute; the line "--- legend ---"; one line per letter:
// the letter, the attribute in hex and its meaning, e.g.
//
//   A 1B light cyan on blue
//   B 9E blinking yellow on blue
//
// Letters are given in the order the attributes first appear, row by row (A .. Z, a .. z,
// 0 .. 9). Only the letter and the hex attribute of a legend line are read back.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace vt {

std::string FormatGoldenScreen(const TextScreen& screen);

struct Frame;
// The same format for a frame as it reaches a terminal (its characters are Unicode; the
// attribute of a cell is background << 4 | foreground, blink left out).
std::string FormatGoldenFrame(const Frame& frame);

class Framebuffer;
struct DisplayCapabilities;
// What a terminal window of the display's size and kind shows of a console's screen (its text
// screen, or its graphics screen in the display's cells), read back from the bytes the terminal
// backend sends, in the same format.
std::string FormatGoldenWindow(const TextScreen& text, const Framebuffer& pixels,
                               const DisplayCapabilities& display);

// Compares two golden texts cell by cell: "" when equal, otherwise what differs, naming row
// and column of each differing row's first cell ("row 3, column 12: expected "A" in 1E, got
// "B" in 07"), or why a text cannot be read.
std::string CompareGoldenScreens(std::string_view expected, std::string_view actual);

// Compares a screen with a golden file: "" when equal. When the environment variable
// VANTREL_UPDATE_GOLDEN is 1 the file is (re)written instead and "" returned.
std::string CheckGoldenFile(const TextScreen& screen, const std::string& path);
// The same for a screen already formatted as a golden text (a screen recorded at a key wait).
std::string CheckGoldenText(std::string_view actual, const std::string& path);

// Writes a text file through a temporary file and a rename; false when it cannot.
bool WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace vt
