// The page of a sweep (--html DIR): one index.html that opens offline from a file, with the
// heatmap of a two-field grid (the picture inside the page) and the table of the best tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"
#include "sweeps/sweep_heatmap.h"
#include "sweeps/sweep_rank.h"

namespace vt {

struct SweepPage {
  std::string sweepFile;  // its name, in the title
  uint64_t tests = 0;
  const TopTests* best = nullptr;
  const HeatmapGrid* heatmap = nullptr;  // nullptr: no heatmap
};

// The page's HTML text; the heatmap picture is given as its PNG bytes (empty: none).
std::string SweepPageHtml(const SweepPage& page, const std::vector<uint8_t>& heatmapPng);
// Writes DIR/index.html (and DIR/heatmap.png beside it when there is a heatmap, the picture
// given as its PNG bytes); DIR is made when missing.
Status WriteSweepPage(const std::string& directory, const SweepPage& page,
                      const std::vector<uint8_t>& heatmapPng);

}  // namespace vt
