/*
 * Checks the picture encoding in memory: a round trip, the packed size, and refusal of damaged
 * bytes. The damage cases start from one good file and each is matched to its error text, so the
 * order of the decoder's checks matters here.
 */
#include "startup/start_picture.h"

#include <gtest/gtest.h>

#include <functional>

namespace vt {
namespace {

PictureHalf Stripes() {
  PictureHalf half;
  half.pixels.resize(static_cast<std::size_t>(kHalfWidth) * kPictureHeight);
  for (std::size_t i = 0; i < half.pixels.size(); ++i) {
    // The colour changes every 7 pixels and again at each row start: pixel 319 gives 45 % 16 = 13,
    // pixel 320 gives 46 % 16 = 14.
    half.pixels[i] = static_cast<uint8_t>((i / 7 + i / 320) % 16);
  }
  return half;
}

TEST(PictureFile, RoundTripKeepsEveryPixel) {
  const PictureHalf half = Stripes();
  const std::vector<uint8_t> bytes = EncodePictureHalf(half);
  PictureHalf decoded;
  ASSERT_TRUE(DecodePictureHalf(bytes, decoded));
  EXPECT_EQ(decoded.pixels, half.pixels);
  // Long runs of one colour take one byte for 16 pixels.
  PictureHalf plain;
  plain.pixels.assign(half.pixels.size(), 3);
  // 112000 pixels divide evenly into 7000 full runs, so the file is 7020 bytes.
  EXPECT_EQ(EncodePictureHalf(plain).size(), 20 + plain.pixels.size() / 16);
}

TEST(PictureFile, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = EncodePictureHalf(Stripes());
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* message;
  };
  // Byte 100 lies past the 20-byte header, so flipping it leaves the length right and only the
  // check value wrong; 0x41 in byte 8 makes the width 321.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "not a picture file"},
      {"another magic", [](auto& b) { b[0] = 'X'; }, "not a picture file"},
      {"cut short", [](auto& b) { b.resize(b.size() - 1); }, "instead of"},
      {"a byte more", [](auto& b) { b.push_back(0); }, "instead of"},
      {"a flipped pixel", [](auto& b) { b[100] ^= 0x01; }, "check value"},
      {"another width", [](auto& b) { b[8] = 0x41; }, "instead of 320 x 350"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    PictureHalf half;
    const Status s = DecodePictureHalf(bytes, half);
    EXPECT_FALSE(s.ok()) << c.what;
    EXPECT_NE(s.message().find(c.message), std::string::npos) << c.what << ": " << s.message();
    // A refused file must not leave partly decoded pixels behind.
    EXPECT_TRUE(half.pixels.empty()) << c.what;
  }
}

TEST(PictureFile, RunsMustCoverTheHalfExactly) {
  // A consistent header and check value over runs that cover one pixel too few or too many.
  PictureHalf shorter = Stripes();
  // The encoder still writes 320 x 350 and a matching check value, so only the pixel count, 111999
  // here and 112001 below, can cause the refusal.
  shorter.pixels.pop_back();
  PictureHalf longer = Stripes();
  longer.pixels.push_back(1);
  PictureHalf half;
  EXPECT_NE(DecodePictureHalf(EncodePictureHalf(shorter), half).message().find("only"),
            std::string::npos);
  EXPECT_NE(DecodePictureHalf(EncodePictureHalf(longer), half).message().find("more than"),
            std::string::npos);
}

}  // namespace
}  // namespace vt
