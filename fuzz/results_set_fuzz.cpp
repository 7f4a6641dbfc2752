// The results of a test as the report program reads them: six framed parts become reptin.vtd,
// reptin2.vtd, reptin3.vtd, reptin4.vtd, reptsys.vtd (the tested system) and reptin.crc (the
// manifest) beside a small market database. Reading, the check against the manifest and the
// checks of the files against the database and against one another accept them or refuse them
// with a message naming a results file; what they accept is taken through the statistics pass
// and the risk figures, which must never read past a table.
#include <cstdint>
#include <string>

#include "analysis/risk_statistics.h"
#include "data/market_database.h"
#include "data/results_files.h"
#include "data/results_manifest.h"
#include "data/tests/fixture_database.h"
#include "fuzz/fuzz_files.h"
#include "results/report_inputs.h"
#include "results/summaries.h"

namespace {

const vt::MarketDatabase& Database() {
  static const vt::MarketDatabase db = [] {
    const vt::FixtureDatabase fixture = vt::MakeFixtureDatabase(6, 70, 3);
    if (!vt::WriteFixtureDatabase(vt::fuzz::WorkDirectory(), fixture)) std::abort();
    vt::MarketDatabase opened;
    if (!vt::OpenMarketDatabase(vt::fuzz::WorkDirectory(), opened,
                                vt::DatabaseParts::kWithoutQuarterly)) {
      std::abort();
    }
    return opened;
  }();
  return db;
}

bool NamesAResultsFile(const std::string& message) {
  if (message == vt::kNoTestResultsMessage) return true;
  for (const char* name : {vt::kSummaryFile, vt::kTransactionFile, vt::kStockListFile,
                           vt::kWeeklySeriesFile, vt::kTestedSystemFile, vt::kTestedSettingsFile,
                           vt::kDelistingFile, vt::kManifestFile, vt::kResultsMarker}) {
    if (message.find(name) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const vt::MarketDatabase& db = Database();
  const auto parts = vt::fuzz::FramedParts(data, size, 6);
  vt::fuzz::PutFile(vt::kSummaryFile, parts[0]);
  vt::fuzz::PutFile(vt::kTransactionFile, parts[1]);
  vt::fuzz::PutFile(vt::kStockListFile, parts[2]);
  vt::fuzz::PutFile(vt::kWeeklySeriesFile, parts[3]);
  vt::fuzz::PutFile(vt::kTestedSystemFile, parts[4]);
  vt::fuzz::PutFile(vt::kManifestFile, parts[5]);
  vt::ReportInputs inputs;
  vt::Status s = vt::LoadReportInputs(vt::fuzz::WorkDirectory(), inputs);
  if (s) s = vt::CheckReportInputs(db, inputs);
  if (!s) {
    if (!NamesAResultsFile(s.message())) {
      std::fprintf(stderr, "a refusal names no results file: %s\n", s.message().c_str());
      std::abort();
    }
    return 0;
  }
  const vt::ReportSummaries summaries = vt::PrepareSummaries(db, inputs);
  (void)summaries;
  (void)vt::ComputeRiskStatistics(inputs.summary, inputs.transactions, inputs.weeks);
  return 0;
}
