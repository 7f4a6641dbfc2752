/*
 * Turns a grid of character cells into the escape sequences that bring a terminal up to date. Text
 * cells become Unicode characters with a DOS colour pair, and the renderer compares each new frame
 * with the last one sent, so that only changed cells go out. That comparison holds only while the
 * terminal still shows the remembered frame; an overlay drops it, and the next render sends
 * everything. Colours are written in one of three forms, chosen from the terminal's environment
 * and, frame by frame, from the colours in use.
 */
#include "platform/frame_writer.h"

#include <algorithm>
#include <string_view>

#include "platform/framebuffer.h"
#include "text/utf8.h"

namespace vt {

TermCell ToTermCell(Cell cell) {
  return TermCell{Cp437ToUnicode(cell.ch), static_cast<uint8_t>(cell.Foreground()),
                  static_cast<uint8_t>(cell.Background()), cell.Blink()};
}

// DOS has blue in bit 0 and red in bit 2, ANSI the reverse, so these two bits change places while
// green and brightness stay. Bright blue 9 (1001) becomes 12 (1100), which SgrFor sends as
// foreground 94.
int DosToAnsiColour(int dos) {
  dos &= 0x0F;
  return (dos & 0x0A) | ((dos & 1) << 2) | ((dos >> 2) & 1);
}

std::string SgrFor(int fg, int bg, bool blink, bool truecolor) {
  // Starts with a reset, so each sequence is complete in itself and no blink or bold of the
  // previous cell lingers.
  std::string s = "\x1b[0";
  if (truecolor) {
    const Rgb& f = VgaPalette()[static_cast<size_t>(fg & 0x0F)];
    const Rgb& b = VgaPalette()[static_cast<size_t>(bg & 0x0F)];
    s += ";38;2;" + std::to_string(f.r) + ";" + std::to_string(f.g) + ";" + std::to_string(f.b);
    s += ";48;2;" + std::to_string(b.r) + ";" + std::to_string(b.g) + ";" + std::to_string(b.b);
  } else {
    int a = DosToAnsiColour(fg), c = DosToAnsiColour(bg);
    s += ";" + std::to_string(a < 8 ? 30 + a : 90 + a - 8);
    s += ";" + std::to_string(c < 8 ? 40 + c : 100 + c - 8);
  }
  if (blink) s += ";5";
  return s + "m";
}

std::string MonochromeSgrFor(int fg, int bg, bool blink) {
  // Indexed by background: black, blue, red and magenta stay plain, the others become reverse
  // video.
  static constexpr bool kStandsOut[16] = {false, false, true, true, false, false, true, true,
                                          true,  true,  true, true, true,  true,  true, true};
  std::string s = "\x1b[0";
  if (kStandsOut[bg & 0x0F]) s += ";7";
  if ((fg & 0x0F) == 8) s += ";2";  // dark grey: faint (a chart's grid)
  if ((fg & 0x0F) > 8) s += ";1";
  if (blink) s += ";5";
  return s + "m";
}

std::string SgrFor(int fg, int bg, bool blink, ColourOutput colours) {
  if (colours == ColourOutput::kNone) return MonochromeSgrFor(fg, bg, blink);
  return SgrFor(fg, bg, blink, colours == ColourOutput::kTruecolor);
}

namespace {

bool HasNoColours(std::string_view term) {
  if (term == "dumb" || term == "ansi-mono") return true;
  auto endsWith = [&](std::string_view tail) {
    return term.size() > tail.size() && term.substr(term.size() - tail.size()) == tail;
  };
  if (endsWith("-mono") || endsWith("-m")) return true;
  // vt52, vt100, vt102, vt220, vt320, vt420 and their variants (vt100-am, vt220-8bit)
  return term.size() >= 3 && term.substr(0, 2) == "vt" && term[2] >= '0' && term[2] <= '9';
}

}  // namespace

ColourOutput ColourOutputFor(const char* term, const char* noColor, const char* colorTerm) {
  // An empty noColor counts as not set; a filled one wins over everything the terminal says of
  // itself.
  if (noColor && *noColor) return ColourOutput::kNone;
  if (term && HasNoColours(term)) return ColourOutput::kNone;
  const std::string_view ct = colorTerm ? colorTerm : "";
  return ct == "truecolor" || ct == "24bit" ? ColourOutput::kTruecolor : ColourOutput::kSixteen;
}

std::string EnterSequence() {
  // Alternate screen, cursor hidden, automatic wrap off, colours reset, screen cleared.
  // LeaveSequence must undo the modes, or the shell is left without wrap or cursor.
  return "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
}
std::string LeaveSequence() {
  return "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
}

Frame TextFrame(const TextScreen& screen) {
  Frame f;
  f.columns = screen.Columns();
  f.rows = screen.Rows();
  f.cells.reserve(screen.Cells().size());
  for (Cell c : screen.Cells()) f.cells.push_back(ToTermCell(c));
  f.cursorRow = screen.CursorRow();
  f.cursorColumn = screen.CursorColumn();
  f.cursorVisible = screen.CursorVisible();
  return f;
}

// Halves the spare space: 80×25 in a 100×30 window starts 2 rows down and 10 columns in. A window
// smaller than the grid gives 0, not a negative offset.
GridOrigin CentredOrigin(int gridColumns, int gridRows, int windowColumns, int windowRows) {
  return GridOrigin{std::max(0, (windowRows - gridRows) / 2),
                    std::max(0, (windowColumns - gridColumns) / 2)};
}

std::string MoveTo(int row, int column, GridOrigin origin) {
  return "\x1b[" + std::to_string(row + origin.row) + ";" + std::to_string(column + origin.column) +
         "H";
}

namespace {

// A frame in black, greys and white only: the monochrome set-up's screens (and charts in a
// monochrome mode). Its highlights are black on white, which a terminal with colours is sent as
// reverse video, as one without colours is, rather than as a pair of colours.
bool OnlyGreys(const Frame& frame) {
  auto grey = [](uint8_t c) { return c == 0 || c == 7 || c == 8 || c == 15; };
  return std::all_of(frame.cells.begin(), frame.cells.end(),
                     [&](const TermCell& cell) { return grey(cell.fg) && grey(cell.bg); });
}

}  // namespace

std::string FrameWriter::Render(const Frame& frame, GridOrigin origin) {
  // The size check also guards the cell comparison below, which indexes the old frame with the new
  // frame's positions.
  bool full = !valid_ || frame.columns != flushed_.columns || frame.rows != flushed_.rows ||
              origin != origin_;
  const ColourOutput colours = OnlyGreys(frame) ? ColourOutput::kNone : colours_;
  if (colours != shownColours_) full = true;  // the cells shown are sent again in the other form
  shownColours_ = colours;
  std::string out;
  if (full) out += clears_ ? "\x1b[0m\x1b[2J" : "\x1b[0m";
  std::string sgr;  // the colours the terminal has now ("" unknown)
  int atRow = -1, atColumn = -1;
  for (int r = 0; r < frame.rows; ++r) {
    for (int c = 0; c < frame.columns; ++c) {
      size_t i = static_cast<size_t>(r * frame.columns + c);
      const TermCell& cell = frame.cells[i];
      if (!full && flushed_.cells[i] == cell) continue;
      // Neighbouring changed cells need no move, since writing one leaves the cursor on the next.
      if (atRow != r || atColumn != c) out += MoveTo(r + 1, c + 1, origin);
      std::string want = SgrFor(cell.fg, cell.bg, cell.blink, colours);
      if (want != sgr) out += want, sgr = want;
      // Control codes would act on the terminal instead of printing, so they go out as blanks.
      AppendUtf8(out, cell.ch < 32 || ShowsNothing(cell.fg, cell.bg) ? U' ' : cell.ch);
      atRow = r;
      atColumn = c + 1 < frame.columns ? c + 1 : -1;  // no wrap: the cursor stays in the corner
    }
  }
  bool cursorMoved =
      full || frame.cursorRow != flushed_.cursorRow || frame.cursorColumn != flushed_.cursorColumn;
  bool visibilityChanged = full || frame.cursorVisible != flushed_.cursorVisible;
  if (out.empty() && !cursorMoved && !visibilityChanged) return "";
  // Writing cells has moved the terminal's cursor, so it is put back even if the frame's own
  // cursor stayed.
  if (!out.empty() || cursorMoved) out += MoveTo(frame.cursorRow, frame.cursorColumn, origin);
  if (visibilityChanged || !out.empty()) out += frame.cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
  flushed_ = frame;
  origin_ = origin;
  valid_ = true;
  return kSyncBegin + out + kSyncEnd;
}

std::string FrameWriter::Overlay(int row, int column, const std::string& utf8, int fg, int bg) {
  // The overlay's text is not in the remembered frame, so the next Render must repaint the whole
  // grid to remove it.
  valid_ = false;
  return std::string(kSyncBegin) + MoveTo(row, column) + SgrFor(fg, bg, false, colours_) + utf8 +
         "\x1b[0m" + kSyncEnd;
}

}  // namespace vt
