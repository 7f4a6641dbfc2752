// A stored regression: the statistics and a hash of the full trade list of a fixed test, the
// same with a display watching every event and with none, and the same from every source of
// stock-weeks (database files, working table, working file).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "tester/tests/engine_harness.h"
#include "tester/tests/synthetic_market.h"

// The stored figures of the regression run (written from a run checked by the other tests).
#define REGRESSION_TRANSACTIONS 120
#define REGRESSION_HASH 0xab2da39d0ad2df44ull
#define REGRESSION_BALANCE 30566.2266f
#define REGRESSION_CLOSED 5860.0f

namespace vt {
namespace {

uint64_t Fnv1a(const std::vector<TransactionRecord>& records) {
  uint64_t h = 1469598103934665603ull;
  uint8_t bytes[TransactionRecord::kSize];
  for (const TransactionRecord& r : records) {
    r.Encode(bytes);
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  }
  return h;
}

// Sees everything, as a live display would, and stores it.
class RecordingObserver final : public TestObserver {
 public:
  void OnRetrieval(int) override { ++events; }
  void OnTestStarted(const TestStart&) override { ++events; }
  void OnWeekStarted(int) override { ++events; }
  void OnStockTested(int, int) override { ++events; }
  void OnAccountLimit(AccountLimit limit) override { limits.push_back(limit); }
  void OnTrade(const TradeFigures& t, const AccountState&) override { trades.push_back(t); }
  void OnWeekClosed(int, const AccountState& a) override { balances.push_back(a.totalBalance); }
  bool StopRequested() override {
    ++polls;
    return false;
  }
  int64_t events = 0;
  int64_t polls = 0;
  std::vector<AccountLimit> limits;
  std::vector<TradeFigures> trades;
  std::vector<float> balances;
};

struct SyntheticRun {
  TestOutcome outcome;
  std::vector<TransactionRecord> transactions;
};

SyntheticRun RunSynthetic(const MarketDatabase& db, TestObserver& observer, int universeMode,
                          std::size_t tableBudget, const std::string& directory) {
  SystemRules system = MakeSystemRules(MakeBenchmarkSystem(), 1);
  TestPlan plan;
  plan.system = &system;
  plan.universeMode = universeMode;
  if (universeMode == 1) {
    for (int s = 1; s <= db.stockCount; ++s) plan.testStocks.push_back(static_cast<int16_t>(s));
  }
  plan.firstWeek = 1;
  plan.lastWeek = db.weekCount;
  plan.account = AccountSettings{};  // the defaults of a new vtacct.ini
  plan.workingTableBudget = tableBudget;
  plan.directory = directory;
  MemorySink sink;
  SyntheticRun run;
  Status s = RunBackTest(db, plan, observer, sink, run.outcome);
  EXPECT_TRUE(s.ok()) << s.message();
  run.transactions = sink.transactions;
  return run;
}

TEST(TesterRegression, StoredStatisticsAndTradeListHash) {
  TemporaryDirectory dir;
  MarketDatabase db = OpenFixture(MakeSyntheticMarket(30, 200, 11), dir);
  NullObserver none;
  const SyntheticRun base = RunSynthetic(db, none, 0, 0, dir.Path());
  const TestSummaryRecord& s = base.outcome.summary;
  std::printf("regression: %zu transactions, hash %016" PRIx64 ", balance %.4f, closed %.4f\n",
              base.transactions.size(), Fnv1a(base.transactions),
              static_cast<double>(s.finalBalance), static_cast<double>(s.closedProfit));
  EXPECT_EQ(base.transactions.size(), 0u + REGRESSION_TRANSACTIONS);
  EXPECT_EQ(Fnv1a(base.transactions), REGRESSION_HASH);
  EXPECT_FLOAT_EQ(s.finalBalance, REGRESSION_BALANCE);
  EXPECT_FLOAT_EQ(s.closedProfit, REGRESSION_CLOSED);

  RecordingObserver watching;
  const SyntheticRun watched = RunSynthetic(db, watching, 0, 0, dir.Path());
  EXPECT_EQ(watched.transactions, base.transactions);
  EXPECT_EQ(watched.outcome.summary, base.outcome.summary);
  EXPECT_EQ(watching.trades.size(), base.transactions.size());
  EXPECT_EQ(watching.polls, base.outcome.stockWeeks);
  EXPECT_EQ(watching.balances.size(), static_cast<std::size_t>(200 - s.firstWeek + 1));

  // Every stock as a list, in stock order: the working table and the working file give the
  // same trades as the database files.
  for (std::size_t budget : {std::size_t{1} << 30, std::size_t{0}}) {
    NullObserver quiet;
    const SyntheticRun listed = RunSynthetic(db, quiet, 1, budget, dir.Path());
    EXPECT_EQ(listed.outcome.sourceMode, budget ? kSourceTable : kSourceFile);
    EXPECT_EQ(listed.transactions, base.transactions);
    TestSummaryRecord a = listed.outcome.summary;
    a.universeMode = 0;
    EXPECT_EQ(a, base.outcome.summary);
  }
}

}  // namespace
}  // namespace vt
