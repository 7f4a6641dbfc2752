/*
 * Packs each half of the start-up picture into run-length bytes and back, and paints the decoded
 * pair. Saving cuts the full picture into halves and encodes each; loading decodes both before
 * handing them over. The decoder checks size, check value and pixel count itself, so drawing can
 * index a loaded half without bounds checks. Both directions use the same header offsets, which
 * must change together.
 */
#include "startup/start_picture.h"

#include <zlib.h>

#include <cstring>

#include "data/record_file.h"

namespace vt {

namespace {

// Listed character by character so that no terminating NUL is added and sizeof gives exactly the 8
// bytes stored.
constexpr char kMagic[8] = {'V', 'T', 'G', 'R', 'H', '1', '\r', '\n'};
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kHalfPixels = static_cast<std::size_t>(kHalfWidth) * kPictureHeight;

uint32_t Crc32(const uint8_t* data, std::size_t size) {
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

void PutUint16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
}
int GetUint16(const uint8_t* p) {
  return p[0] | p[1] << 8;
}
void PutUint32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetUint32(const uint8_t* p) {
  uint32_t v = 0;
  // The cast comes before the shift because a byte of 0x80 or more, promoted to int, would not fit
  // when shifted by 24.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

// The header takes its dimensions from the constants, not from half.pixels, so a half with the
// wrong pixel count still encodes and is refused only on decoding.
std::vector<uint8_t> EncodePictureHalf(const PictureHalf& half) {
  std::vector<uint8_t> runs;
  const std::vector<uint8_t>& px = half.pixels;
  for (std::size_t i = 0; i < px.size();) {
    const uint8_t colour = px[i] & 0x0F;
    std::size_t length = 1;
    while (length < 16 && i + length < px.size() && (px[i + length] & 0x0F) == colour) ++length;
    // Five pixels of colour 3 become (5 - 1) << 4 | 3 = 0x43.
    runs.push_back(static_cast<uint8_t>((length - 1) << 4 | colour));
    i += length;
  }
  std::vector<uint8_t> bytes(kHeaderSize);
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  PutUint16(bytes.data() + 8, static_cast<uint16_t>(kHalfWidth));
  PutUint16(bytes.data() + 10, static_cast<uint16_t>(kPictureHeight));
  PutUint32(bytes.data() + 12, static_cast<uint32_t>(runs.size()));
  PutUint32(bytes.data() + 16, Crc32(runs.data(), runs.size()));
  bytes.insert(bytes.end(), runs.begin(), runs.end());
  return bytes;
}

Status DecodePictureHalf(const std::vector<uint8_t>& bytes, PictureHalf& half) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return Status::Error("not a picture file");
  }
  const int width = GetUint16(bytes.data() + 8), height = GetUint16(bytes.data() + 10);
  if (width != kHalfWidth || height != kPictureHeight) {
    return Status::Error("the picture is " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels instead of 320 x 350");
  }
  const uint32_t length = GetUint32(bytes.data() + 12);
  // The size check at the top keeps this subtraction from wrapping below zero.
  if (length != bytes.size() - kHeaderSize) {
    return Status::Error("the run data holds " + std::to_string(bytes.size() - kHeaderSize) +
                         " bytes instead of " + std::to_string(length));
  }
  const uint8_t* runs = bytes.data() + kHeaderSize;
  if (Crc32(runs, length) != GetUint32(bytes.data() + 16)) {
    return Status::Error("the run data does not match its check value");
  }
  std::vector<uint8_t> pixels;
  pixels.reserve(kHalfPixels);
  for (uint32_t i = 0; i < length; ++i) {
    const std::size_t count = (runs[i] >> 4) + 1u;
    // Tested before the insert, so pixels never outgrows the space reserved for it.
    if (pixels.size() + count > kHalfPixels) {
      return Status::Error("the runs cover more than 320 x 350 pixels");
    }
    pixels.insert(pixels.end(), count, static_cast<uint8_t>(runs[i] & 0x0F));
  }
  if (pixels.size() != kHalfPixels) {
    return Status::Error("the runs cover only " + std::to_string(pixels.size()) + " pixels");
  }
  // Reached only after every check, so a refused file leaves the caller's half as it was.
  half.pixels = std::move(pixels);
  return Status::Ok();
}

Status LoadStartPicture(const std::string& directory, std::array<PictureHalf, 2>& halves) {
  const char* names[2] = {kLeftPictureFile, kRightPictureFile};
  // Filled aside, so that a bad right file does not leave the caller with only the left half
  // replaced.
  std::array<PictureHalf, 2> loaded;
  for (int i = 0; i < 2; ++i) {
    const std::string path = JoinPath(directory, names[i]);
    std::vector<uint8_t> bytes;
    Status s = ReadFileBytes(path, bytes);
    if (s) s = DecodePictureHalf(bytes, loaded[static_cast<std::size_t>(i)]);
    if (!s) return Status::Error(std::string(names[i]) + ": " + s.message());
  }
  halves = std::move(loaded);
  return Status::Ok();
}

Status SaveStartPicture(const std::string& directory, const std::vector<uint8_t>& picture) {
  if (picture.size() != static_cast<std::size_t>(kPictureWidth) * kPictureHeight) {
    return Status::Error("a start-up picture must be 640 x 350 pixels");
  }
  const char* names[2] = {kLeftPictureFile, kRightPictureFile};
  for (int i = 0; i < 2; ++i) {
    PictureHalf half;
    half.pixels.reserve(kHalfPixels);
    for (int y = 0; y < kPictureHeight; ++y) {
      // For y = 1 and i = 1 the row starts at 1 * 640 + 1 * 320 = 960.
      const auto row =
          picture.begin() + static_cast<std::ptrdiff_t>(y * kPictureWidth + i * kHalfWidth);
      half.pixels.insert(half.pixels.end(), row, row + kHalfWidth);
    }
    Status s = WriteFileAtomically(JoinPath(directory, names[i]), EncodePictureHalf(half));
    if (!s) return s;
  }
  return Status::Ok();
}

void DrawStartPicture(Graphics& graphics, const std::array<PictureHalf, 2>& halves) {
  // The loops below pass plain pixel positions to PSet, so no earlier viewport or window may shift
  // or scale them.
  graphics.ResetViewport();
  graphics.ResetWindow();
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t>& px = halves[static_cast<std::size_t>(i)].pixels;
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kHalfWidth; ++x) {
        const uint8_t colour = px[static_cast<std::size_t>(y * kHalfWidth + x)];
        // Pixels of colour 0 are skipped and keep what the screen already holds.
        if (colour != 0) graphics.PSet(i * kHalfWidth + x, y, colour);
      }
    }
  }
}

}  // namespace vt
