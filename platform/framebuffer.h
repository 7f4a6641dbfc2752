// The graphics screen: an indexed 16-colour framebuffer with BASIC's VIEW, WINDOW, LINE,
// CIRCLE, PAINT, PSET, PMAP and text at character cells. It knows nothing of terminals; the
// backends read its pixels and its text layer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace vt {

struct Rgb {
  uint8_t r, g, b;
};
// The 16 colours of the VGA palette in BIOS order (6 is brown).
const std::array<Rgb, 16>& VgaPalette();

// One drawing operation in screen pixels of the mode (after the viewport and the window), as
// kept by Framebuffer::KeepStrokes so that the same picture can be drawn again at another size.
struct Stroke {
  enum class Kind : uint8_t {
    kClip,     // the viewport: x1, y1 .. x2, y2
    kFill,     // the viewport filled with `colour`
    kBorder,   // the border around the viewport in `colour`
    kLine,     // from x1, y1 to x2, y2 in `colour` with `pattern`
    kEllipse,  // centre x1, y1, radii x2 (across) and y2 (down)
    kPaint,    // a flood fill from x1, y1 in `colour` up to the colour `other`
    kPoint,    // one pixel at x1, y1 (rounded), inside the viewport
    kPixel,    // one pixel at x1, y1 wherever it is (PutPixel)
    kText,     // `text` at row y1, column x1 of the text grid in `colour`
    kLayer,    // the layer of what follows: `other`
  };
  Kind kind = Kind::kPoint;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int colour = 0, other = 0;
  uint16_t pattern = 0xFFFF;
  std::string text;
};

class Framebuffer : public Graphics {
 public:
  Framebuffer() = default;
  // A picture of any size showing a mode's picture drawn again from its strokes (DrawStrokes):
  // its mode's number, text grid and colours, its own pixels. Lines are drawn as thick as the
  // picture is larger than the mode's, and characters in glyphs scaled to its cells.
  Framebuffer(int mode, int width, int height);

  void SetMode(int mode) override;
  // A known mode whose text grid the display can show (see OnlyModesThat).
  bool ModeAvailable(int mode) const override;
  int Mode() const override { return mode_; }
  int MaxX() const override { return width_ - 1; }
  int MaxY() const override { return height_ - 1; }
  void SetViewport(int x1, int y1, int x2, int y2, int fillColour, int borderColour) override;
  void ResetViewport() override;
  void SetWindow(double xMin, double yMin, double xMax, double yMax) override;
  void ResetWindow() override;
  void Line(double x1, double y1, double x2, double y2, int colour,
            uint16_t pattern = 0xFFFF) override;
  void Circle(double x, double y, double radius, int colour) override;
  void Paint(double x, double y, int fillColour, int borderColour) override;
  void PSet(double x, double y, int colour) override;
  int PixelX(double x) const override;
  int PixelY(double y) const override;
  int LastPixelX() const override { return lastX_ - viewX1_; }
  int LastPixelY() const override { return lastY_ - viewY1_; }
  void Text(int row, int column, std::string_view cp437, int colour) override;
  int Pixel(int x, int y) const override;
  bool SavePng(const std::string& path) const override;
  void SetLayer(PixelLayer layer) override;

