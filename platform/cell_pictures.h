// Showing a graphics screen in character cells where the terminal has no pixels: each cell of the
// mode's text grid shows a few dots of the picture, reduced by what the pixels are (their
// PixelLayer) rather than by counting them. Data wins a dot and a cell over the grid, the grid
// is drawn faint, a dotted series stays dotted, text is shown as characters in its own cells,
// and a cell takes the colour of its most important layer.
#pragma once

#include "platform/console.h"
#include "platform/frame_writer.h"
#include "platform/framebuffer.h"

namespace vt {

struct CellPictureStyle {
  CellGlyphs glyphs = CellGlyphs::kBraille;
  // For a terminal without colours: cells in white (data, markers), grey (axes) and dark grey
  // (the grid), which its attributes show as bold, plain and faint.
  bool monochrome = false;
};

// The colour the grid is shown in: dark grey, fainter than anything the charts draw.
inline constexpr uint8_t kFaintGridColour = 8;

// A frame of the mode's text grid showing the picture in cells; characters of the text screen
// (those that show over graphics) and of the graphics text layer show as themselves.
Frame CellPictureFrame(const Framebuffer& pixels, const TextScreen& text, CellPictureStyle style);
// The same for the rows firstRow .. lastRow (1-based) of the grid alone.
Frame CellPictureRows(const Framebuffer& pixels, const TextScreen& text, CellPictureStyle style,
                      int firstRow, int lastRow);

}  // namespace vt
