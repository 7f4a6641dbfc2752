// A graphics screen drawn again for a terminal that shows pixels, at the size its text grid has
// there, so that the terminal shows it pixel for pixel instead of scaling the mode's picture up.
// The mode's own picture (what the programs read, what F12 saves) stays as it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/console.h"
#include "platform/framebuffer.h"

namespace vt {

struct PictureSize {
  int width = 0, height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The size a graphics screen is shown at: its grid's cells at the terminal's cell size, when
// the display shows pixels, the terminal reported its pixel size, that is at least the mode's
// own size and (for sixel) within the largest picture the terminal takes, and the picture's
// strokes are kept; otherwise the mode's own size.
PictureSize ShownPictureSize(const Framebuffer& pixels, const DisplayCapabilities& display);

// The mode's picture drawn from its strokes at a given size. Each call draws only the strokes
// added since the last one, unless the strokes or the size started again.
class SharpPicture {
 public:
  const Framebuffer& Draw(const Framebuffer& pixels, PictureSize size);

 private:
  Framebuffer picture_;
  uint64_t epoch_ = ~0ull;
  size_t drawn_ = 0;
  int mode_ = 0;
  PictureSize size_;
};

}  // namespace vt
