// The part of the configuration record that the screens are drawn in.
#pragma once

#include "data/settings_records.h"
#include "screen/screen_context.h"

namespace vt {

// The graphics mode, the text grid and the colour pairs of a configuration record.
ScreenConfig ScreenConfigOf(const ConfigRecord& config);

}  // namespace vt
