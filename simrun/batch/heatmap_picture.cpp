/*
 * Turns the figures of a grid into a chart description, draws it on a framebuffer and gives the
 * picture as PNG bytes or as a file; both outputs go through the same drawing, so they show the
 * same picture.
 */
#include "simrun/batch/heatmap_picture.h"

namespace vt {

charts::HeatmapChart HeatmapChartOf(const HeatmapGrid& grid) {
  HeatmapFigures figures = FiguresOf(grid);
  charts::HeatmapChart chart;
  chart.title = std::move(figures.title);
  chart.rowsName = grid.down;
  chart.columnsName = grid.across;
  chart.columnLabels = std::move(figures.acrossLabels);
  chart.rowLabels = std::move(figures.downLabels);
  chart.places = std::move(figures.places);
  // Both figures must exist, as they are dereferenced together; otherwise the legend keeps its
  // initial state.
  if (figures.best && figures.worst) chart.legend = {*figures.best, *figures.worst};
  return chart;
}

void DrawHeatmap(const HeatmapGrid& grid, Framebuffer& picture) {
  charts::DrawHeatmap(HeatmapChartOf(grid), picture);
}

std::vector<uint8_t> HeatmapPng(const HeatmapGrid& grid) {
  Framebuffer f;
  DrawHeatmap(grid, f);
  const std::string bytes = EncodePngBytes(f.Width(), f.Height(), f.Pixels());
  return {bytes.begin(), bytes.end()};
}

Status WriteHeatmap(const std::string& path, const HeatmapGrid& grid) {
  Framebuffer f;
  DrawHeatmap(grid, f);
  std::string error;  // names the path
  if (!WritePng(path, f.Width(), f.Height(), f.Pixels(), &error)) return Status::Error(error);
  return Status::Ok();
}

}  // namespace vt
