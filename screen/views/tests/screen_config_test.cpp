/*
 * Checks that ScreenConfigOf carries a configuration record over to the screen's settings, for the
 * defaults and for changed values.
 */
#include "screen/views/screen_config.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// The defaults are written down twice, in DefaultConfig and in ScreenConfig's initialisers;
// changing one without the other fails here.
TEST(ScreenConfigOf, ANewRecordGivesTheScreensDefaults) {
  EXPECT_EQ(ScreenConfigOf(DefaultConfig()), ScreenConfig{});
}

TEST(ScreenConfigOf, EachFieldComesFromItsOwnFieldOfTheRecord) {
  // Every field a value of its own, so that a field read from its neighbour shows.
  ConfigRecord record = DefaultConfig();
  record.graphicsMode = 12, record.colourDisplay = 1;
  record.textColumns = 40, record.textRows = 30;
  record.frameFg = 1, record.frameBg = 2, record.statusFg = 3, record.statusBg = 4;
  record.textFg = 5, record.textBg = 6, record.highlightFg = 8, record.highlightBg = 9;
  record.titleFg = 10, record.titleBg = 11, record.bannerBg = 13, record.bannerFg = 14;
  record.headingFg = 15, record.headingBg = 17;
  // Starts from the defaults, so a field set in neither list is compared only at its default
  // value. A new field needs a line in both.
  ScreenConfig expected;
  expected.graphicsMode = 12, expected.colourDisplay = 1;
  expected.textColumns = 40, expected.textRows = 30;
  expected.frameFg = 1, expected.frameBg = 2, expected.statusFg = 3, expected.statusBg = 4;
  expected.textFg = 5, expected.textBg = 6, expected.highlightFg = 8, expected.highlightBg = 9;
  expected.titleFg = 10, expected.titleBg = 11, expected.bannerBg = 13, expected.bannerFg = 14;
  expected.headingFg = 15, expected.headingBg = 17;
  EXPECT_EQ(ScreenConfigOf(record), expected);
}

}  // namespace
}  // namespace vt
