// What a terminal shows after the bytes we send it: the cells of its whole window and the
// pictures placed on it (sixel, kitty, iTerm2), decoded. It understands what our writers send
// (cursor positions, clearing, colours and attributes, UTF-8 text, the three picture
// protocols) and skips the rest, so tests can look at a window as the user sees it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/frame_writer.h"
#include "platform/framebuffer.h"
#include "platform/image_protocols.h"

namespace vt {

struct ShownTerminal {
  // The window's cells. Without colour codes (a terminal without colours) the attributes are
  // shown as the colours they stand for: plain white, bold bright white, faint dark grey,
  // reverse video black on white.
  Frame cells;
  // Every picture on the window, in the order drawn (kitty: by image id, a newer one replacing
  // the one of its id; sixel and iTerm2 pictures stay until the window is cleared).
  std::vector<PlacedPicture> pictures;
};

ShownTerminal ReplayTerminal(std::string_view bytes, int columns, int rows);

// Sixel data (from ESC P up to the end of its string) as RGB pixels; the picture is as large as
// its raster attributes say or as its pixels reach.
PlacedPicture DecodeSixel(std::string_view data);

// A decoded picture's pixels as the nearest VGA colours (palette indexes), row by row: sixel
// sends colours in percent, so they come back a step or two off.
std::vector<uint8_t> VgaIndexes(const PlacedPicture& picture);
// The same as a picture of a graphics mode's colours and grid, for golden pictures.
Framebuffer VgaPicture(int mode, const PlacedPicture& picture);

}  // namespace vt
