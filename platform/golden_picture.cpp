/*
 * Compares a framebuffer with a PNG through palette indexes rather than colours. ReadPng has
 * libpng expand the file to RGB triples and maps each back to one of the 16 VGA entries, giving up
 * at the first colour that has no exact match. CheckGoldenPicture either rewrites the golden file
 * or reads it, checks the sizes and then the pixels. A mismatch also leaves the actual picture in
 * the temporary directory for viewing.
 */
#include "platform/golden_picture.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vt {

std::optional<IndexedPicture> ReadPng(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<IndexedPicture> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return fail(image.message);
  // The format must be set between the two libpng calls: it asks for three bytes per pixel
  // whatever the file stores, and PNG_IMAGE_SIZE below is computed from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return fail(image.message);
  }
  IndexedPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // Rows are packed without padding, so pixel i starts at byte i * 3; pixel 5 is bytes 15 to 17.
    const uint8_t* p = &rgb[i * 3];
    int index = -1;
    for (int c = 0; c < 16 && index < 0; ++c) {
      const Rgb& v = VgaPalette()[static_cast<size_t>(c)];
      if (v.r == p[0] && v.g == p[1] && v.b == p[2]) index = c;
    }
    if (index < 0) return fail("a colour outside the VGA palette");
    picture.pixels[i] = static_cast<uint8_t>(index);
  }
  return picture;
}

std::string CheckGoldenPicture(const Framebuffer& picture, const std::string& path) {
  const char* update = std::getenv("VANTREL_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::string error;
    return WritePng(path, picture.Width(), picture.Height(), picture.Pixels(), &error) ? "" : error;
  }
  std::string error;
  std::optional<IndexedPicture> golden = ReadPng(path, &error);
  if (!golden) return error + " (VANTREL_UPDATE_GOLDEN=1 writes it)";
  std::string difference;
  // Sizes must agree before the pixel loop, which uses one index for both buffers.
  if (golden->width != picture.Width() || golden->height != picture.Height()) {
    difference = "expected " + std::to_string(golden->width) + " x " +
                 std::to_string(golden->height) + " pixels, got " +
                 std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
  } else {
    size_t count = 0, first = 0;
    // The count rises only on a mismatch, so `first` is set once, at the earliest differing pixel
    // in row order.
    for (size_t i = 0; i < golden->pixels.size(); ++i)
      if (golden->pixels[i] != picture.Pixels()[i] && count++ == 0) first = i;
    if (count == 0) return "";
    int width = picture.Width();
    // With width 640, a first difference at index 6410 gives x 10 (6410 % 640) and y 10 (6410 /
    // 640).
    difference = std::to_string(count) + " pixels differ; first at x " +
                 std::to_string(first % static_cast<size_t>(width)) + ", y " +
                 std::to_string(first / static_cast<size_t>(width)) + ": expected " +
                 std::to_string(golden->pixels[first]) + ", got " +
                 std::to_string(picture.Pixels()[first]);
  }
  // Only the stem of the golden path is used, so goldens of the same name in different directories
  // share one output file.
  std::filesystem::path actual = std::filesystem::temp_directory_path() /
                                 (std::filesystem::path(path).stem().string() + ".actual.png");
  if (WritePng(actual.string(), picture.Width(), picture.Height(), picture.Pixels()))
    difference += " (the picture is in " + actual.string() + ")";
  return path + ": " + difference;
}

}  // namespace vt
