// The machine a Vantrel program runs on: text screen, keyboard, graphics, sound, clock,
// printer and child programs. Programs see only these interfaces; the terminal backend
// (real users) and the headless backend (tests, scripted runs) implement them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp437.h"

namespace vt {

// ---------------------------------------------------------------------------------------------
// Keys. A key is the text the keyboard delivers: one character for an ordinary key, or NUL
// followed by the scan code for an extended key. Screens classify a key by the code of its last
// character, so capital D (68) acts as F10 and P (80) as Down.
namespace key {
inline constexpr int kEnter = 13, kEsc = 27, kBackspace = 8;
inline constexpr int kF1 = 59, kF2 = 60, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF10 = 68;
inline constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr int kPgUp = 73, kPgDn = 81, kHome = 71, kEnd = 79, kIns = 82, kDel = 83;
// Shift-PrSc never reaches a terminal program; the terminal backend maps a key of its own onto
// it and handles it itself (the screen is saved), so programs never see it.
inline constexpr int kShiftPrintScreen = 114;
}  // namespace key

// The code of the key's last character (0 for an empty text).
inline int KeyCode(std::string_view keyText) {
  return keyText.empty() ? 0 : static_cast<unsigned char>(keyText.back());
}
inline bool IsExtendedKey(std::string_view keyText) {
  return keyText.size() == 2 && keyText[0] == '\0';
}
inline std::string ExtendedKey(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

// ---------------------------------------------------------------------------------------------
// The text screen: cells of one code-page-437 byte and one attribute byte, as on the PC.
// attribute = blink << 7 | background << 4 | foreground (BIOS colour order: 0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white, 8 .. 15 the bright ones).
class Framebuffer;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  int Foreground() const { return attr & 0x0F; }
  int Background() const { return (attr >> 4) & 0x07; }
  bool Blink() const { return (attr & 0x80) != 0; }
  bool operator==(const Cell&) const = default;
};

// Makes an attribute from a colour pair; a foreground of 16 or more blinks (colour − 16).
uint8_t MakeAttribute(int foreground, int background);

// The cell buffer with the cursor, the current colours and the print area (a band of rows to
// which printing is restricted and inside which text scrolls). Rows and columns are 1-based.
class TextScreen {
 public:
  TextScreen(int columns = 80, int rows = 25);

  // Switches to a text mode (80×25, 40×25 or 80×30); clears the screen.
  void SetMode(int columns, int rows);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // Current colours for what is printed next (foreground 0 .. 31, background 0 .. 15; a
  // background above 7 is taken modulo 8).
  void SetColour(int foreground, int background);
  int ForegroundColour() const { return foreground_; }
  int BackgroundColour() const { return background_; }

  // Cursor. Printing starts at the cursor and advances it.
  void Locate(int row, int column);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }

  // Restricts printing (and clearing, and scrolling) to rows top .. bottom; the cursor moves
  // to column 1 of top. ResetPrintArea gives back the whole screen.
  void SetPrintArea(int top, int bottom);
  void ResetPrintArea();
  int PrintAreaTop() const { return areaTop_; }
  int PrintAreaBottom() const { return areaBottom_; }

  // Prints code-page-437 bytes at the cursor in the current colours. Text wraps to the next
  // row at the right edge; a line feed past the bottom of the print area scrolls the area.
  void Print(std::string_view cp437);
  // Prints every byte as its glyph, line feed and carriage return too (texts of records, which
  // must stay on their row).
  void PrintGlyphs(std::string_view cp437);
  // Prints and then moves to column 1 of the next row (scrolling when needed).
  void PrintLine(std::string_view cp437);
  void NewLine();
  // Clears the print area in the current colours and puts the cursor at its top left.
  void ClearPrintArea();

  Cell At(int row, int column) const;
  void Put(int row, int column, Cell cell);
  const std::vector<Cell>& Cells() const { return cells_; }

  // For tests: one row as UTF-8 text (code page 437 glyphs), and the whole screen.
  std::string RowText(int row) const;
  std::string Text() const;

 private:
  void Scroll();
  void PutGlyph(uint8_t ch, uint8_t attr);
  int columns_, rows_;
  std::vector<Cell> cells_;
  int foreground_ = 7, background_ = 0;
  int cursorRow_ = 1, cursorColumn_ = 1;
  bool cursorVisible_ = false;
  int areaTop_ = 1, areaBottom_ = 25;
  // A character was printed into the last column: the next one goes to the next row first (so
  // printing into the bottom right cell does not scroll).
  bool wrapPending_ = false;
};

// Code page 437 to and from Unicode: text/cp437.h.

// ---------------------------------------------------------------------------------------------
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for a key and returns its text. The screen is presented first.
  virtual std::string WaitKey() = 0;
  // Returns a key if one is waiting, otherwise an empty text; never waits.
  virtual std::string PollKey() = 0;
};

