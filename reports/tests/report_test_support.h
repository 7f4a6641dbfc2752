// The fixture of report_fixture.h opened as the report program opens it, on a headless console
// with a colour for every pair of the configuration, so that golden screens tell them apart.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/market_database.h"
#include "platform/golden_screen.h"
#include "platform/headless_console.h"
#include "reports/paged_report.h"
#include "reports/report_output.h"
#include "reports/tests/watched_console.h"
#include "results/tests/report_fixture.h"
#include "screen/screen_context.h"

namespace vt {

inline ScreenConfig ReportTestColours() {
  ScreenConfig c;
  c.frameFg = 11, c.frameBg = 1;
  c.statusFg = 0, c.statusBg = 3;
  c.textFg = 14, c.textBg = 0;
  c.highlightFg = 15, c.highlightBg = 4;
  c.titleFg = 10, c.titleBg = 5;
  c.bannerFg = 15, c.bannerBg = 1;
  c.headingFg = 12, c.headingBg = 7;
  return c;
}

inline std::string GoldenPath(const std::string& name) {
  return std::string(VT_REPORTS_GOLDEN_DIR) + "/" + name;
}

class ReportTest : public ::testing::Test {
 protected:
  ReportTest() : fixture_(MakeReportFixture()) {}
  void SetUp() override {
    ASSERT_TRUE(WriteReportFixture(dir_.Path(), fixture_));
    ASSERT_TRUE(OpenMarketDatabase(dir_.Path(), db_, DatabaseParts::kWithoutQuarterly));
    ASSERT_TRUE(LoadReportInputs(dir_.Path(), inputs_));
    ASSERT_TRUE(CheckReportInputs(db_, inputs_));
    summaries_ = PrepareSummaries(db_, inputs_);
    data_ =
        std::make_unique<ReportData>(ReportData{db_, inputs_, summaries_, fixture_.systemTitle});
    UseKeys("");
  }
  // A new console (and screen context) that plays the key script.
  void UseKeys(const std::string& script) {
    console_ = std::make_unique<WatchedConsole>(script);
    ctx_ = std::make_unique<ScreenContext>(*console_);
    ctx_->config = ReportTestColours();
    output_ = std::make_unique<ReportOutput>(*ctx_);
  }
  // Draws page p of a report on a painted frame as the paging loop does, without reading a key.
  void DrawPage(const PagedReport& report, int page) {
    output_->PaintRows(1, 25);
    output_->SetPageNumber(page);
    output_->BeginReportPage(report);
    output_->WritePage(output_->CurrentPage(report));
    output_->EndReportPage(report);
  }
  std::string Golden(const std::string& name) {
    return CheckGoldenFile(console_->Screen(), GoldenPath(name));
  }
  std::string Row(int r) { return console_->Screen().RowText(r); }
  const std::string& Printed() { return console_->Inner().PrinterOutput(); }

  TemporaryDirectory dir_;
  ReportFixture fixture_;
  MarketDatabase db_;
  ReportInputs inputs_;
  ReportSummaries summaries_;
  std::unique_ptr<ReportData> data_;
  std::unique_ptr<WatchedConsole> console_;
  std::unique_ptr<ScreenContext> ctx_;
  std::unique_ptr<ReportOutput> output_;
};

}  // namespace vt
