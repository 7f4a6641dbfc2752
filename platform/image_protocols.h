// Graphics screens through the terminals' image protocols other than sixel: the kitty graphics
// protocol (kitty, WezTerm, Ghostty, Konsole) and iTerm2's inline images (iTerm2, WezTerm,
// mintty). Both take a PNG picture, base64-encoded, and show it over a given number of text
// cells, so the picture covers the mode's text grid at whatever pixel size the terminal has.
// Pure: the writers build bytes, so what they send is testable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame_writer.h"
#include "platform/framebuffer.h"

namespace vt {

enum class ImageProtocol { kKitty, kITerm2 };

// Base64 (RFC 4648, with padding).
std::string Base64(std::string_view bytes);
std::string DecodeBase64(std::string_view text);  // stops at the first character not of it

// Pictures sent by an image protocol, sending only what changed: the whole picture over the
// columns × rows text cells the first time (after the screen is cleared), after Invalidate and
// whenever the size changes; otherwise only the text rows whose pixels changed, each as a
// picture of its own over its row (kitty: one image per row, replaced by its id, so that the
// terminal keeps no more than one image a row; iTerm2: consecutive rows as one picture, which
// replaces the cells under it).
class ImageWriter {
 public:
  explicit ImageWriter(ImageProtocol protocol) : protocol_(protocol) {}
  void Invalidate() { valid_ = false; }
  // The bytes that bring the terminal from the last picture to this one ("" when unchanged),
  // inside synchronized output; the grid's top left at the cell after `origin`.
  std::string Render(const Framebuffer& picture, int columns, int rows, GridOrigin origin = {});

 private:
  // A picture over rows firstRow .. firstRow + rowCount - 1 (kitty: as image `id`).
  std::string Place(int id, int firstRow, int rowCount, int columns, const std::string& png) const;

  ImageProtocol protocol_;
  bool valid_ = false;
  GridOrigin origin_;
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  std::vector<uint8_t> shown_;
};

// The picture an image protocol's bytes carry, decoded: each picture placed (its text row and
// its pixels), for tests that compare what a terminal would show with the framebuffer.
struct PlacedPicture {
  int row = 1, column = 1;  // the terminal cell of its top left
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
};
std::vector<PlacedPicture> DecodeImageBytes(std::string_view bytes, ImageProtocol protocol);
// The pixels of a PNG file into `picture` (its place left as it is); false when it cannot be read.
bool DecodePng(std::string_view png, PlacedPicture* picture);

}  // namespace vt
