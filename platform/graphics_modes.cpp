// The usual PC graphics modes with their pixel and text geometry.
#include <array>

#include "platform/console.h"

namespace vt {

// The result points into a static table, so it stays valid and must not be freed; a number without
// an entry, such as 1, gives nullptr.
const GraphicsModeInfo* FindGraphicsMode(int mode) {
  static constexpr std::array<GraphicsModeInfo, 9> kModes = {{
      {2, 639, 199, 80, 25, 2, false},
      {3, 719, 347, 80, 25, 2, false},
      {4, 639, 399, 80, 25, 16, true},
      {7, 319, 199, 40, 25, 16, true},
      {8, 639, 199, 80, 25, 16, true},
      {9, 639, 349, 80, 25, 16, true},
      {10, 639, 349, 80, 25, 2, false},
      {11, 639, 479, 80, 30, 2, false},
      {12, 639, 479, 80, 30, 16, true},
  }};
  for (const auto& m : kModes)
    if (m.mode == mode) return &m;
  return nullptr;
}

// The text size decides: mode 12 needs 80 x 30 cells, so an 80 x 25 display refuses it while mode
// 9 fits.
bool ModeFitsDisplay(const GraphicsModeInfo& mode, const DisplayCapabilities& display) {
  return display.graphics && mode.textColumns <= display.columns && mode.textRows <= display.rows;
}

}  // namespace vt
