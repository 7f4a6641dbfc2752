#include "screen/views/display_mode.h"

#include <vector>

#include "data/record_file.h"
#include "data/settings_files.h"

namespace vt {

std::optional<int> ModeFromCommandLine(std::string_view commandLine) {
  const std::string_view first = commandLine.substr(0, 2);
  if (first < "00" || first > "13") return std::nullopt;
  int mode = 0;
  for (char c : first) {
    if (c < '0' || c > '9') break;
    mode = mode * 10 + (c - '0');
  }
  return mode;
}

bool DisplayShowsMode(const DisplayCapabilities& display, int mode) {
  const GraphicsModeInfo* info = FindGraphicsMode(mode);
  if (info == nullptr || !ModeFitsDisplay(*info, display)) return false;
  if (display.kittyGraphics || display.inlineImages) return true;  // scaled to the text grid
  if (display.sixel) {
    // A sixel terminal shows the mode's own pixels, so the mode counts only when its picture
    // fits the largest sixel image the terminal takes (when the terminal said how large).
    const bool fits = display.sixelWidth == 0 ||
                      (info->maxX < display.sixelWidth && info->maxY < display.sixelHeight);
    if (fits) return true;
  }
  // Shown as half blocks, every mode is reduced to two stacked pixels per cell of its text grid,
  // so the finer modes gain nothing. Mode 9 reads best there: its 80 × 25 grid is the grid of
  // every text screen (the chart's labels stay on the rows the user knows and a 25-row terminal
  // shows it whole), and its 16 colours keep the price bars, the frame and the trade markers
  // apart, where a two-colour mode would merge them in the reduced picture.
  return mode == 9;
}

int DetectDisplayMode(const DisplayCapabilities& display) {
  for (int mode : {12, 9, 4, 3, 2}) {
    // A display without the memory for a second page in mode 8 is held to mode 8; a terminal
    // has no pages, so mode 9 stays.
    if (DisplayShowsMode(display, mode)) return mode;
  }
  return 0;
}

int MonochromeVariant(int mode, const ConfigRecord& config) {
  if (config.textFg != 7) return mode;
  if (mode == 8 || mode == 9) return 10;
  if (mode == 12) return 11;
  return mode;
}

void StoreDisplayMode(ConfigRecord& config, int mode) {
  ApplyGraphicsMode(config, MonochromeVariant(mode, config));
}

std::string NoChartReason(const DisplayCapabilities& display, int mode) {
  const GraphicsModeInfo* info = FindGraphicsMode(mode);
  if (mode == 0 || info == nullptr || !display.graphics)
    return "Graphics adapter not found. May not be able to Graph.";
  if (ModeFitsDisplay(*info, display)) return "";
  return "The chart needs a window of " + std::to_string(info->textColumns) + " x " +
         std::to_string(info->textRows) + " characters; this one is " +
         std::to_string(display.columns) + " x " + std::to_string(display.rows) + ".";
}

Status ReadOrPrepareConfig(const std::string& path, const DisplayCapabilities& display,
                           ConfigRecord& config) {
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(path, bytes, true);
  if (!s) return s;
  if (!bytes.empty()) return ReadConfig(path, config);
  config = DefaultConfig();
  StoreDisplayMode(config, DetectDisplayMode(display));
  return WriteConfig(path, config);
}

}  // namespace vt
