// The 40-column title field of the builder (new system, copy, retitle): a line typed into a
// field drawn in the highlight colours, ended by Enter.
#pragma once

#include <string>
#include <string_view>

namespace vt {

struct BuilderSession;

inline constexpr int kTitleLength = 40;

// Draws the field at row, column 1 and reads the line: printable characters are appended
// (at most 40), Backspace drops the last one, Enter ends. Returns the line.
std::string ReadTitle(BuilderSession& session, int row);

// The quick tour's title: the field is drawn and the text written into it one character at a
// time from column 1, with a short pause after each character.
void TypeTourTitle(BuilderSession& session, int row, std::string_view title);

// Today's date as the catalogue stores it: MM-DD-YYYY.
std::string TodayAsCreationDate(BuilderSession& session);

}  // namespace vt
