// Showing the graphics screen on a terminal: the picture composed from the framebuffer and the
// text printed over it, as sixel data or as half-block characters.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/frame_writer.h"
#include "platform/framebuffer.h"

namespace vt {

// Whether a cell of the text screen shows over a graphics screen: any character but a blank on
// black (which leaves the picture seen).
bool ShowsOverGraphics(Cell cell);

// The framebuffer with the text screen's characters drawn over it (blank cells on black are
// transparent): what the PC showed when a program printed in a graphics mode.
Framebuffer ComposePicture(const Framebuffer& pixels, const TextScreen& text);

// Sixel data for an indexed picture (VGA palette), optionally shrunk by a whole factor.
std::string EncodeSixel(int width, int height, const std::vector<uint8_t>& pixels, int shrink = 1);

// The whole factor by which a picture is shrunk so that it fits the terminal's pixels and the
// largest sixel picture it takes (1 when the terminal did not say).
int SixelShrink(int width, int height, const DisplayCapabilities& display);

// Sixel frames of a graphics screen, sending only what changed: the whole picture the first
// time (after the screen is cleared), after Invalidate and whenever the size, the shrink or the
// cell size changes; otherwise only the bands of terminal text rows whose pixels changed, each
// drawn at its row. Without a known cell height every changed frame is a whole picture. Pure:
// it builds bytes, so what it sends is testable.
class SixelWriter {
 public:
  void Invalidate() { valid_ = false; }
  // The bytes that bring the terminal from the last picture to this one ("" when unchanged),
  // inside synchronized output; the picture's top left at the cell after `origin`.
  std::string Render(const Framebuffer& picture, const DisplayCapabilities& display,
                     GridOrigin origin = {});
  // Whether the last bytes rendered were a whole picture (sent after clearing the window).
  bool SentWholePicture() const { return sentWhole_; }

 private:
  bool valid_ = false, sentWhole_ = false;
  GridOrigin origin_;
  int width_ = 0, height_ = 0, shrink_ = 1, cellHeight_ = 0;
  std::vector<uint8_t> shown_;
};

// A frame of the mode's text grid in which each cell shows two stacked dots (upper half block
// ▀, foreground on top), reduced by layer (cell_pictures.h); characters of the text screen and
// of the graphics text layer show as themselves.
Frame HalfBlockFrame(const Framebuffer& pixels, const TextScreen& text);

}  // namespace vt
