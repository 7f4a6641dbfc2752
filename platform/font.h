// The character font used for text over graphics.
#pragma once

#include <array>
#include <cstdint>

namespace vt {

using Glyph = std::array<uint8_t, 8>;  // rows top to bottom, bit 7 the leftmost pixel

// The 8×8 glyph of a code-page-437 character (blank for the few the font lacks).
Glyph Glyph8x8(uint8_t ch);

}  // namespace vt
