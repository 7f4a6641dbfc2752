// Whole back-tests of the ten-rule benchmark system over synthetic markets: every stock of the
// database (read from the database in memory) and a listed universe of every stock (read from
// the working table), for 100 .. 500 stocks and 260 .. 780 weeks; and the largest test again with
// every kind of test setting in force (costs, sizing, limits and a ranking of the signals).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "data/market_database.h"
#include "tester/backtest_run.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

// A sink that keeps nothing.
class DiscardSink final : public ResultSink {
 public:
  void RecordTransaction(const TransactionRecord&) override { ++count; }
  Status WriteTestSummary(const TestSummaryRecord&) override { return Status::Ok(); }
  int64_t count = 0;
};

// Members are destroyed in reverse order, so the database goes before the directory its files came
// from.
struct Market {
  TemporaryDirectory dir;
  MarketDatabase db;
};

// Builds and opens a market on the first request for its size and keeps it until the program ends,
// so later benchmarks of that size reuse it. A failure aborts, since there would be nothing to
// measure.
const MarketDatabase& MarketOf(int stocks, int weeks) {
  static std::map<std::pair<int, int>, std::unique_ptr<Market>> markets;
  auto& m = markets[{stocks, weeks}];
  if (!m) {
    m = std::make_unique<Market>();
    if (!WriteFixtureDatabase(m->dir.Path(), MakeSyntheticMarket(stocks, weeks, 1))) std::abort();
    if (!OpenMarketDatabase(m->dir.Path(), m->db)) std::abort();
  }
  return m->db;
}

// Test settings with every group in force: every cost, an order of the account's own target
// with a minimum, limits on the positions and a ranking of the signals by their change. The
// limits are wide enough not to bind, so that the test makes the trades it makes without them
// and the figure is what the settings cost, not a different test.
TestSettings EverySetting() {
  TestSettings s;
  const Status st = ParseTestSettings(R"({
      "costs": {"commissionPerShare": 0.005, "commissionMinimum": 1, "slippagePercent": 0.1,
                "borrowFeePercent": 3},
      "sizing": {"targetAmount": 3000, "minimumPosition": 100},
      "limits": {"maxPositions": 400, "maxLong": 300, "maxShort": 300},
      "choice": {"rankBy": "price", "changeWeeks": 4}})",
                                      "settings", s);
  if (!st) std::abort();
  return s;
}

void RunWholeTest(benchmark::State& state, bool listed, bool settings = false) {
  const int stocks = static_cast<int>(state.range(0));
  const int weeks = static_cast<int>(state.range(1));
  const MarketDatabase& db = MarketOf(stocks, weeks);
  const StoredSystem stored = MakeBenchmarkSystem();
  int64_t stockWeeks = 0;
  int64_t evaluations = 0;
  int64_t trades = 0;
  for (auto _ : state) {
    SystemRules system = MakeSystemRules(stored, 1);
    TestPlan plan;
    plan.system = &system;
    plan.firstWeek = 1;
    plan.lastWeek = weeks;
    if (settings) plan.settings = EverySetting();
    if (listed) {
      plan.universeMode = 1;
      for (int s = 1; s <= stocks; ++s) plan.testStocks.push_back(static_cast<int16_t>(s));
    }
    NullObserver observer;
    DiscardSink sink;
    TestOutcome outcome;
    if (!RunBackTest(db, plan, observer, sink, outcome)) state.SkipWithError("test failed");
    stockWeeks += outcome.stockWeeks;
    evaluations += outcome.ruleEvaluations;
    trades = sink.count;
  }
  state.counters["stock_weeks/s"] =
      benchmark::Counter(static_cast<double>(stockWeeks), benchmark::Counter::kIsRate);
  state.counters["rule_evals/s"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
  state.counters["trades"] = static_cast<double>(trades);
}

void BM_AllStocks(benchmark::State& state) {
  RunWholeTest(state, false);
}
void BM_ListedUniverse(benchmark::State& state) {
  RunWholeTest(state, true);
}
void BM_AllStocksEverySetting(benchmark::State& state) {
  RunWholeTest(state, false, true);
}

BENCHMARK(BM_AllStocks)
    ->ArgsProduct({{100, 250, 500}, {260, 520, 780}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListedUniverse)->Args({500, 780})->Args({100, 260})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllStocksEverySetting)->Args({500, 780})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
