#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/cell_pictures.h"
#include "platform/framebuffer.h"
#include "platform/picture_output.h"
#include "platform/tests/private_directory.h"

namespace vt {
namespace {

std::vector<int> LitColumns(const Framebuffer& fb, int y, int x1, int x2) {
  std::vector<int> lit;
  for (int x = x1; x <= x2; ++x)
    if (fb.Pixel(x, y) != 0) lit.push_back(x);
  return lit;
}

TEST(Framebuffer, EveryModeHasItsGeometry) {
  struct Case {
    int mode, maxX, maxY, columns, rows;
  } cases[] = {{2, 639, 199, 80, 25},  {3, 719, 347, 80, 25},  {4, 639, 399, 80, 25},
               {7, 319, 199, 40, 25},  {8, 639, 199, 80, 25},  {9, 639, 349, 80, 25},
               {10, 639, 349, 80, 25}, {11, 639, 479, 80, 30}, {12, 639, 479, 80, 30}};
  Framebuffer fb;
  for (const auto& c : cases) {
    EXPECT_TRUE(fb.ModeAvailable(c.mode));
    fb.SetMode(c.mode);
    EXPECT_EQ(fb.Mode(), c.mode);
    EXPECT_EQ(fb.MaxX(), c.maxX);
    EXPECT_EQ(fb.MaxY(), c.maxY);
    EXPECT_EQ(fb.TextColumns(), c.columns);
    EXPECT_EQ(fb.TextRows(), c.rows);
  }
  EXPECT_FALSE(fb.ModeAvailable(5));
  fb.SetMode(5);
  EXPECT_EQ(fb.Mode(), 0);
  EXPECT_EQ(fb.Width(), 0);
  fb.Line(0, 0, 10, 10, 15);  // drawing in text mode does nothing
}

TEST(Framebuffer, LinePatternsStartWithBit15) {
  struct Case {
    uint16_t pattern;
    std::vector<int> lit;
  } cases[] = {
      {0x0002, {14, 30}},
      {0x2222, {2, 6, 10, 14, 18, 22, 26, 30}},
      {0x8000, {0, 16}},
      {0xF000, {0, 1, 2, 3, 16, 17, 18, 19}},
  };
  for (const auto& c : cases) {
    Framebuffer fb;
    fb.SetMode(9);
    fb.Line(0, 10, 31, 10, 15, c.pattern);
    EXPECT_EQ(LitColumns(fb, 10, 0, 40), c.lit) << std::hex << c.pattern;
  }
  Framebuffer fb;
  fb.SetMode(9);
  fb.Line(5, 0, 5, 20, 14);
  for (int y = 0; y <= 20; ++y) EXPECT_EQ(fb.Pixel(5, y), 14);
  EXPECT_EQ(fb.LastPixelX(), 5);
  EXPECT_EQ(fb.LastPixelY(), 20);
}

TEST(Framebuffer, ViewportWindowAndPixelPositions) {
  Framebuffer fb;
  fb.SetMode(9);
  fb.SetViewport(1, 14, 638, 245, -1, 12);
  EXPECT_EQ(fb.Pixel(0, 13), 12);  // border just outside
  EXPECT_EQ(fb.Pixel(639, 246), 12);
  EXPECT_EQ(fb.Pixel(1, 14), 0);
  fb.SetWindow(0, 0, 100, 10);  // y grows upwards
  EXPECT_EQ(fb.PixelX(0), 0);
  EXPECT_EQ(fb.PixelX(100), 637);
  EXPECT_EQ(fb.PixelY(10), 0);
  EXPECT_EQ(fb.PixelY(0), 231);
  EXPECT_EQ(fb.PixelY(5), 116);
  fb.Line(-50, 5, 150, 5, 14);  // clipped to the viewport
  EXPECT_EQ(fb.Pixel(0, 14 + 116), 12);
  EXPECT_EQ(fb.Pixel(1, 14 + 116), 14);
  EXPECT_EQ(fb.Pixel(638, 14 + 116), 14);
  EXPECT_EQ(fb.Pixel(639, 14 + 116), 12);
  EXPECT_EQ(fb.LastPixelX(), 956);  // the end point, outside, relative to the viewport
  fb.PSet(50, 10, 3);
  EXPECT_EQ(fb.Pixel(1 + 319, 14), 3);
  EXPECT_EQ(fb.LastPixelX(), 319);
  EXPECT_EQ(fb.LastPixelY(), 0);
  fb.Line(1e300, 0, -1e300, 1, 15);  // far-away points cost nothing and draw the visible part
  fb.ResetWindow();
  fb.ResetViewport();
  EXPECT_EQ(fb.PixelX(10), 10);
}

TEST(Framebuffer, PaintFillsUpToTheBorder) {
  Framebuffer fb;
  fb.SetMode(12);
  fb.Line(10, 10, 30, 10, 14);
  fb.Line(30, 10, 30, 30, 14);
  fb.Line(30, 30, 10, 30, 14);
  fb.Line(10, 30, 10, 10, 14);
  fb.Line(15, 15, 25, 15, 2);  // another colour inside is painted over
  fb.Paint(20, 20, 4, 14);
  EXPECT_EQ(fb.Pixel(20, 20), 4);
  EXPECT_EQ(fb.Pixel(11, 11), 4);
  EXPECT_EQ(fb.Pixel(20, 15), 4);
  EXPECT_EQ(fb.Pixel(10, 20), 14);
  EXPECT_EQ(fb.Pixel(9, 20), 0);
  EXPECT_EQ(fb.Pixel(31, 31), 0);
  fb.Paint(10, 10, 5, 14);  // on the border: nothing
  EXPECT_EQ(fb.Pixel(10, 10), 14);
  // Painting an open area fills only the viewport.
  fb.SetViewport(100, 100, 109, 109, -1, -1);
  fb.Paint(5, 5, 9, 14);
  EXPECT_EQ(fb.Pixel(100, 100), 9);
  EXPECT_EQ(fb.Pixel(109, 109), 9);
  EXPECT_EQ(fb.Pixel(110, 109), 0);
}

TEST(Framebuffer, CirclesAreRoundOnTheScreen) {
  Framebuffer fb;
  fb.SetMode(12);  // square pixels
  fb.Circle(100, 100, 10, 15);
  EXPECT_EQ(fb.Pixel(110, 100), 15);
  EXPECT_EQ(fb.Pixel(90, 100), 15);
  EXPECT_EQ(fb.Pixel(100, 110), 15);
  EXPECT_EQ(fb.Pixel(100, 90), 15);
  EXPECT_EQ(fb.Pixel(100, 100), 0);
  EXPECT_EQ(fb.LastPixelX(), 100);
  fb.SetMode(9);  // pixels taller than wide: fewer rows
  fb.Circle(100, 100, 10, 15);
  EXPECT_EQ(fb.Pixel(110, 100), 15);
  EXPECT_EQ(fb.Pixel(100, 93), 15);
  EXPECT_EQ(fb.Pixel(100, 90), 0);
  fb.Circle(50, 50, 0.2, 7);  // a tiny circle is a point
  EXPECT_EQ(fb.Pixel(50, 50), 7);
}

TEST(Framebuffer, TextAtCharacterCellsAndTwoColourModes) {
  Framebuffer fb;
  fb.SetMode(9);  // cells of 8 × 14
  fb.Text(2, 3, "A\xc4", 14);
  EXPECT_EQ(fb.TextLayer()[80 + 2], (Cell{'A', 14}));
  EXPECT_EQ(fb.TextLayer()[80 + 3], (Cell{0xC4, 14}));
  int lit = 0;
  for (int y = 14; y < 28; ++y)
    for (int x = 16; x < 24; ++x) lit += fb.Pixel(x, y) == 14;
  EXPECT_GT(lit, 10);
  for (int x = 24; x < 32; ++x) EXPECT_EQ(fb.Pixel(x, 14 + 6), 14) << x;  // ─ across the cell
  fb.Text(26, 1, "X", 14);                                                // below the grid: ignored
  fb.SetMode(2);
  fb.PSet(3, 3, 14);
  EXPECT_EQ(fb.Pixel(3, 3), 15);
}

// A viewport filled over labels takes their characters away with their pixels, so a terminal
// that shows the text layer as characters does not keep showing them.
TEST(Framebuffer, FillingAViewportClearsTheLabelsUnderIt) {
  Framebuffer fb;
  fb.SetMode(9);
  fb.Text(5, 1, "$12,500", 15);
  fb.Text(20, 1, "$50,000", 15);
  fb.SetViewport(0, 14 * 10, 639, 349, 0, -1);  // rows 11 .. 25
  EXPECT_EQ(fb.TextLayer()[4 * 80].ch, '$');
  EXPECT_EQ(fb.TextLayer()[19 * 80].ch, 0);
  EXPECT_EQ(fb.Pixel(3, 19 * 14 + 5), 0);
  fb.SetViewport(0, 0, 639, 349, -1, 7);  // a border only: labels stay
  EXPECT_EQ(fb.TextLayer()[4 * 80].ch, '$');
}

TEST(Framebuffer, SavesPng) {
  Framebuffer fb;
  fb.SetMode(9);
  fb.Line(0, 0, 639, 349, 12);
  const std::filesystem::path dir = MakePrivateDirectory("vt_platform_png");
  const std::filesystem::path path = dir / "test.png";
  ASSERT_TRUE(fb.SavePng(path.string()));
  std::ifstream in(path, std::ios::binary);
  std::string head(24, '\0');
  in.read(head.data(), 24);
  EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(head.substr(12, 4), "IHDR");
  EXPECT_EQ(head.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x5e", 8));  // 640 × 350
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(fb.SavePng("/nonexistent-directory/x.png"));
  Framebuffer text;
  EXPECT_FALSE(text.SavePng(path.string()));  // text mode has no picture
}

TEST(PictureOutput, SixelOfATinyPicture) {
  std::vector<uint8_t> pixels = {0, 4, 4, 4, 0, 15};
  EXPECT_EQ(EncodeSixel(3, 2, pixels),
            "\x1bP0;1;0q\"1;1;3;2#0;2;0;0;0#4;2;67;0;0#15;2;100;100;100"
            "#0@A$#4A@@$#15??A\x1b\\");
  std::vector<uint8_t> line(10 * 7, 0);
  for (int x = 0; x < 10; ++x) line[6 * 10 + static_cast<size_t>(x)] = 1;
  EXPECT_EQ(EncodeSixel(10, 7, line),  // run lengths, a second band
            "\x1bP0;1;0q\"1;1;10;7#0;2;0;0;0#1;2;0;0;67#0!10~-#1!10@\x1b\\");
  // Shrunk by 2: every second pixel of every second row.
  EXPECT_EQ(EncodeSixel(4, 2, {1, 1, 2, 2, 1, 1, 2, 2}, 2),
            "\x1bP0;1;0q\"1;1;2;1#1;2;0;0;67#2;2;0;67;0#1@$#2?@\x1b\\");
}

TEST(PictureOutput, HalfBlocksKeepThinLinesAndText) {
  Framebuffer fb;
  fb.SetMode(9);                // a cell covers 8 × 14 pixels: 7 rows per half
  fb.Line(0, 3, 639, 3, 14);    // one pixel row in the upper half of text row 1
  fb.Line(0, 10, 639, 10, 12);  // lower half
  fb.Text(5, 10, "H i", 15);
  TextScreen printed(80, 25);
  printed.Locate(7, 1);
  printed.SetColour(11, 0);
  printed.Print("Z");
  Frame f = HalfBlockFrame(fb, printed);
  ASSERT_EQ(f.columns, 80);
  ASSERT_EQ(f.rows, 25);
  EXPECT_EQ(f.cells[0], (TermCell{U'\u2580', 14, 12, false}));
  EXPECT_EQ(f.cells[80], (TermCell{U' ', 0, 0, false}));  // one colour: a blank
  EXPECT_EQ(f.cells[4 * 80 + 9], (TermCell{U'H', 15, 0, false}));
  EXPECT_EQ(f.cells[4 * 80 + 10], (TermCell{U' ', 15, 0, false}));  // a written blank stays one
  EXPECT_EQ(f.cells[6 * 80 + 0], (TermCell{U'Z', 11, 0, false}));
  // The composed picture carries the printed text for PNG and sixel.
  Framebuffer composed = ComposePicture(fb, printed);
  int lit = 0;
  for (int y = 6 * 14; y < 7 * 14; ++y)
    for (int x = 0; x < 8; ++x) lit += composed.Pixel(x, y) == 11;
  EXPECT_GT(lit, 5);
}

// The Braille cells reduce by layer: mode 9's cell is 8 x 14 pixels, a dot 4 x 3 or 4.
TEST(CellPictures, DataWinsOverTheGridWhichIsFaint) {
  Framebuffer fb;
  fb.SetMode(9);
  fb.SetLayer(PixelLayer::kGrid);
  fb.Line(0, 1, 639, 1, 15, 0xFFFF);  // a grid line along the top dots of row 1
  fb.SetLayer(PixelLayer::kData);
  fb.Line(1, 0, 1, 13, 14);  // a price bar down the left dots of cell 1
  fb.SetLayer(PixelLayer::kDottedData);
  fb.Line(0, 20, 639, 20, 12);  // a dotted series across row 2
  fb.SetLayer(PixelLayer::kAxis);
  fb.Line(0, 40, 639, 40, 7, 0x0002);  // a sparse axis: shown as drawn
  TextScreen text(80, 25);
  text.Locate(5, 3);
  text.Print("AB   CD");  // printed words keep their blanks over the picture
  fb.SetLayer(PixelLayer::kGrid);
  fb.Line(0, 4 * 14 + 7, 639, 4 * 14 + 7, 15);  // a grid line through that row
  const Frame f = CellPictureFrame(fb, text, {CellGlyphs::kBraille, false});
  auto at = [&](int row, int column) { return f.cells[static_cast<size_t>(row * 80 + column)]; };
  // Cell 1: the bar's four left dots; the grid gives way.
  EXPECT_EQ(at(0, 0), (TermCell{U'\u2847', 14, 0, false}));
  // Cell 2: the grid alone, dark grey.
  EXPECT_EQ(at(0, 1), (TermCell{U'\u2809', kFaintGridColour, 0, false}));
  // Row 2: the dotted series every other dot along its way (one of the two in each cell).
  EXPECT_EQ(at(1, 0).ch, U'\u2810');
  EXPECT_EQ(at(1, 1).ch, U'\u2810');
  EXPECT_EQ(at(1, 0).fg, 12);
  // Row 5: the words and the blanks between them are text, the grid shows beside them.
  EXPECT_EQ(at(4, 2).ch, U'A');
  EXPECT_EQ(at(4, 5).ch, U' ');
  EXPECT_EQ(at(4, 8).ch, U'D');
  EXPECT_NE(at(4, 9).ch, U' ');
  EXPECT_NE(at(4, 1).ch, U' ');
  // Without colours: data white, the grid dark grey (faint), what is empty blank.
  const Frame mono = CellPictureFrame(fb, text, {CellGlyphs::kBraille, true});
  EXPECT_EQ(mono.cells[0].fg, 15);
  EXPECT_EQ(mono.cells[1].fg, kFaintGridColour);
  EXPECT_EQ(mono.cells[10 * 80].ch, U' ');
  // Half blocks: upper half data wins; the grid's half faint.
  const Frame blocks = CellPictureFrame(fb, text, {CellGlyphs::kHalfBlocks, true});
  EXPECT_EQ(blocks.cells[0], (TermCell{U'\u2588', 15, 0, false}));
  EXPECT_EQ(blocks.cells[1], (TermCell{U'\u2580', kFaintGridColour, 0, false}));
}

}  // namespace
}  // namespace vt
