// Which graphics mode the display shows, and what that means for the configuration record:
// the mode named on the command line or found on the display, the monochrome variant of a mode
// on a monochrome colour set-up, and the screen values of the mode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/settings_records.h"
#include "data/status.h"
#include "platform/console.h"

namespace vt {

// The display mode given on the command line: the first two characters, compared as text, lie
// from "00" to "13", and their numeric value (leading digits, as VAL reads them) is the mode.
// "07" gives 7, "0A" gives 0; "7" sorts after "13" and, like an empty line, means "detect".
std::optional<int> ModeFromCommandLine(std::string_view commandLine);

// Whether the display can show a graphics mode (the mode switch of the PC, without switching).
bool DisplayShowsMode(const DisplayCapabilities& display, int mode);

// The best graphics mode of the display, trying 12, 9, 4, 3 and 2 in turn; 0 when it shows no
// graphics at all.
int DetectDisplayMode(const DisplayCapabilities& display);

// The mode stored for a display mode under the record's colours: a colour mode (8, 9, 12)
// becomes its monochrome twin (10, 10, 11) while the text colour is the monochrome white 7.
int MonochromeVariant(int mode, const ConfigRecord& config);

// Stores the mode (after the monochrome variant) and the screen values of the mode table.
void StoreDisplayMode(ConfigRecord& config, int mode);

// Why a chart cannot be drawn in the configured mode on this display, or "" when it can: a
// display without graphics, or no mode configured, gives "Graphics adapter not found. May not
// be able to Graph."; a window too small for the mode's text grid says how large it must be.
std::string NoChartReason(const DisplayCapabilities& display, int mode);

// Reads vtcnfg.ini for a program other than vtstart. In a folder that vtstart never prepared
// (the file missing or empty) the record is made as vtstart makes it — the monochrome colours
// and the mode found on the display — and written, so that the charts can be drawn.
Status ReadOrPrepareConfig(const std::string& path, const DisplayCapabilities& display,
                           ConfigRecord& config);

}  // namespace vt
