// PNG pictures of the framebuffer through libpng, written to a temporary file and renamed.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/framebuffer.h"

namespace vt {
namespace {

// libpng hands over the file in pieces, in order; the io pointer is the string given to
// png_set_write_fn.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// A string has nothing to flush, but with a null pointer libpng may install its own flush, which
// takes the io pointer for a FILE.
void NoFlush(png_structp) {}

// Runs the libpng calls; libpng reports errors by longjmp, so nothing with a destructor may
// live in this function.
bool EncodeInto(std::string* out, int width, int height, const uint8_t* pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Any later libpng error comes back to this point with the string possibly half filled;
  // EncodePngBytes then drops it and returns an empty one.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendToString, NoFlush);
  // One byte a pixel holding a palette index, just as the framebuffer stores it, so rows are
  // passed on without conversion.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = VgaPalette()[static_cast<size_t>(i)];
    palette[i] = {c.r, c.g, c.b};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodePngBytes(int width, int height, const std::vector<uint8_t>& pixels) {
  // Extra pixels after the last row are accepted here, while WritePng wants the exact count.
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height) return "";
  std::string out;
  if (!EncodeInto(&out, width, height, pixels.data())) return "";
  return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
    return fail("no picture to write");
  // Writing beside the target means that a failed write leaves an existing file at `path` as it
  // was.
  std::string temporary = path + ".part";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return fail("cannot be created");
  const std::string bytes = EncodePngBytes(width, height, pixels);
  bool ok = !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the expression so that the file is closed even after a failed write;
  // buffered data may also fail to reach the disk only at this point.
  ok = (std::fclose(file) == 0) && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temporary, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(temporary, ec);
    return fail("cannot be written");
  }
  return true;
}

}  // namespace vt
