/*
 * Lays the text screen over the framebuffer and encodes the result as sixel bytes, or hands both
 * to CellPictureFrame for half blocks. SixelWriter::Render asks SixelShrink for the factor, then
 * sends the whole picture or runs of changed bands through EncodeSixel, each placed by a cursor
 * move. Its saved size, shrink, cell height, origin and pixels describe what the terminal shows,
 * so its results must be sent in order. ComposePicture is a separate step: Render takes the
 * picture as it is given.
 */
#include "platform/picture_output.h"

#include <algorithm>
#include <array>

#include "platform/cell_pictures.h"

namespace vt {

bool ShowsOverGraphics(Cell c) {
  return c.ch != ' ' || c.Background() != 0;
}

Framebuffer ComposePicture(const Framebuffer& pixels, const TextScreen& text) {
  Framebuffer out = pixels;
  // An empty framebuffer returns before the divisions by its text grid.
  if (out.Width() == 0) return out;
  int cellWidth = out.Width() / out.TextColumns(), cellHeight = out.Height() / out.TextRows();
  for (int r = 1; r <= std::min(text.Rows(), out.TextRows()); ++r)
    for (int c = 1; c <= std::min(text.Columns(), out.TextColumns()); ++c) {
      // Cells count from 1 and pixels from 0: row 3 with cells 8 high starts at pixel row 16.
      // Where the two grids differ, only their common part is drawn.
      Cell cell = text.At(r, c);
      if (ShowsOverGraphics(cell))
        out.DrawCharacter((c - 1) * cellWidth, (r - 1) * cellHeight, cell.ch, cell.Foreground(),
                          cell.Background());
    }
  return out;
}

std::string EncodeSixel(int width, int height, const std::vector<uint8_t>& pixels, int shrink) {
  if (shrink < 1) shrink = 1;
  // Pixels left over by the division are cut off: width 10 with shrink 3 gives 3 columns, taken
  // from 0, 3 and 6.
  int w = width / shrink, h = height / shrink;
  auto at = [&](int x, int y) {
    size_t offset = static_cast<size_t>(y * shrink) * static_cast<size_t>(width);
    // Takes the top left pixel of each block; these are palette indices, so averaging them would
    // give unrelated colours.
    return pixels[offset + static_cast<size_t>(x * shrink)] & 0x0F;
  };
  std::array<bool, 16> used{};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) used[static_cast<size_t>(at(x, y))] = true;
  // The second parameter, 1, leaves dots that no colour sets as they were, which matters below the
  // picture when the last band has fewer than six rows.
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(w) + ";" + std::to_string(h);
  for (int c = 0; c < 16; ++c) {
    if (!used[static_cast<size_t>(c)]) continue;
    const Rgb& rgb = VgaPalette()[static_cast<size_t>(c)];
    // Sixel colours go from 0 to 100, so 170 becomes (17000 + 127) / 255 = 67.
    auto percent = [](int v) { return std::to_string((v * 100 + 127) / 255); };
    out += "#" + std::to_string(c) + ";2;" + percent(rgb.r) + ";" + percent(rgb.g) + ";" +
           percent(rgb.b);
  }
  std::vector<char> row(static_cast<size_t>(w));
  for (int band = 0; band * 6 < h; ++band) {
    bool firstColour = true;
    for (int c = 0; c < 16; ++c) {
      if (!used[static_cast<size_t>(c)]) continue;
      bool any = false;
      for (int x = 0; x < w; ++x) {
        int bits = 0;
        // The top row is the lowest bit: a colour in rows 0 and 2 of the band gives 5, sent as
        // character 68, "D". A column without the colour gives "?".
        for (int i = 0; i < 6 && band * 6 + i < h; ++i)
          if (at(x, band * 6 + i) == c) bits |= 1 << i;
        row[static_cast<size_t>(x)] = static_cast<char>(63 + bits);
        any |= bits != 0;
      }
      if (!any) continue;
      int last = w;
      while (last > 0 && row[static_cast<size_t>(last - 1)] == '?') --last;
      // "$" goes back to the left edge of the same band, so each further colour is laid over the
      // ones before it.
      if (!firstColour) out += "$";
      firstColour = false;
      out += "#" + std::to_string(c);
      for (int x = 0; x < last;) {
        int run = 1;
        char sixel = row[static_cast<size_t>(x)];
        while (x + run < last && row[static_cast<size_t>(x + run)] == sixel) ++run;
        // A repeat takes at least three characters, so it saves nothing for runs of up to three.
        if (run > 3)
          out += "!" + std::to_string(run) + sixel;
        else
          out.append(static_cast<size_t>(run), sixel);
        x += run;
      }
    }
    // No line feed after the last band, since it would move the terminal below the picture and
    // could scroll it.
    if ((band + 1) * 6 < h) out += "-";
  }
  return out + "\x1b\\";
}

