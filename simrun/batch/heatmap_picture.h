// The heatmap of a sweep's grid as a picture: the grid's figures (sweeps/) drawn by the charts
// (charts/heatmap.h), saved as a PNG file or kept as its bytes for the sweep's page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charts/heatmap.h"
#include "data/status.h"
#include "platform/framebuffer.h"
#include "sweeps/sweep_heatmap.h"

namespace vt {

charts::HeatmapChart HeatmapChartOf(const HeatmapGrid& grid);
// Draws the heatmap on a framebuffer in mode 12 (640 × 480).
void DrawHeatmap(const HeatmapGrid& grid, Framebuffer& picture);
// The bytes of its PNG file; empty when it cannot be encoded.
std::vector<uint8_t> HeatmapPng(const HeatmapGrid& grid);
// Draws and writes it as a PNG file (through a temporary file and a rename).
Status WriteHeatmap(const std::string& path, const HeatmapGrid& grid);

}  // namespace vt
