/*
 * Copies the display settings of a configuration record, field by field, into a new ScreenConfig.
 * The result is a snapshot: a later change to the record shows up only in the value returned by
 * another call.
 */
#include "screen/views/screen_config.h"

namespace vt {

ScreenConfig ScreenConfigOf(const ConfigRecord& config) {
  ScreenConfig s;
  s.graphicsMode = config.graphicsMode;
  s.colourDisplay = config.colourDisplay;
  s.textColumns = config.textColumns;
  s.textRows = config.textRows;
  s.frameFg = config.frameFg, s.frameBg = config.frameBg;
  s.statusFg = config.statusFg, s.statusBg = config.statusBg;
  s.textFg = config.textFg, s.textBg = config.textBg;
  s.highlightFg = config.highlightFg, s.highlightBg = config.highlightBg;
  s.titleFg = config.titleFg, s.titleBg = config.titleBg;
  s.bannerBg = config.bannerBg, s.bannerFg = config.bannerFg;
  s.headingFg = config.headingFg, s.headingBg = config.headingBg;
  return s;
}

}  // namespace vt
