// Our own ANSI output: the bytes that take and give back the terminal, and frames of cells
// written as whole frames, only what changed, inside synchronized output. Pure: it builds byte
// strings and knows no file descriptor, so the exact bytes are testable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"

namespace vt {

// One terminal cell: a Unicode character in one of the 16 colours on one of the 16 colours.
struct TermCell {
  char32_t ch = U' ';
  uint8_t fg = 7, bg = 0;  // BIOS colour order
  bool blink = false;
  bool operator==(const TermCell&) const = default;
};

TermCell ToTermCell(Cell cell);

// What a terminal shows of colour: nothing (attributes only: TERM without colours, NO_COLOR),
// the 16 text colours, or the exact VGA colours.
enum class ColourOutput { kNone, kSixteen, kTruecolor };

// From the environment: NO_COLOR (set and not empty) or a TERM without colours (dumb, the VT
// terminals, *-mono, *-m) give kNone; else COLORTERM truecolor or 24bit gives kTruecolor.
// Null pointers stand for unset variables.
ColourOutput ColourOutputFor(const char* term, const char* noColor, const char* colorTerm);

// A cell drawn in its own background colour shows nothing: it is sent, printed and copied as a
// blank (a list's unused entries are drawn black on black).
inline bool ShowsNothing(uint8_t fg, uint8_t bg) {
  return (fg & 0x0F) == (bg & 0x0F);
}

// BIOS colour order (1 blue, 4 red) to ANSI order (1 red, 4 blue): bits 0 and 2 swap.
int DosToAnsiColour(int dos);
// The SGR sequence for a colour pair: 16 colours (30-37/90-97, 40-47/100-107) or, with
// truecolor, the exact VGA colours; SGR 5 for blink.
std::string SgrFor(int fg, int bg, bool blink, bool truecolor);
// The same for a terminal without colours: a colour pair becomes attributes, so that what
// colours set apart stays apart. A background that stands out (green, cyan, brown, white and
// the bright ones; not black, blue, red or magenta) is reverse video (SGR 7) — highlights,
// status lines and the monochrome set-up's black on white —, a bright foreground is bold
// (SGR 1) but dark grey faint (SGR 2), blink is SGR 5.
std::string MonochromeSgrFor(int fg, int bg, bool blink);
std::string SgrFor(int fg, int bg, bool blink, ColourOutput colours);

// Alternate screen, hidden cursor, no automatic wrap, cleared; and the reverse.
std::string EnterSequence();
std::string LeaveSequence();

inline constexpr const char* kSyncBegin = "\x1b[?2026h";
inline constexpr const char* kSyncEnd = "\x1b[?2026l";

struct Frame {
  int columns = 0, rows = 0;
  std::vector<TermCell> cells;          // row by row
  int cursorRow = 1, cursorColumn = 1;  // 1-based
  bool cursorVisible = false;
};

// A frame of a text screen.
Frame TextFrame(const TextScreen& screen);

// Where the screen's grid sits in the terminal's window: the cells before its first row and its
// first column. A window larger than the grid shows it centred, the rest left blank.
struct GridOrigin {
  int row = 0, column = 0;
  bool operator==(const GridOrigin&) const = default;
};
GridOrigin CentredOrigin(int gridColumns, int gridRows, int windowColumns, int windowRows);

// The cursor position sequence for a cell of the grid (1-based) placed at `origin`.
std::string MoveTo(int row, int column, GridOrigin origin = {});

class FrameWriter {
 public:
  explicit FrameWriter(bool truecolor = false)
      : colours_(truecolor ? ColourOutput::kTruecolor : ColourOutput::kSixteen) {}
  explicit FrameWriter(ColourOutput colours) : colours_(colours) {}
  // The next frame repaints the whole terminal (after a resize, a suspend, a child program).
  void Invalidate() { valid_ = false; }
  // A writer of a part of the window only (a row under a picture) repaints its cells without
  // clearing the window first.
  void ClearsTheWindow(bool clears) { clears_ = clears; }
  // The bytes that bring the terminal from the last frame to this one, the frame's grid placed
  // at `origin`; empty when nothing changed. A new origin repaints the whole terminal.
  std::string Render(const Frame& frame, GridOrigin origin = {});
  // Text written at a place of the terminal outside the frame (messages); the next frame
  // repaints.
  std::string Overlay(int row, int column, const std::string& utf8, int fg, int bg);

 private:
  ColourOutput colours_;
  ColourOutput shownColours_ = ColourOutput::kSixteen;
  bool valid_ = false, clears_ = true;
  Frame flushed_;
  GridOrigin origin_;
};

}  // namespace vt
