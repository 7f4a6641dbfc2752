// Text labels on a graphics screen: characters of the mode's text grid drawn into the picture
// (so they are part of every saved or shown frame), and where a pixel lies on that grid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace vt::charts {

// The mode's text grid (80 × 25 when the mode is unknown).
int TextColumns(const Graphics& g);
int TextRows(const Graphics& g);
// The text row (1-based) on which a screen pixel row lies, and the column of a pixel column,
// kept on the grid.
int TextRowOfPixel(const Graphics& g, int pixelRow);
int TextColumnOfPixel(const Graphics& g, int pixelColumn);

// Code-page-437 text at a text cell in one colour.
void Label(Graphics& g, int row, int column, std::string_view cp437, int colour);

// A label in pieces of different colours, one after the other from the column given
// ("TOTAL BALANCE (" in white, "____" in yellow, ...). Returns the column after the last piece.
struct LabelPiece {
  std::string text;  // code page 437
  int colour;
};
int LabelPieces(Graphics& g, int row, int column, const std::vector<LabelPiece>& pieces);

}  // namespace vt::charts