  // For the backends. Width and height are 0 in text mode.
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // The layer of every pixel (PixelLayer values, row by row like Pixels).
  const std::vector<uint8_t>& Layers() const { return layers_; }
  PixelLayer LayerAt(int x, int y) const;
  // The mode's text grid and the characters Text() put on it (attribute = colour on black;
  // character 0 where nothing was written).
  int TextColumns() const { return textColumns_; }
  int TextRows() const { return textRows_; }
  const std::vector<Cell>& TextLayer() const { return textLayer_; }
  // Counts every change, so a backend can tell whether the picture must be shown again.
  uint64_t Generation() const { return generation_; }
  // Called after every mode switch (the console resizes its text screen to the mode's grid).
  void OnModeChange(std::function<void(int mode)> listener) { onModeChange_ = std::move(listener); }
  // Restricts the modes ModeAvailable reports (the terminal: those whose text grid fits).
  void OnlyModesThat(std::function<bool(const GraphicsModeInfo&)> fits) { fits_ = std::move(fits); }
  // Sets a pixel in screen coordinates (no viewport, no window), e.g. to show a picture.
  void PutPixel(int x, int y, int colour);
  // A copy cut to its top `height` pixel rows (for a part of the picture shown on its own).
  Framebuffer TopRows(int height) const;
  // Draws a character cell in screen pixels: foreground glyph on an opaque background.
  void DrawCharacter(int x, int y, uint8_t ch, int colour, int background);

  // Keeps every stroke drawn from now on until the next mode switch (off by default: a display
  // that draws pictures larger than the mode's asks for them).
  void KeepStrokes(bool keep);
  bool KeepsStrokes() const { return keepStrokes_; }
  const std::vector<Stroke>& Strokes() const { return strokes_; }
  // False when strokes are not kept or were too many to keep since the mode was set.
  bool StrokesComplete() const { return keepStrokes_ && !strokesLost_; }
  // Changes whenever the strokes start again (a mode switch, a fill of the whole screen, which
  // hides everything before it), so that a picture drawn from them knows to start again too.
  uint64_t StrokesEpoch() const { return strokesEpoch_; }
  // Draws strokes[from ..] of a picture of sourceWidth x sourceHeight pixels, scaled to this one.
  void DrawStrokes(const std::vector<Stroke>& strokes, size_t from, int sourceWidth,
                   int sourceHeight);

 private:
  int MapColour(int colour) const;
  void ClearTextLayer(int x1, int y1, int x2, int y2);
  void Plot(int x, int y, int colour);  // screen coordinates, clipped to the viewport
  void SetPixel(int x, int y, int colour);
  void Record(Stroke stroke);
  void DrawLine(double sx1, double sy1, double sx2, double sy2, int colour, uint16_t pattern,
                double patternStretch);
  void DrawEllipse(int cx, int cy, long rx, long ry, int colour);
  void FloodFill(int sx, int sy, int fillColour, int borderColour);
  void DrawScaledCharacter(int x, int y, uint8_t ch, int colour, int background);
  double ToScreenX(double x) const;
  double ToScreenY(double y) const;
  void Changed() { ++generation_; }

  int mode_ = 0, width_ = 0, height_ = 0, colourCount_ = 16;
  int textColumns_ = 80, textRows_ = 25;
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> layers_;
  PixelLayer layer_ = PixelLayer::kData;
  std::vector<Cell> textLayer_;
  int viewX1_ = 0, viewY1_ = 0, viewX2_ = -1, viewY2_ = -1;
  bool windowSet_ = false;
  double winX1_ = 0, winY1_ = 0, winX2_ = 1, winY2_ = 1;
  int lastX_ = 0, lastY_ = 0;
  uint64_t generation_ = 0;
  std::function<void(int)> onModeChange_;
  std::function<bool(const GraphicsModeInfo&)> fits_;
  bool keepStrokes_ = false;
  std::vector<Stroke> strokes_;
  uint64_t strokesEpoch_ = 0;
  bool strokesLost_ = false;  // too many to keep: no picture can be drawn again from them
  // A picture drawn again from strokes at another size than the mode's: characters in glyphs
  // scaled to its cells, every plotted pixel a pen of this size.
  bool redrawn_ = false;
  int penWidth_ = 1, penHeight_ = 1;
};

// Writes an indexed picture (palette indexes 0 .. 15) as a PNG file through a temporary file
// and a rename; false with the reason in `error` when it cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              std::string* error = nullptr);
// The same picture as the bytes of a PNG file; "" when it cannot be encoded.
std::string EncodePngBytes(int width, int height, const std::vector<uint8_t>& pixels);

}  // namespace vt
