// The report program on the results of a large test: 540 stocks × 780 weeks of a synthetic
// market, the ten-rule benchmark system with unlimited borrowing (about 72,000 transactions).
// Measured: reading and checking the results, opening the database, the statistics pass, the
// first page drawn, and the whole program from its start to the first summary page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "data/market_database.h"
#include "platform/headless_console.h"
#include "reports/report_output.h"
#include "reports/report_program.h"
#include "tester/backtest_run.h"
#include "tester/result_sink.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

constexpr int kStocks = 540;
constexpr int kWeeks = 780;

// The directory of the test, made once.
struct LargeTest {
  TemporaryDirectory dir;
  int64_t transactions = 0;
  LargeTest() {
    if (!WriteFixtureDatabase(dir.Path(), MakeSyntheticMarket(kStocks, kWeeks, 1))) std::abort();
    const StoredSystem stored = MakeBenchmarkSystem();
    if (!WriteAllRecords(JoinPath(dir.Path(), "sys1db.vtd"),
                         std::vector<TradingSystem>{stored.system}) ||
        !WriteAllRecords(JoinPath(dir.Path(), "sys2db.vtd"), stored.rules)) {
      std::abort();
    }
    MarketDatabase db;
    if (!OpenMarketDatabase(dir.Path(), db)) std::abort();
    SystemRules system = MakeSystemRules(stored, 1);
    TestPlan plan;
    plan.system = &system;
    plan.firstWeek = 1;
    plan.lastWeek = kWeeks;
    plan.account.borrowMode = kBorrowUnlimited;
    plan.account.borrowText.Assign("UNLIMITED");
    plan.directory = dir.Path();
    ResultsFileWriter writer(dir.Path());
    NullObserver observer;
    TestOutcome outcome;
    if (!writer.Begin(0, {}) || !RunBackTest(db, plan, observer, writer, outcome)) std::abort();
    transactions = outcome.transactions;
  }
};

LargeTest& Test() {
  static LargeTest test;
  return test;
}

void BM_LoadAndCheckResults(benchmark::State& state) {
  MarketDatabase db;
  OpenMarketDatabase(Test().dir.Path(), db, DatabaseParts::kWithoutQuarterly);
  for (auto _ : state) {
    ReportInputs inputs;
    if (!LoadReportInputs(Test().dir.Path(), inputs) || !CheckReportInputs(db, inputs)) {
      state.SkipWithError("results");
    }
    benchmark::DoNotOptimize(inputs.transactions.data());
  }
  state.counters["transactions"] = static_cast<double>(Test().transactions);
}

void BM_OpenDatabase(benchmark::State& state) {
  for (auto _ : state) {
    MarketDatabase db;
    if (!OpenMarketDatabase(Test().dir.Path(), db, DatabaseParts::kWithoutQuarterly)) {
      state.SkipWithError("database");
    }
    benchmark::DoNotOptimize(db.stockCount);
  }
}

void BM_PrepareSummaries(benchmark::State& state) {
  MarketDatabase db;
  ReportInputs inputs;
  OpenMarketDatabase(Test().dir.Path(), db, DatabaseParts::kWithoutQuarterly);
  LoadReportInputs(Test().dir.Path(), inputs);
  for (auto _ : state) {
    ReportSummaries r = PrepareSummaries(db, inputs);
    benchmark::DoNotOptimize(r.tally(TradeSide::kBoth, TradeStatus::kAll).count);
  }
  state.counters["transactions"] = static_cast<double>(inputs.transactions.size());
}

void BM_FirstPage(benchmark::State& state) {
  MarketDatabase db;
  ReportInputs inputs;
  OpenMarketDatabase(Test().dir.Path(), db, DatabaseParts::kWithoutQuarterly);
  LoadReportInputs(Test().dir.Path(), inputs);
  const ReportSummaries r = PrepareSummaries(db, inputs);
  const ReportData data{db, inputs, r, "BENCHMARK"};
  HeadlessConsole console;
  ScreenContext ctx(console);
  ReportOutput output(ctx);
  for (auto _ : state) {
    const PagedReport report = OverallSummaryReport(data, OverallSummary::kAll);
    output.PaintRows(1, 25);
    output.SetPageNumber(1);
    output.BeginReportPage(report);
    output.WritePage(report.page(1));
    output.EndReportPage(report);
  }
}

// From the program's start to the first page of the all-trades summary (main menu item 1, then
// item 1), and out again.
void BM_ProgramToFirstPage(benchmark::State& state) {
  ReportOptions options;
  options.directory = Test().dir.Path();
  for (auto _ : state) {
    HeadlessConsole console("11{Esc}{Esc}{Esc}");
    if (RunReportProgram(console, options) != 0) state.SkipWithError("program");
  }
}

BENCHMARK(BM_LoadAndCheckResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareSummaries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgramToFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
