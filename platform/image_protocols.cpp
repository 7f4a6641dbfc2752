/*
 * Turns a framebuffer into terminal bytes that show it as PNG pictures, and reads such bytes back
 * into pixels. ImageWriter::Render compares the new picture with its copy of the last one, encodes
 * what must be sent as PNG, and Place joins a cursor move to the protocol's command.
 * DecodeImageBytes goes the other way: it follows the cursor moves, gathers the base64 data and
 * hands the PNG to DecodeInto. A partial update builds on what the previous call sent, so the
 * results of Render must reach the terminal in order and without gaps.
 */
#include "platform/image_protocols.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/frame_writer.h"

namespace vt {
namespace {

constexpr const char* kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Does not own the bytes: the string behind the view must outlive the decoding.
struct ReadCursor {
  std::string_view bytes;
  size_t at = 0;
};

void ReadFromView(png_structp png, png_bytep data, png_size_t length) {
  auto* in = static_cast<ReadCursor*>(png_get_io_ptr(png));
  // png_error does not return; it jumps to the setjmp in DecodeInto, so the copy below never runs
  // past the end of the view.
  if (in->at + length > in->bytes.size()) png_error(png, "short");
  std::copy_n(in->bytes.data() + in->at, length, data);
  in->at += length;
}

// A PNG file's pixels as RGB; false when it cannot be read.
bool DecodeInto(ReadCursor* in, PlacedPicture* picture, std::vector<png_bytep>* rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, in, ReadFromView);
  png_read_info(png, info);
  // Expanding turns palette indices into RGB and transparency into an alpha channel, which the
  // next call drops; with 16-bit samples cut to 8, a colour pixel comes out as 3 bytes.
  png_set_expand(png);
  png_set_strip_alpha(png);
  png_set_strip_16(png);
  png_read_update_info(png, info);
  picture->width = static_cast<int>(png_get_image_width(png, info));
  picture->height = static_cast<int>(png_get_image_height(png, info));
  // Grey pictures stay at one byte a pixel after these conversions and are refused here. A picture
  // 320 wide must give rows of 960 bytes, or the row pointers below would not fit what libpng
  // writes.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(picture->width) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  picture->rgb.resize(static_cast<size_t>(picture->width) * picture->height * 3);
  rows->resize(static_cast<size_t>(picture->height));
  for (int y = 0; y < picture->height; ++y)
    (*rows)[static_cast<size_t>(y)] =
        picture->rgb.data() + static_cast<size_t>(y) * picture->width * 3;
  png_read_image(png, rows->data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The kitty graphics command that shows a PNG over columns × rowCount cells at the cursor as
// image `id` (replacing an image of that id), the cursor left where it was; the data goes in
// chunks of at most 4096 base64 characters, as the protocol asks.
std::string KittyImage(int id, int columns, int rowCount, const std::string& png) {
  const std::string data = Base64(png);
  std::string out = "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\";
  constexpr size_t kChunk = 4096;
  for (size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    // Only the last chunk says m=0. For 10000 characters the chunks hold 4096, 4096 and 1808,
    // marked m=1, m=1 and m=0; the placement keys go with the first alone.
    const bool more = at + kChunk < data.size();
    out += "\x1b_G";
    if (at == 0)
      out += "a=T,f=100,t=d,q=2,C=1,i=" + std::to_string(id) + ",c=" + std::to_string(columns) +
             ",r=" + std::to_string(rowCount) + ",";
    out += std::string("m=") + (more ? "1" : "0") + ";" + data.substr(at, kChunk) + "\x1b\\";
    if (data.empty()) break;
  }
  return out;
}

// The cursor stays where it was (WezTerm and mintty move it under the picture otherwise, which
// scrolls the window when the picture reaches its last row; iTerm2 ignores the key).
std::string ITermImage(int columns, int rowCount, const std::string& png) {
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(columns) + ";height=" + std::to_string(rowCount) +
         ";preserveAspectRatio=0;doNotMoveCursor=1:" + Base64(png) + "\x07";
}

// Kitty image ids: the whole picture, and one for each text row after it (row 1: id 2).
constexpr int kWholePictureId = 1;

}  // namespace

std::string Base64(std::string_view bytes) {
  std::string out;
  // Four characters for each group of three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The step through uint8_t keeps bytes from 128 up from being sign-extended over the other
    // two.
    const uint32_t a = static_cast<uint8_t>(bytes[i]);
    const uint32_t b = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : 0;
    const uint32_t c = i + 2 < bytes.size() ? static_cast<uint8_t>(bytes[i + 2]) : 0;
    const uint32_t n = a << 16 | b << 8 | c;
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    // Missing bytes count as 0 in n and their characters become padding: the single byte 65 gives
    // the indices 16 and 16, so "QQ==".
    out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

std::string DecodeBase64(std::string_view text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char ch : text) {
    // strchr also finds the terminating NUL, so a zero byte has to be ruled out first. Padding is
    // not in the alphabet and ends the loop like any foreign character.
    const char* p = ch ? std::strchr(kAlphabet, ch) : nullptr;
    if (!p) break;
    bits = bits << 6 | static_cast<uint32_t>(p - kAlphabet);
    count += 6;
    // At most 6 bits wait here between characters. "QQ" gathers 12 bits of value 1040; 1040 >> 4
    // gives the byte 65, and the 4 bits left over are dropped. Old bits shifted out of the top of
    // `bits` have already been written.
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>(bits >> count & 0xFF);
    }
  }
  return out;
}

std::string ImageWriter::Place(int id, int firstRow, int rowCount, int columns,
                               const std::string& png) const {
  const std::string at = MoveTo(firstRow, 1, origin_);
  if (protocol_ == ImageProtocol::kKitty) return at + KittyImage(id, columns, rowCount, png);
  return at + ITermImage(columns, rowCount, png);
}

std::string ImageWriter::Render(const Framebuffer& picture, int columns, int rows,
                                GridOrigin origin) {
  const int width = picture.Width(), height = picture.Height();
  const std::vector<uint8_t>& pixels = picture.Pixels();
  if (width == 0 || rows <= 0 || columns <= 0) return "";
  // Must be worked out before origin_ is overwritten below. When it is false, shown_ has the same
  // size as pixels, which the comparison of rows relies on.
  const bool whole = !valid_ || width != width_ || height != height_ || columns != columns_ ||
                     rows != rows_ || origin != origin_;
  origin_ = origin;
  auto band = [&](int first, int last) {  // text rows first .. last - 1
    // Neighbouring rows share their boundary, so rounding leaves neither gap nor overlap: 200
    // pixel rows over 30 text rows give 0 .. 6 for the first and 6 .. 13 for the second, the end
    // not included.
    const int top = first * height / rows, bottom = last * height / rows;
    return std::vector<uint8_t>(pixels.begin() + static_cast<std::ptrdiff_t>(top) * width,
                                pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * width);
  };
  auto png = [&](int first, int last) {
    const int top = first * height / rows, bottom = last * height / rows;
    return EncodePngBytes(width, bottom - top, band(first, last));
  };
  std::string out;
  if (whole) {
    // Attributes are reset before clearing because many terminals erase with the current
    // background colour. For kitty the images are deleted too, so that no row image of an earlier
    // frame stays over the new picture.
    out = "\x1b[0m\x1b[2J";
    if (protocol_ == ImageProtocol::kKitty) out += "\x1b_Ga=d,d=A,q=2\x1b\\";
    out += Place(kWholePictureId, 1, rows, columns, png(0, rows));
  } else {
    auto changed = [&](int r) {
      const auto top = static_cast<std::ptrdiff_t>(r * height / rows) * width;
      const auto bottom = static_cast<std::ptrdiff_t>((r + 1) * height / rows) * width;
      // With more text rows than pixel rows some ranges are empty; they compare equal, so no
      // picture of height 0 is encoded for them.
      return !std::equal(pixels.begin() + top, pixels.begin() + bottom, shown_.begin() + top);
    };
    for (int r = 0; r < rows;) {
      if (!changed(r)) {
        ++r;
        continue;
      }
      int end = r + 1;
      // Kitty: a row at a time (each row's image replaces the last one of that row).
      while (protocol_ == ImageProtocol::kITerm2 && end < rows && changed(end)) ++end;
      // r counts from 0, while screen rows count from 1 and row images from id 2. Changed rows 3
      // to 5 under iTerm2 become one picture at screen row 4, three rows high.
      out += Place(kWholePictureId + 1 + r, r + 1, end - r, columns, png(r, end));
      r = end;
    }
    // Nothing differed, so the saved state already describes this picture and may stay as it is.
    if (out.empty()) return "";
  }
  valid_ = true;
  width_ = width, height_ = height, columns_ = columns, rows_ = rows;
  shown_ = pixels;
  return kSyncBegin + out + kSyncEnd;
}

bool DecodePng(std::string_view png, PlacedPicture* picture) {
  ReadCursor in{png};
  // Lives here and not in DecodeInto, so that it is freed even after a longjmp.
  std::vector<png_bytep> rows;
  return DecodeInto(&in, picture, &rows);
}

std::vector<PlacedPicture> DecodeImageBytes(std::string_view bytes, ImageProtocol protocol) {
  std::vector<PlacedPicture> pictures;
  int row = 1, column = 1;
  std::string data;
  size_t i = 0;
  auto decode = [&](const std::string& b64) {
    PlacedPicture p;
    p.row = row;
    p.column = column;
    // `in` looks into this string, so it needs a name that lasts until DecodeInto returns.
    const std::string png = DecodeBase64(b64);
    ReadCursor in{png};
    std::vector<png_bytep> rows;
    if (DecodeInto(&in, &p, &rows)) pictures.push_back(std::move(p));
  };
  while (i < bytes.size()) {
    if (bytes.substr(i, 2) == "\x1b[") {  // a cursor position: the row of what follows
      size_t j = i + 2;
      int n = 0;
      while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9')
        n = std::min(n * 10 + (bytes[j++] - '0'), 1 << 20);
      if (j < bytes.size() && bytes[j] == ';') {
        int m = 0;
        ++j;
        while (j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9')
          m = std::min(m * 10 + (bytes[j++] - '0'), 1 << 20);
        // Only the two-number form ending in H moves the place. Other sequences, such as a colour
        // reset or a clear, are skipped by the same scan without touching row and column.
        if (j < bytes.size() && bytes[j] == 'H') row = n, column = m;
      }
      i = j + 1;
      continue;
    }
    if (protocol == ImageProtocol::kKitty && bytes.substr(i, 3) == "\x1b_G") {
      const size_t end = bytes.find("\x1b\\", i);
      if (end == std::string_view::npos) break;
      const std::string_view command = bytes.substr(i + 3, end - i - 3);
      const size_t semicolon = command.find(';');
      const std::string_view keys = command.substr(0, semicolon);
      // A delete command has no semicolon and carries no data. Chunks are joined until one says
      // m=0; the picture then gets the latest cursor position.
      if (semicolon != std::string_view::npos) {
        data += command.substr(semicolon + 1);
        if (keys.find("m=0") != std::string_view::npos) {
          decode(data);
          data.clear();
        }
      }
      i = end + 2;
      continue;
    }
    if (protocol == ImageProtocol::kITerm2 && bytes.substr(i, 7) == "\x1b]1337;") {
      const size_t end = bytes.find('\x07', i);
      // A command cut off before its end stops the scan; pictures decoded up to then are still
      // returned.
      if (end == std::string_view::npos) break;
      const std::string_view command = bytes.substr(i, end - i);
      const size_t colon = command.find(':');
      if (colon != std::string_view::npos) decode(std::string(command.substr(colon + 1)));
      i = end + 1;
      continue;
    }
    ++i;
  }
  return pictures;
}

}  // namespace vt
