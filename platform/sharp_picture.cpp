/*
 * Decides how large a graphics screen is shown and redraws it at that size from its recorded
 * strokes. SharpPicture keeps the enlarged picture between calls and adds only new strokes to it.
 */
#include "platform/sharp_picture.h"

namespace vt {
namespace {
constexpr int kLargestPicture = 4096;  // a side, in pixels
}  // namespace

PictureSize ShownPictureSize(const Framebuffer& pixels, const DisplayCapabilities& display) {
  const PictureSize own{pixels.Width(), pixels.Height()};
  if (!ShowsPixels(display) || !pixels.StrokesComplete() || pixels.Width() == 0) return own;
  if (display.cellWidth <= 0 || display.cellHeight <= 0) return own;
  // A grid of 80 by 25 with cells of 10 by 20 pixels gives 800 by 500. The checks below fall back
  // to the mode's own size when this is smaller or too large.
  const PictureSize grid{pixels.TextColumns() * display.cellWidth,
                         pixels.TextRows() * display.cellHeight};
  if (grid.width < own.width || grid.height < own.height) return own;
  if (grid.width > kLargestPicture || grid.height > kLargestPicture) return own;
  if (display.sixel && display.sixelWidth > 0 && display.sixelHeight > 0 &&
      (grid.width > display.sixelWidth || grid.height > display.sixelHeight))
    return own;
  return grid;
}

const Framebuffer& SharpPicture::Draw(const Framebuffer& pixels, PictureSize size) {
  // Another epoch, mode or size, or a list shorter than what was already drawn, means the kept
  // picture cannot be continued, so it starts blank from stroke 0.
  if (epoch_ != pixels.StrokesEpoch() || mode_ != pixels.Mode() || !(size == size_) ||
      drawn_ > pixels.Strokes().size()) {
    picture_ = Framebuffer(pixels.Mode(), size.width, size.height);
    epoch_ = pixels.StrokesEpoch();
    mode_ = pixels.Mode();
    size_ = size;
    drawn_ = 0;
  }
  // drawn_ is the index of the first stroke not yet drawn; the mode's own size goes along because
  // the strokes are in its coordinates.
  picture_.DrawStrokes(pixels.Strokes(), drawn_, pixels.Width(), pixels.Height());
  drawn_ = pixels.Strokes().size();
  return picture_;
}

}  // namespace vt