// Pixel and text geometry of a graphics mode (the usual PC modes).
struct GraphicsModeInfo {
  int mode, maxX, maxY, textColumns, textRows, colourCount;
  bool colourDisplay;
};
// The geometry of a graphics mode, or nullptr for 0 (text) and for modes this machine lacks.
const GraphicsModeInfo* FindGraphicsMode(int mode);

// Pixel graphics in one of the configured modes (2, 3, 4, 7, 8, 9, 10, 11, 12; 0 = text).
// A framebuffer of palette indexes 0 .. 15 that knows nothing of terminals.
// What a pixel of a picture belongs to, for showing it on fewer dots than it has (character
// cells): a more important layer wins a dot and a cell over a less important one, a grid gives
// way to everything. Pixels drawn without a layer named count as data; text drawn with
// Graphics::Text is its own layer (shown as characters).
enum class PixelLayer : uint8_t {
  kEmpty = 0,       // background: black or a fill
  kGrid = 1,        // grid lines and year marks
  kAxis = 2,        // axes and frames
  kData = 3,        // bars, close marks, solid series
  kDottedData = 4,  // a series drawn dotted, shown dotted at any size
  kMarker = 5,      // trade markers
  kText = 6,        // the pixels of characters drawn by Text
};

class Graphics {
 public:
  virtual ~Graphics() = default;
  // The layer of what is drawn from now on (until the next mode switch, which resets it to
  // kData).
  virtual void SetLayer(PixelLayer layer) { (void)layer; }
  // Whether SetMode can switch to the mode (0, text, always can).
  virtual bool ModeAvailable(int mode) const {
    return mode == 0 || FindGraphicsMode(mode) != nullptr;
  }
  // Switches to a graphics mode (clears it) or back to text with mode 0.
  virtual void SetMode(int mode) = 0;
  virtual int Mode() const = 0;
  virtual int MaxX() const = 0;  // largest pixel column
  virtual int MaxY() const = 0;  // largest pixel row
  // Viewport in pixels; border colour < 0 for none. Drawing is clipped to it.
  virtual void SetViewport(int x1, int y1, int x2, int y2, int fillColour, int borderColour) = 0;
  virtual void ResetViewport() = 0;
  // Logical coordinates mapped onto the viewport, y growing upwards.
  virtual void SetWindow(double xMin, double yMin, double xMax, double yMax) = 0;
  virtual void ResetWindow() = 0;
  // Lines with a 16-bit line pattern (bit 15 first; 0xFFFF solid, 0x0002 one pixel in 16).
  virtual void Line(double x1, double y1, double x2, double y2, int colour,
                    uint16_t pattern = 0xFFFF) = 0;
  virtual void Circle(double x, double y, double radius, int colour) = 0;
  // Flood fill from a point up to the border colour.
  virtual void Paint(double x, double y, int fillColour, int borderColour) = 0;
  virtual void PSet(double x, double y, int colour) = 0;
  // Pixel position of a logical point (as PMAP does), and of the last point drawn.
  virtual int PixelX(double x) const = 0;
  virtual int PixelY(double y) const = 0;
  virtual int LastPixelX() const = 0;
  virtual int LastPixelY() const = 0;
  // Text at character cells over the graphics (row, column 1-based in the mode's text grid).
  virtual void Text(int row, int column, std::string_view cp437, int colour) = 0;
  virtual int Pixel(int x, int y) const = 0;
  // Writes the framebuffer as a PNG picture; false when the file cannot be written.
  virtual bool SavePng(const std::string& path) const = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;
  // Plays a music-macro string ("o4 L32 C L24 F").
  virtual void Play(std::string_view musicMacro) = 0;
  virtual void Beep() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double SecondsSinceMidnight() const = 0;
  // Seconds from an arbitrary start that only ever grow (no wrap at midnight, no jumps when
  // the clock is set): for measuring how long something takes.
  virtual double MonotonicSeconds() const = 0;
  struct Date {
    int year, month, day;
  };
  virtual Date Today() const = 0;
  virtual void Sleep(double seconds) = 0;  // presents the screen first
};

// The parallel printer LPT1:, which becomes a text file in the current directory. Bytes are
// written as sent (carriage returns and form feeds included).
class Printer {
 public:
  virtual ~Printer() = default;
  virtual bool Ready() = 0;
  virtual bool Write(std::string_view bytes) = 0;  // false: not ready
  // Ends a print job: what the printer holds until a job is whole (PDF pages, a job for a
  // system printer) is delivered. False when it could not be.
  virtual bool EndJob() { return true; }
  // A picture of the graphics screen as a page of its own; false when the printer takes text
  // only (the picture is then saved as a file instead).
  virtual bool PrintPicture(const Framebuffer& picture) {
    (void)picture;
    return false;
  }
  // Where the print goes, for the messages that say so ("LPT1: (lpt1.prn)").
  virtual std::string Where() const { return "LPT1:"; }
};

