// The small test of the report tests: five stocks of which four were tested as a list, 62 weeks
// from 04-DEC-98 into 2000, and 23 transactions, long and short, closed and open, one of them
// with nothing invested, and a 2-for-1 split while a position is open. Every figure the reports
// show for it is worked out by hand in summaries_test.cpp.
#pragma once

#include <string>

#include "data/status.h"
#include "data/tests/fixture_database.h"
#include "results/report_inputs.h"
#include "systems/system_files.h"

namespace vt {

struct ReportFixture {
  FixtureDatabase db;
  ReportInputs inputs;
  std::string systemTitle = "Fixture swing system";
};

ReportFixture MakeReportFixture();

// Writes the database, the results files, one system (the tested one, with two rules) and
// the settings (colours, graphics mode 9) into directory.
Status WriteReportFixture(const std::string& directory, const ReportFixture& fixture);

// Writes only the results files (as results written before the set carried the tested system).
Status WriteReportResults(const std::string& directory, const ReportInputs& inputs);
// The same with the tested system's records beside them, as a test writes them.
Status WriteReportResultsAsTested(const std::string& directory, const ReportInputs& inputs,
                                  const StoredSystem& tested);

// The one system of the fixture, the tested one, with two rules.
StoredSystem FixtureSystem(const ReportFixture& fixture);

}  // namespace vt
