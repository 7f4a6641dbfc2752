/*
 * Extends the report fixture with a weekly account series, and can write it to a directory and
 * load it back for the tests.
 */
#include "exports/tests/export_fixture.h"

#include <gtest/gtest.h>

namespace vt {

ReportFixture MakeExportFixture() {
  ReportFixture f = MakeReportFixture();
  for (int week = 1; week <= 60; ++week) {
    WeeklyAccountRecord r;
    r.week = static_cast<int16_t>(week);
    r.totalBalance = week <= 10 ? 25000 : week == 11 ? 24000 : week < 60 ? 26000 : 26054.5f;
    r.sp500Equivalent = 25000.0f + 100.0f * static_cast<float>(week - 1);
    r.cash = r.totalBalance;
    r.cashAdded = week == 1 ? 25000 : 0;
    r.openPositions = week >= 3 ? 1 : 0;
    if (week == 60) {
      // Cash, long and short add up to the balance: 24554.5 + 6000 - 4500 = 26054.5.
      r.cash = 24554.5f;
      r.longValue = 6000;
      r.shortValue = -4500;
      r.openPositions = 3;
    }
    f.inputs.weeks.push_back(r);
  }
  return f;
}

ExportData LoadExportFixture(const std::string& directory) {
  const Status written = WriteReportFixture(directory, MakeExportFixture());
  // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(written.ok()) << written.message();
  ExportData data;
  const Status s = LoadExportData(directory, data);
  EXPECT_TRUE(s.ok()) << s.message();
  return data;
}

}  // namespace vt
