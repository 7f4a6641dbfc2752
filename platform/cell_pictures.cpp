#include "platform/cell_pictures.h"

#include <algorithm>
#include <array>

#include "platform/picture_output.h"

namespace vt {
namespace {

// The most important layer among a box of pixels and the colour most of its pixels of that layer
// have. The pixels of characters count as nothing (the characters are shown as text).
struct Dot {
  PixelLayer layer = PixelLayer::kEmpty;
  uint8_t colour = 0;
};

Dot ReadDot(const Framebuffer& fb, int x0, int x1, int y0, int y1) {
  std::array<int, 16> count{};
  Dot dot;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      PixelLayer layer = fb.LayerAt(x, y);
      if (layer == PixelLayer::kText) continue;
      if (layer > dot.layer) {
        dot.layer = layer;
        count.fill(0);
      }
      if (layer == dot.layer && layer != PixelLayer::kEmpty)
        ++count[static_cast<size_t>(fb.Pixel(x, y) & 0x0F)];
    }
  if (dot.layer != PixelLayer::kEmpty)
    dot.colour = static_cast<uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
  return dot;
}

// Whether a dot is shown in a cell whose most important layer is `top`: where there is more than
// grid, the grid gives way; a dotted series shows every other dot along its way.
bool Shown(const Dot& dot, PixelLayer top, int dotX, int dotY) {
  if (dot.layer == PixelLayer::kEmpty) return false;
  if (top > PixelLayer::kGrid && dot.layer == PixelLayer::kGrid) return false;
  if (dot.layer == PixelLayer::kDottedData) return (dotX + dotY) % 2 == 0;
  return true;
}

// The colour a dot is shown in.
uint8_t ShownColour(const Dot& dot, bool monochrome) {
  if (dot.layer == PixelLayer::kGrid) return kFaintGridColour;
  if (!monochrome) return dot.colour;
  return dot.layer == PixelLayer::kAxis ? 7 : 15;
}

struct CellBox {
  int left, right, top, bottom;
};

TermCell BrailleCell(const Framebuffer& fb, const CellBox& box, int column, int row,
                     bool monochrome) {
  // Dots 1 2 3 7 down the left column, 4 5 6 8 down the right.
  static constexpr uint8_t kBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  std::array<Dot, 8> dots;
  PixelLayer top = PixelLayer::kEmpty;
  for (int dy = 0; dy < 4; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      const int x0 = box.left + dx * (box.right - box.left) / 2;
      const int x1 = box.left + (dx + 1) * (box.right - box.left) / 2;
      const int y0 = box.top + dy * (box.bottom - box.top) / 4;
      const int y1 = box.top + (dy + 1) * (box.bottom - box.top) / 4;
      Dot& dot = dots[static_cast<size_t>(dy * 2 + dx)];
      dot = ReadDot(fb, x0, x1, y0, y1);
      top = std::max(top, dot.layer);
    }
  uint8_t bits = 0;
  const Dot* colourOf = nullptr;
  for (int dy = 0; dy < 4; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      const Dot& dot = dots[static_cast<size_t>(dy * 2 + dx)];
      if (!Shown(dot, top, column * 2 + dx, row * 4 + dy)) continue;
      bits |= kBits[dy][dx];
      if (!colourOf || dot.layer > colourOf->layer) colourOf = &dot;
    }
  if (bits == 0) return TermCell{U' ', 0, 0, false};
  return TermCell{static_cast<char32_t>(0x2800 + bits), ShownColour(*colourOf, monochrome), 0,
                  false};
}

TermCell HalfBlockCell(const Framebuffer& fb, const CellBox& box, int column, int row,
                       bool monochrome) {
  const int middle = (box.top + box.bottom) / 2;
  const Dot upper = ReadDot(fb, box.left, box.right, box.top, middle);
  const Dot lower = ReadDot(fb, box.left, box.right, middle, box.bottom);
  const PixelLayer top = std::max(upper.layer, lower.layer);
  const uint8_t u = Shown(upper, top, column, row * 2) ? ShownColour(upper, monochrome) : 0;
  const uint8_t l = Shown(lower, top, column, row * 2 + 1) ? ShownColour(lower, monochrome) : 0;
  if (!monochrome) return u == l ? TermCell{U' ', u, l, false} : TermCell{U'\u2580', u, l, false};
  // Without colours only the foreground is seen: the glyph says which halves are lit.
  if (u == 0 && l == 0) return TermCell{U' ', 0, 0, false};
  if (l == 0) return TermCell{U'\u2580', u, 0, false};
  if (u == 0) return TermCell{U'\u2584', l, 0, false};
  return TermCell{U'\u2588', std::max(u, l) == 15 ? uint8_t{15} : u, 0, false};
}

}  // namespace

Frame CellPictureFrame(const Framebuffer& fb, const TextScreen& text, CellPictureStyle style) {
  return CellPictureRows(fb, text, style, 1, fb.TextRows());
}

Frame CellPictureRows(const Framebuffer& fb, const TextScreen& text, CellPictureStyle style,
                      int firstRow, int lastRow) {
  Frame f;
  f.columns = fb.TextColumns();
  const int rows = fb.TextRows();
  firstRow = std::max(firstRow, 1), lastRow = std::min(lastRow, rows);
  f.rows = std::max(0, lastRow - firstRow + 1);
  f.cells.resize(static_cast<size_t>(f.columns * f.rows));
  const int w = fb.Width(), h = fb.Height();
  for (int r = firstRow - 1; r < lastRow; ++r) {
    // Printed text keeps its blanks: between the first and the last character printed on a row
    // the picture does not show through (a frame line would run through the words).
    int firstPrinted = f.columns, lastPrinted = -1;
    for (int c = 0; r < text.Rows() && c < std::min(f.columns, text.Columns()); ++c)
      if (ShowsOverGraphics(text.At(r + 1, c + 1))) {
        firstPrinted = std::min(firstPrinted, c);
        lastPrinted = c;
      }
    for (int c = 0; c < f.columns; ++c) {
      TermCell& cell = f.cells[static_cast<size_t>((r - firstRow + 1) * f.columns + c)];
      const Cell layer = fb.TextLayer()[static_cast<size_t>(r * f.columns + c)];
      const bool printed =
          r < text.Rows() && c < text.Columns() && ShowsOverGraphics(text.At(r + 1, c + 1));
      if (printed || (c >= firstPrinted && c <= lastPrinted && layer.ch == 0)) {
        cell = ToTermCell(text.At(r + 1, c + 1));
        continue;
      }
      if (layer.ch != 0) {
        cell = ToTermCell(layer);
        if (style.monochrome && cell.fg != 0) cell.fg = 15;
        continue;
      }
      const CellBox box{c * w / f.columns, (c + 1) * w / f.columns, r * h / rows,
                        (r + 1) * h / rows};
      cell = style.glyphs == CellGlyphs::kBraille ? BrailleCell(fb, box, c, r, style.monochrome)
                                                  : HalfBlockCell(fb, box, c, r, style.monochrome);
    }
  }
  f.cursorVisible = false;
  return f;
}

}  // namespace vt
