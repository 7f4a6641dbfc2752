// The start-up picture: 640 × 350 pixels in the 16 colours of graphics mode 9, kept in two
// files of one half each, vtgv101.grh (the left half, drawn from pixel 0) and vtgv102.grh (the
// right half, drawn from pixel 320).
//
// Each file is in an encoding of our own:
//
//   offset  bytes  content
//   0       8      "VTGRH1\r\n"
//   8       2      width in pixels, 320 (unsigned, little-endian)
//   10      2      height in pixels, 350
//   12      4      length n of the run data in bytes (unsigned, little-endian)
//   16      4      CRC-32 of the run data (the zlib polynomial, as crc32() computes it)
//   20      n      run data; nothing follows
//
// The run data lists the pixels row by row from the top, each row from the left, as runs of
// one colour: every byte is a run, its low four bits the colour (0 .. 15, VGA order), its high
// four bits the length of the run less one (1 .. 16 pixels). Runs may go on over the end of a
// row; together they cover width × height pixels exactly. A file that breaks any of these
// rules is damaged and is not shown at all.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/status.h"
#include "platform/console.h"

namespace vt {

inline constexpr const char* kLeftPictureFile = "vtgv101.grh";
inline constexpr const char* kRightPictureFile = "vtgv102.grh";
inline constexpr int kPictureWidth = 640, kPictureHeight = 350;
inline constexpr int kHalfWidth = kPictureWidth / 2;

// One half of the picture: kHalfWidth × kPictureHeight palette indexes, row by row.
struct PictureHalf {
  std::vector<uint8_t> pixels;
};

std::vector<uint8_t> EncodePictureHalf(const PictureHalf& half);
// The half held in the bytes of a picture file, or an error naming what is wrong.
Status DecodePictureHalf(const std::vector<uint8_t>& bytes, PictureHalf& half);

// Both halves, read from `directory`; an error when either file is missing or damaged.
Status LoadStartPicture(const std::string& directory, std::array<PictureHalf, 2>& halves);
// Writes both halves (the left and right of a 640 × 350 picture) into `directory`.
Status SaveStartPicture(const std::string& directory, const std::vector<uint8_t>& picture);

// Draws both halves on a graphics screen in mode 9: the left at pixel (0, 0), the right at
// (320, 0).
void DrawStartPicture(Graphics& graphics, const std::array<PictureHalf, 2>& halves);

}  // namespace vt