int SixelShrink(int width, int height, const DisplayCapabilities& display) {
  int shrink = 1;
  auto tooLarge = [&](int limitWidth, int limitHeight) {
    // A limit of 0 counts as unknown and never forces a shrink. A 640 × 480 picture on 400 × 300
    // pixels fails at 1 and passes at 2 with 320 × 240.
    return limitWidth > 0 && limitHeight > 0 &&
           (width / shrink > limitWidth || height / shrink > limitHeight);
  };
  while (shrink < 16 && (tooLarge(display.pixelWidth, display.pixelHeight) ||
                         tooLarge(display.sixelWidth, display.sixelHeight)))
    ++shrink;
  return shrink;
}

std::string SixelWriter::Render(const Framebuffer& picture, const DisplayCapabilities& display,
                                GridOrigin origin) {
  int width = picture.Width(), height = picture.Height();
  int shrink = SixelShrink(width, height, display);
  const std::vector<uint8_t>& pixels = picture.Pixels();
  // An unknown cell height always forces a whole picture, so the band height used as a divisor
  // below is at least 1.
  bool whole = !valid_ || width != width_ || height != height_ || shrink != shrink_ ||
               display.cellHeight != cellHeight_ || display.cellHeight <= 0 || origin != origin_;
  std::string out;
  sentWhole_ = false;
  if (whole) {
    sentWhole_ = true;
    out = "\x1b[0m\x1b[2J" +
          (origin == GridOrigin{} ? std::string("\x1b[H") : MoveTo(1, 1, origin)) +
          EncodeSixel(width, height, pixels, shrink);
  } else {
    // One terminal row shows cellHeight rows of the shrunk picture.
    size_t rowBytes = static_cast<size_t>(width);
    // In unshrunk pixel rows: cells 16 high and shrink 2 give 32, so 200 rows make 7 bands, the
    // last of 8 rows. Being a multiple of shrink, it makes a band sample the same pixel rows as
    // the whole picture would.
    int band = display.cellHeight * shrink;
    auto changed = [&](int b) {
      size_t first = static_cast<size_t>(b * band) * rowBytes;
      size_t last = static_cast<size_t>(std::min((b + 1) * band, height)) * rowBytes;
      return !std::equal(pixels.begin() + static_cast<std::ptrdiff_t>(first),
                         pixels.begin() + static_cast<std::ptrdiff_t>(last),
                         shown_.begin() + static_cast<std::ptrdiff_t>(first));
    };
    int bands = (height + band - 1) / band;
    for (int b = 0; b < bands;) {
      if (!changed(b)) {
        ++b;
        continue;
      }
      int end = b + 1;
      while (end < bands && changed(end)) ++end;
      int top = b * band, rows = std::min(end * band, height) - top;
      std::vector<uint8_t> part(
          pixels.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
          pixels.begin() + static_cast<std::ptrdiff_t>((top + rows) * rowBytes));
      out += MoveTo(b + 1, 1, origin) + EncodeSixel(width, rows, part, shrink);
      b = end;
    }
    if (out.empty()) return "";
  }
  // Saved only when something is sent; an unchanged picture has returned already, with sentWhole_
  // false.
  valid_ = true;
  width_ = width, height_ = height, shrink_ = shrink, cellHeight_ = display.cellHeight;
  origin_ = origin;
  shown_ = pixels;
  return kSyncBegin + out + kSyncEnd;
}

Frame HalfBlockFrame(const Framebuffer& fb, const TextScreen& text) {
  return CellPictureFrame(fb, text, CellPictureStyle{CellGlyphs::kHalfBlocks, false});
}

}  // namespace vt
