// What a terminal is sent to show the console's screen: a text screen as cells; a graphics
// screen as a picture (sixel, kitty, iTerm2; drawn at the size its grid has on the terminal when
// the terminal says, sharp_picture.h) or in cells (Braille or half blocks). The screen's
// grid is centred in a window larger than it. Only what changed since the last frame is sent.
// Pure: it builds bytes, so what reaches a terminal is testable without one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/frame_writer.h"
#include "platform/framebuffer.h"
#include "platform/image_protocols.h"
#include "platform/picture_output.h"
#include "platform/sharp_picture.h"

namespace vt {

class ScreenPresenter {
 public:
  explicit ScreenPresenter(ColourOutput colours = ColourOutput::kSixteen)
      : writer_(colours), bottomRowWriter_(colours) {
    bottomRowWriter_.ClearsTheWindow(false);
  }
  // The next frame repaints the whole terminal, whatever it showed before.
  void Invalidate();
  // The bytes that bring the terminal from what it shows to this screen (the framebuffer's when
  // it is in a graphics mode, the text screen printed over it); "" when nothing changed.
  std::string Render(const TextScreen& text, const Framebuffer& pixels,
                     const DisplayCapabilities& display);
  // Before the terminal is given away: the bytes that take the pictures off it (kitty keeps its
  // images over whatever is written later).
  std::string Release();
  // A message written over the bottom row of the screen's grid; the next frame repaints.
  std::string Overlay(const std::string& utf8, int fg, int bg);

 private:
  std::string RenderSixel(const TextScreen& text, const Framebuffer& pixels,
                          const Framebuffer& picture, const DisplayCapabilities& display);

  FrameWriter writer_;
  SixelWriter sixelWriter_;
  // A sixel picture that would reach the window's last row scrolls the window by a row when the
  // terminal moves its cursor under it: the grid's last row is then sent as cells instead.
  FrameWriter bottomRowWriter_;
  ImageWriter kittyWriter_{ImageProtocol::kKitty};
  ImageWriter itermWriter_{ImageProtocol::kITerm2};
  SharpPicture sharp_;
  bool kittyShown_ = false;  // kitty images are on the terminal (they outlive text frames)
  uint64_t shownGeneration_ = ~0ull;
  std::vector<Cell> shownText_;
  DisplayCapabilities shownDisplay_;
  GridOrigin origin_;
  int gridRows_ = 25;
};

}  // namespace vt
