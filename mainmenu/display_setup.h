// SET UP / Change Display: the colour or monochrome table of vtcnfg.ini, with the graphics mode
// stepped to its colour or monochrome twin.
#pragma once

#include "data/settings_records.h"

namespace vt {

enum class DisplayType { kColour, kMonochrome };

// The record after choosing a display type: the colour table and a monochrome mode stepped up
// (11 to 12, 10 to 9), or the monochrome table and a colour mode stepped down (12 to 11, 8 and
// 9 to 10), with the screen values of the resulting mode.
void ApplyDisplayType(ConfigRecord& config, DisplayType type);

}  // namespace vt
