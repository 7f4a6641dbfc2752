// The exports' fixture: the report program's fixture (results/tests/report_fixture.h: four
// tested stocks, 23 transactions from 04-DEC-98 to 21-JAN-00, every figure worked out in
// results/tests/summaries_test.cpp) with a weekly account series for its weeks 1 .. 60.
#pragma once

#include <string>

#include "exports/export_data.h"
#include "results/tests/report_fixture.h"

namespace vt {

// The series, week by week (the starting point is week 1, the test trades from week 2):
//   balance 25,000 in weeks 1 .. 10, 24,000 in week 11, 26,000 in weeks 12 .. 59 and 26,054.50
//   in week 60 (the summary's final balance); no cash added after the initial balance;
//   S&P 500 equivalent 25,000 + 100 × (week − 1), so 30,900 in week 60;
//   cash = balance, no stock, except week 60: cash 24,554.50, long 6,000, short −4,500;
//   one position open from week 3 on, three in week 60.
ReportFixture MakeExportFixture();

// Writes the fixture into directory and reads it back as the exports do.
ExportData LoadExportFixture(const std::string& directory);

}  // namespace vt
