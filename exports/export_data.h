// Everything the exports of the report program show, read once from a directory: the market
// database, the results files (with the weekly account series), the tested system, the
// statistics pass of the report program, the risk statistics and the round trips.
#pragma once

#include <string>
#include <vector>

#include "analysis/risk_statistics.h"
#include "data/market_database.h"
#include "data/status.h"
#include "exports/round_trips.h"
#include "results/report_inputs.h"
#include "results/summaries.h"
#include "results/tested_system.h"
#include "systems/system_files.h"

namespace vt {

struct ExportData {
  MarketDatabase db;
  ReportInputs inputs;       // the weekly series is empty for results written before it existed
  bool systemFound = false;  // the tested system: the results' copy, or the one stored
  StoredSystem system;
  CatalogueMatch catalogue = CatalogueMatch::kSame;  // the system files against the copy
  ReportSummaries summaries;
  RiskStatistics risk;
  std::vector<RoundTrip> trips;
};

// Reads and checks everything; a missing, damaged or mismatched file is reported by name.
Status LoadExportData(const std::string& directory, ExportData& out);

// The same from inputs already read (for tests and for callers that hold them).
void PrepareExportData(ExportData& data);

}  // namespace vt
