// The text screen as a BASIC program sees it: LOCATE, COLOR, PRINT, VIEW PRINT and CLS.
#include <algorithm>

#include "platform/console.h"

namespace vt {

// The added 32 and 8 bring negative remainders into range: foreground -1 becomes 31, which sets
// the blink bit and leaves colour 15, so with background 0 the result is 0x8F.
uint8_t MakeAttribute(int foreground, int background) {
  int fg = ((foreground % 32) + 32) % 32;
  int bg = ((background % 8) + 8) % 8;
  int blink = fg >= 16 ? 1 : 0;
  return static_cast<uint8_t>(blink << 7 | bg << 4 | (fg & 0x0F));
}

TextScreen::TextScreen(int columns, int rows) {
  SetMode(columns, rows);
}

void TextScreen::SetMode(int columns, int rows) {
  columns_ = std::clamp(columns, 1, 255);
  rows_ = std::clamp(rows, 1, 255);
  cells_.assign(static_cast<size_t>(columns_ * rows_),
                Cell{' ', MakeAttribute(foreground_, background_)});
  areaTop_ = 1;
  areaBottom_ = rows_;
  // Comes after the new size is stored, because Locate clamps to rows_ and columns_.
  Locate(1, 1);
}

void TextScreen::SetColour(int foreground, int background) {
  foreground_ = ((foreground % 32) + 32) % 32;
  background_ = ((background % 8) + 8) % 8;
}

void TextScreen::Locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, rows_);
  cursorColumn_ = std::clamp(column, 1, columns_);
  // An explicit move cancels a held-back wrap; otherwise the next glyph would first drop to a new
  // line.
  wrapPending_ = false;
}

void TextScreen::SetPrintArea(int top, int bottom) {
  top = std::clamp(top, 1, rows_);
  bottom = std::clamp(bottom, 1, rows_);
  // Scroll and ClearPrintArea build iterator ranges from top to bottom, so this order must hold.
  if (top > bottom) std::swap(top, bottom);
  areaTop_ = top;
  areaBottom_ = bottom;
  Locate(top, 1);
}

void TextScreen::ResetPrintArea() {
  SetPrintArea(1, rows_);
}

void TextScreen::Print(std::string_view cp437) {
  uint8_t attr = MakeAttribute(foreground_, background_);
  for (size_t i = 0; i < cp437.size(); ++i) {
    char c = cp437[i];
    if (c == '\n' || c == '\r') {  // both end the line, as CHR$(13) does; CR LF counts once
      // A pair is recognised only within one call: a CR ending one string and an LF opening the
      // next give two line ends.
      if (c == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') ++i;
      NewLine();
      continue;
    }
    PutGlyph(static_cast<uint8_t>(c), attr);
  }
}

void TextScreen::PrintGlyphs(std::string_view cp437) {
  uint8_t attr = MakeAttribute(foreground_, background_);
  for (char c : cp437) PutGlyph(static_cast<uint8_t>(c), attr);
}

// The wrap is taken by the next glyph, not by the one that fills the last column, so a full bottom
// row does not scroll until more output comes.
void TextScreen::PutGlyph(uint8_t ch, uint8_t attr) {
  if (wrapPending_) NewLine();
  cells_[static_cast<size_t>((cursorRow_ - 1) * columns_ + cursorColumn_ - 1)] = Cell{ch, attr};
  if (cursorColumn_ < columns_)
    ++cursorColumn_;
  else
    wrapPending_ = true;
}

void TextScreen::PrintLine(std::string_view cp437) {
  Print(cp437);
  NewLine();
}

void TextScreen::NewLine() {
  wrapPending_ = false;
  cursorColumn_ = 1;
  // Only the area's bottom row scrolls. A cursor placed below the area moves down to the last
  // screen row and stays there, so later text overwrites that row.
  if (cursorRow_ == areaBottom_)
    Scroll();
  else if (cursorRow_ < rows_)
    ++cursorRow_;
}

void TextScreen::Scroll() {
  auto rowStart = [this](int row) { return cells_.begin() + (row - 1) * columns_; };
  // Rows move up, so the forward copy reads each row before overwriting it; in a one-row area the
  // range is empty and only the fill acts.
  std::copy(rowStart(areaTop_ + 1), rowStart(areaBottom_ + 1), rowStart(areaTop_));
  std::fill(rowStart(areaBottom_), rowStart(areaBottom_ + 1),
            Cell{' ', MakeAttribute(foreground_, background_)});
}

void TextScreen::ClearPrintArea() {
  auto first = cells_.begin() + (areaTop_ - 1) * columns_;
  auto last = cells_.begin() + areaBottom_ * columns_;
  std::fill(first, last, Cell{' ', MakeAttribute(foreground_, background_)});
  Locate(areaTop_, 1);
}

Cell TextScreen::At(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return Cell{};
  return cells_[static_cast<size_t>((row - 1) * columns_ + column - 1)];
}

void TextScreen::Put(int row, int column, Cell cell) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
  cells_[static_cast<size_t>((row - 1) * columns_ + column - 1)] = cell;
}

std::string TextScreen::RowText(int row) const {
  std::string bytes;
  for (int c = 1; c <= columns_; ++c) bytes += static_cast<char>(At(row, c).ch);
  return Cp437ToUtf8(bytes);
}

std::string TextScreen::Text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += RowText(r) + "\n";
  return out;
}

}  // namespace vt
