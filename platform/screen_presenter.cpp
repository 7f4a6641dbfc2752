/*
 * Turns the console's screen into the bytes a terminal needs, choosing for each frame between text
 * cells, a graphics screen drawn in cells, and a real picture. Each form has its own writer, which
 * remembers what it sent last. When one form takes over the terminal, the writers whose memory no
 * longer holds are invalidated, so that their next frame is sent whole. The picture's generation
 * and the text over it decide whether a graphics frame is needed at all.
 */
#include "platform/screen_presenter.h"

#include "platform/cell_pictures.h"

namespace vt {
namespace {
// Deletes all kitty images; q=2 keeps the terminal from answering, as an answer would arrive among
// the keys typed.
constexpr const char* kDeleteKittyImages = "\x1b_Ga=d,d=A,q=2\x1b\\";
}  // namespace

void ScreenPresenter::Invalidate() {
  writer_.Invalidate();
  bottomRowWriter_.Invalidate();
  sixelWriter_.Invalidate();
  kittyWriter_.Invalidate();
  itermWriter_.Invalidate();
  // All ones stands for "no picture shown", so the comparison in Render fails. kittyShown_ is left
  // alone: the images stay on the terminal until Release takes them off.
  shownGeneration_ = ~0ull;
}

std::string ScreenPresenter::Release() {
  const bool shown = kittyShown_;
  kittyShown_ = false;
  return shown ? kDeleteKittyImages : "";
}

std::string ScreenPresenter::Overlay(const std::string& utf8, int fg, int bg) {
  Invalidate();
  // With 5 rows above a grid of 25 this is row 30, the grid's last, counted from 1.
  return writer_.Overlay(origin_.row + gridRows_, origin_.column + 1, utf8, fg, bg);
}

std::string ScreenPresenter::Render(const TextScreen& text, const Framebuffer& pixels,
                                    const DisplayCapabilities& display) {
  const bool graphics = pixels.Mode() != 0;
  const int columns = graphics ? pixels.TextColumns() : text.Columns();
  const int rows = graphics ? pixels.TextRows() : text.Rows();
  const GridOrigin origin = CentredOrigin(columns, rows, display.columns, display.rows);
  // After a move or a change of display, the writers' memory no longer matches what is where on
  // the terminal.
  if (origin != origin_ || !(display == shownDisplay_)) Invalidate();
  origin_ = origin;
  gridRows_ = rows;
  shownDisplay_ = display;
  if (!graphics) {
    // Text now replaces the picture, so going back to the same unchanged picture must send it
    // again.
    shownGeneration_ = ~0ull;
    sixelWriter_.Invalidate();
    kittyWriter_.Invalidate();
    itermWriter_.Invalidate();
    return Release() + writer_.Render(TextFrame(text), origin);
  }
  // A graphics screen is composed only when its picture or the text over it changed.
  if (shownGeneration_ == pixels.Generation() && shownText_ == text.Cells()) return "";
  shownGeneration_ = pixels.Generation();
  shownText_ = text.Cells();
  if (!ShowsPixels(display)) {
    const CellPictureStyle style{display.cellGlyphs, display.colourBits == 0};
    return writer_.Render(CellPictureFrame(pixels, text, style), origin);
  }
  // The picture covers the cells, so a later frame in cells has to be complete.
  writer_.Invalidate();
  const PictureSize size = ShownPictureSize(pixels, display);
  const bool own = size == PictureSize{pixels.Width(), pixels.Height()};
  const Framebuffer picture = ComposePicture(own ? pixels : sharp_.Draw(pixels, size), text);
  if (display.kittyGraphics || display.inlineImages) {
    ImageWriter& images = display.kittyGraphics ? kittyWriter_ : itermWriter_;
    kittyShown_ = display.kittyGraphics;
    return images.Render(picture, columns, rows, origin);
  }
  return RenderSixel(text, pixels, picture, display);
}

std::string ScreenPresenter::RenderSixel(const TextScreen& text, const Framebuffer& pixels,
                                         const Framebuffer& picture,
                                         const DisplayCapabilities& display) {
  const int rows = pixels.TextRows(), cellHeight = display.cellHeight;
  // Whether the unshrunk picture touches the window's last row. With the grid at row 0, a height
  // of 400 and cells 16 high it takes 25 rows, which reaches the end of a 25-row window but not of
  // a 30-row one.
  const bool reachesLastRow =
      cellHeight > 0 && rows > 1 && SixelShrink(picture.Width(), picture.Height(), display) == 1 &&
      origin_.row + (picture.Height() + cellHeight - 1) / cellHeight >= display.rows;
  if (!reachesLastRow) return sixelWriter_.Render(picture, display, origin_);
  // All but the last text row: 24 * (400 / 25) = 384 pixel rows in that example.
  std::string out = sixelWriter_.Render(picture.TopRows((rows - 1) * (picture.Height() / rows)),
                                        display, origin_);
  if (sixelWriter_.SentWholePicture()) bottomRowWriter_.Invalidate();  // the window was cleared
  const Frame bottom = CellPictureRows(
      pixels, text, CellPictureStyle{display.cellGlyphs, display.colourBits == 0}, rows, rows);
  return out + bottomRowWriter_.Render(bottom, GridOrigin{origin_.row + rows - 1, origin_.column});
}

}  // namespace vt
