/*
 * Places text on the character grid of the current graphics mode and converts pixels to cells of
 * that grid. The grid's size is looked up on each call, so it follows a change of mode.
 */
#include "charts/labels.h"

#include <algorithm>

namespace vt::charts {

int TextColumns(const Graphics& g) {
  const GraphicsModeInfo* mode = FindGraphicsMode(g.Mode());
  return mode ? mode->textColumns : 80;
}

int TextRows(const Graphics& g) {
  const GraphicsModeInfo* mode = FindGraphicsMode(g.Mode());
  return mode ? mode->textRows : 25;
}

int TextRowOfPixel(const Graphics& g, int pixelRow) {
  int rows = TextRows(g);
  // With 25 rows and MaxY 349, pixel 174 gives 4350 / 349 + 1 = 13; pixel 349 gives 26, which the
  // clamp brings back to 25.
  return std::clamp(rows * pixelRow / std::max(g.MaxY(), 1) + 1, 1, rows);
}

int TextColumnOfPixel(const Graphics& g, int pixelColumn) {
  int columns = TextColumns(g);
  return std::clamp(columns * pixelColumn / std::max(g.MaxX(), 1) + 1, 1, columns);
}

void Label(Graphics& g, int row, int column, std::string_view cp437, int colour) {
  g.Text(row, column, cp437, colour);
}

int LabelPieces(Graphics& g, int row, int column, const std::vector<LabelPiece>& pieces) {
  for (const LabelPiece& piece : pieces) {
    g.Text(row, column, piece.text, piece.colour);
    // Code page 437 has one byte per character, so the byte count is the width in columns.
    column += static_cast<int>(piece.text.size());
  }
  return column;
}

}  // namespace vt::charts
