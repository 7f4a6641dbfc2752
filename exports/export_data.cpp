#include "exports/export_data.h"

namespace vt {

void PrepareExportData(ExportData& d) {
  d.summaries = PrepareSummaries(d.db, d.inputs);
  d.risk = ComputeRiskStatistics(d.inputs.summary, d.inputs.transactions, d.inputs.weeks);
  // Needs the summaries set above, so the order matters.
  d.trips = BuildRoundTrips(d.inputs.transactions, d.summaries, d.inputs.summary.lastWeek);
}

Status LoadExportData(const std::string& directory, ExportData& out) {
  ExportData d;
  Status s = OpenMarketDatabase(directory, d.db, DatabaseParts::kWithoutQuarterly);
  if (s) s = LoadReportInputs(directory, d.inputs);
  if (s) s = CheckReportInputs(d.db, d.inputs);
  if (s) s = CheckWeeklySeries(d.inputs.summary, d.inputs.weeks);
  if (!s) return s;
  // Damaged system files are refused as the report pages refuse them. The tested system is the
  // results' copy; older results without one take it from the system files.
  Catalogue catalogue;
  s = ScanCatalogue(directory, catalogue);
  if (!s) return Status::Error(std::string(kDamagedSystemFiles) + s.message());
  TestedSystemView tested =
      ResolveTestedSystem(directory, d.inputs.summary.systemNumber, d.inputs.testedSystem);
  d.systemFound = tested.found;
  d.system = std::move(tested.system);
  d.catalogue = tested.match;
  PrepareExportData(d);
  out = std::move(d);
  return Status::Ok();
}

}  // namespace vt