// When a child program's pause prompt is shown: always, or only when the program failed (it
// ended with a status other than 0 or by a signal), so that what it said is read before the
// screen is taken back.
enum class PauseWhen { kAlways, kOnFailure };

class ChildPrograms {
 public:
  virtual ~ChildPrograms() = default;
  // Runs a program of the suite by its command line ("rulebild M") and waits for it; the
  // terminal is handed over and taken back. With a pause prompt, the prompt is shown under
  // what the program printed (always, or only when it failed) and one key is awaited before
  // the screen is taken back, so that the user can read it. Returns false when it could not be
  // started.
  virtual bool Run(const std::string& commandLine, std::string_view pausePrompt = {},
                   PauseWhen when = PauseWhen::kAlways) = 0;
  // Replaces the running program by another; returns only on failure.
  virtual bool Replace(const std::string& commandLine) = 0;
};

// Deterministic pseudo-random numbers with a settable seed (same seed, same draws, on every
// machine).
class Random {
 public:
  explicit Random(uint32_t seed = 1) { Seed(seed); }
  void Seed(uint32_t seed);
  double Next();  // uniform in [0, 1)
 private:
  uint64_t state_ = 0;
};

// What the display the program runs on can show, as the backend found it at start (sizes are
// brought up to date when a terminal is resized). A size is 0 when the display did not say.
// The dots a character cell shows of a graphics screen where the terminal has no pixels:
// Braille patterns (2 × 4 dots a cell: 160 × 100 on 80 × 25) or half blocks (1 × 2: 80 × 50).
enum class CellGlyphs { kBraille, kHalfBlocks };

struct DisplayCapabilities {
  bool terminal = false;  // a real terminal; false for headless runs
  // False when the display is to show no graphics screens at all (VANTREL_GRAPHICS=none):
  // then no graphics mode is available.
  bool graphics = true;
  // Graphics screens are shown as sixel pictures (otherwise as half-block characters), and the
  // largest sixel picture the terminal takes.
  bool sixel = false;
  int sixelWidth = 0, sixelHeight = 0;
  // Other pixel protocols the terminal said it has, used where there is no sixel: the kitty
  // graphics protocol or iTerm2's inline images (pictures scaled by the terminal to the text
  // grid).
  bool kittyGraphics = false, inlineImages = false;
  // Without pixels, the glyphs graphics screens are shown with.
  CellGlyphs cellGlyphs = CellGlyphs::kBraille;
  // Colour depth of what is sent: 4 bits (the 16 text colours), 24 (the exact VGA colours) or
  // 0 (no colours: attributes such as reverse video only).
  int colourBits = 4;
  int pixelWidth = 0, pixelHeight = 0;  // the whole text area in pixels
  int cellWidth = 0, cellHeight = 0;    // one character cell in pixels
  int columns = 80, rows = 25;          // the text area in character cells
  bool operator==(const DisplayCapabilities&) const = default;
};

// Whether the display shows a graphics screen's own pixels (sixel, kitty, iTerm2).
inline bool ShowsPixels(const DisplayCapabilities& display) {
  return display.sixel || display.kittyGraphics || display.inlineImages;
}

// Whether a graphics mode's text grid fits a display of these capabilities (the display
// detection asks Graphics::ModeAvailable, which answers by this).
bool ModeFitsDisplay(const GraphicsModeInfo& mode, const DisplayCapabilities& display);

// Everything together, as one program sees it.
class Console {
 public:
  virtual ~Console() = default;
  virtual DisplayCapabilities Capabilities() const = 0;
  virtual TextScreen& Screen() = 0;
  virtual Keyboard& Keys() = 0;
  virtual Graphics& Gfx() = 0;
  virtual Sound& Audio() = 0;
  virtual Clock& Time() = 0;
  virtual Printer& Lpt1() = 0;
  virtual ChildPrograms& Programs() = 0;
  // Shows the current screen now (only what changed). Key reads and sleeps present first.
  virtual void Present() = 0;
  // Shows the current screen when a frame is due: at most about 30 frames a second, only what
  // changed. Cheap enough to call after every change of a live display; the screen model is
  // always exact, only sending it to the terminal is held back. Call Present() where the user
  // must see the frame (a pause, the end).
  virtual void PresentIfDue() = 0;
};

// Thrown to end the program at once from deep inside a screen (F10 in the quick tour); the
// program's main catches it, restores the terminal and exits with the status.
struct EndProgram {
  int status = 0;
  bool terminalGone = false;  // the terminal was closed under the program
};

}  // namespace vt
