/*
 * Checks the three steps that turn a start-up into a stored graphics mode: reading a mode from the
 * command line, picking one from what the display can do, and writing it with its screen size into
 * a configuration record. Each step is run on its own over a table of cases, with no console or
 * file, and a failed row is reported with its label while the rest still run.
 */
#include "screen/views/display_mode.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(CommandLineMode, TwoCharactersComparedAsText) {
  struct Case {
    const char* line;
    std::optional<int> mode;
  };
  // The first two characters are ordered as text against "00" and "13": "1" sorts between them and
  // gives 1, while "7" sorts after "13" and gives none. "0A" also lies between them, and only its
  // leading digit counts.
  const Case cases[] = {
      {"07", 7},
      {"7", std::nullopt},
      {"0A", 0},
      {"05", 5},
      {"13", 13},
      {"00", 0},
      {"12 x", 12},
      {"1", 1},
      {"14", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"A0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ModeFromCommandLine(c.line), c.mode) << c.line;
}

// A sixel size left at 0 means unknown, which does not rule out mode 12.
DisplayCapabilities Display(int columns, int rows, bool sixel, int sixelWidth = 0,
                            int sixelHeight = 0) {
  DisplayCapabilities d;
  d.terminal = true;
  d.columns = columns, d.rows = rows;
  d.sixel = sixel, d.sixelWidth = sixelWidth, d.sixelHeight = sixelHeight;
  return d;
}

TEST(DisplayDetection, BestModeTheDisplayShows) {
  struct Case {
    const char* what;
    DisplayCapabilities display;
    int mode;
  };
  // Mode 12 takes both 30 rows and sixel room for 640 x 480; failing either falls back to 9.
  const Case cases[] = {
      {"sixel 640 x 480 on 30 rows", Display(80, 30, true, 640, 480), 12},
      {"sixel of unknown size on 30 rows", Display(80, 30, true), 12},
      {"sixel on 25 rows: mode 12 needs 30", Display(80, 25, true, 1000, 1000), 9},
      {"sixel too small for 480 rows", Display(80, 30, true, 640, 400), 9},
      {"half blocks on 25 rows", Display(80, 25, false), 9},
      {"half blocks on a large terminal", Display(132, 43, false), 9},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectDisplayMode(c.display), c.mode) << c.what;
}

TEST(DisplayDetection, UnknownModesAreNeverShown) {
  for (int mode : {0, 1, 5, 6, 13}) EXPECT_FALSE(DisplayShowsMode(Display(80, 30, true), mode));
}

TEST(StoredMode, MonochromeVariantAndScreenValues) {
  struct Case {
    int mode, textFg, stored, colourDisplay, maxX, maxY, columns, rows;
  };
  // Text colour 7 turns 12 into 11 and 8 or 9 into 10, but leaves 7 and 4 alone.
  const Case cases[] = {
      {12, 7, 11, 0, 639, 479, 80, 30}, {12, 14, 12, 1, 639, 479, 80, 30},
      {9, 7, 10, 0, 639, 349, 80, 25},  {8, 7, 10, 0, 639, 349, 80, 25},
      {9, 14, 9, 1, 639, 349, 80, 25},  {7, 7, 7, 1, 319, 199, 40, 25},
      {4, 7, 4, 1, 639, 399, 80, 25},   {5, 14, 0, 0, 0, 0, 80, 25},
      {0, 7, 0, 0, 0, 0, 80, 25},
  };
  for (const Case& c : cases) {
    ConfigRecord config = DefaultConfig();
    // Set before the store, which reads it to choose the variant.
    config.textFg = static_cast<int16_t>(c.textFg);
    StoreDisplayMode(config, c.mode);
    EXPECT_EQ(config.graphicsMode, c.stored) << c.mode << " with text colour " << c.textFg;
    EXPECT_EQ(config.colourDisplay, c.colourDisplay) << c.mode;
    EXPECT_EQ(config.maxX, c.maxX) << c.mode;
    EXPECT_EQ(config.maxY, c.maxY) << c.mode;
    EXPECT_EQ(config.textColumns, c.columns) << c.mode;
    EXPECT_EQ(config.textRows, c.rows) << c.mode;
  }
}

}  // namespace
}  // namespace vt
