// A whole test on a small fixture, against transactions and a summary worked out by hand (the
// working is in the comments), and the results files checked byte by byte at their offsets.
#include <gtest/gtest.h>

#include "data/bytes.h"
#include "data/record_file.h"
#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

// Two stocks, 8 weeks, divisor 10 (stored close = dollars). S&P 500 at 100 (110 in week 6), no
// S&P dividend; stock 2 pays 20 stored units in week 5.
FixtureDatabase HandWorkedDatabase() {
  const int closes[2][8] = {{18, 21, 22, 24, 19, 19, 25, 26}, {30, 30, 34, 34, 36, 35, 30, 31}};
  FixtureDatabase fx = TwoStocksOverEightWeeks(closes);
  fx.Calendar(6).sp500 = 110.0f;
  fx.Weekly(5, 2).dividendPaid = 20;
  return fx;
}

// BUY: price above $20. SELL (both SUPER): 10% profit from the opening price, or held more
// than 2 weeks. No short rules.
StoredSystem HandWorkedSystem() {
  return MakeStoredSystem({{},
                           {MakeRule(201, 0, 20, 1)},
                           {Super(MakeRule(52, 0, 10, 1)), Super(MakeRule(44, 0, 2, 0))}});
}

AccountSettings HandWorkedAccount() {
  AccountSettings a;
  a.initialBalance = 10000;
  a.weeklyInvestment = 0;
  a.targetInvestment = 1000;
  a.commission = 10;
  a.borrowMode = kBorrowUnlimited;
  a.borrowText.Assign("UNLIMITED");
  a.borrowRate = 0.07f;
  a.cashRate = 0.052f;  // earn factor 1.001
  return a;
}

struct Expected {
  int week, position, action, shares;
  float price, netProfit, invested, balance;
  int openWeek;
};

// Week 2: both bought, 50 shares each (1000/21 → 48 and 1000/30 → 33 are below 75).
//   S1: V 1050, F −1060, cash 8940, balance 9990. S2: V 1500, F −1510, cash 7430, balance 9980.
//   Close: cash 7430 × 1.001 = 7437.43, stock 2550, balance 9987.43.
// Week 3: S2 sells at 34 (+13.3% ≥ 10%): F 1690, profit 180, cash 9127.43, balance 9977.43.
//   Close: cash 9136.55743, stock 1100, balance 10236.55743.
// Week 4: S1 sells at 24 (+14.3%): F 1190, profit 130, cash 10326.55743, balance 10226.55743;
//   S2 is bought again at 34: F −1710, cash 8616.55743, balance 10216.55743 (the record repeats
//   the last close: profit 130, open week 2). Close: cash 8625.17399, balance 10325.17399.
// Week 5: S2 pays 50 × 20 / 10 × 0.1 = 10. Close: cash 8633.79916 + 10 = 8643.79916,
//   stock 1800, balance 10443.79916 (the highest).
// Week 6: close: cash 8652.44296, stock 1750, balance 10402.44296; S&P equivalent 11000.
// Week 7: S1 bought at 25: F −1260, cash 7392.44296, balance 10392.44296. S2 held 3 weeks
//   > 2: sold at 30, F 1490, profit −220, cash 8882.44296, balance 10382.44296.
//   Close: cash 8891.32540, stock 1250, balance 10141.32540.
// Week 8: S2 bought at 31: F −1560, cash 7331.32540, balance 10131.32540. Close: cash
//   7338.65673, stock 2850, balance 10188.65673.
const Expected kTransactions[] = {
    {2, 1, 1, 50, 21, 0, 0, 9990, 0},
    {2, 2, 1, 50, 30, 0, 0, 9980, 0},
    {3, 2, 2, 50, 34, 180, 1510, 9977.43f, 2},
    {4, 1, 2, 50, 24, 130, 1060, 10226.5574f, 2},
    {4, 2, 1, 50, 34, 130, 0, 10216.5574f, 2},
    {7, 1, 1, 50, 25, 130, 0, 10392.4430f, 2},
    {7, 2, 2, 50, 30, -220, 1710, 10382.4430f, 4},
    {8, 2, 1, 50, 31, -220, 0, 10131.3254f, 4},
};

void ExpectHandWorkedSummary(const TestSummaryRecord& s) {
  EXPECT_EQ(s.systemNumber, 1);
  EXPECT_EQ(s.universeMode, 0);
  EXPECT_EQ(s.firstWeek, 2);
  EXPECT_EQ(s.lastWeek, 8);
  EXPECT_NEAR(s.closedProfit, 90, 1e-3);
  EXPECT_NEAR(s.netProfit, 188.6567f, 0.01);
  EXPECT_NEAR(s.finalCash, 7338.6567f, 0.01);
  EXPECT_FLOAT_EQ(s.cashInvested, 10000);
  EXPECT_FLOAT_EQ(s.initialBalance, 10000);
  EXPECT_NEAR(s.finalBalance, 10188.6567f, 0.01);
  EXPECT_NEAR(s.sp500Balance, 10000, 0.01);
  EXPECT_FLOAT_EQ(s.finalStockValue, 2850);
  EXPECT_NEAR(s.highestBalance, 10443.7992f, 0.01);
  EXPECT_EQ(s.highestBalanceWeek, 5);
  EXPECT_NEAR(s.lowestBalance, 9987.43f, 0.01);
  EXPECT_EQ(s.lowestBalanceWeek, 2);
  EXPECT_NEAR(s.minimumCash, 7338.6567f, 0.01);
  EXPECT_EQ(s.minimumCashWeek, 8);
  EXPECT_FLOAT_EQ(s.maximumCash, 10000);
  EXPECT_EQ(s.maximumCashWeek, 2);
  EXPECT_FLOAT_EQ(s.maximumStock, 2850);
  EXPECT_EQ(s.maximumStockWeek, 8);
  EXPECT_FLOAT_EQ(s.minimumStock, 0);
  EXPECT_EQ(s.minimumStockWeek, 2);
  EXPECT_NEAR(s.interestEarned, 58.7154f, 0.01);
  EXPECT_FLOAT_EQ(s.interestPaid, 0);
  EXPECT_FLOAT_EQ(s.dividendsReceived, 10);
}

TEST(TesterEndToEnd, HandWorkedTestOnASmallFixture) {
  TemporaryDirectory dir;
  MarketDatabase db = OpenFixture(HandWorkedDatabase(), dir);
  SystemRules system = MakeSystemRules(HandWorkedSystem(), 1);
  TestPlan plan;
  plan.system = &system;
  plan.firstWeek = 1;
  plan.lastWeek = 8;
  plan.account = HandWorkedAccount();
  NullObserver observer;
  ResultsFileWriter writer(dir.Path());
  ASSERT_TRUE(writer.Begin(0, {}).ok());
  TestOutcome outcome;
  Status s = RunBackTest(db, plan, observer, writer, outcome);
  ASSERT_TRUE(s.ok()) << s.message();
  ExpectHandWorkedSummary(outcome.summary);
  EXPECT_EQ(outcome.winningTrades, 2);
  EXPECT_EQ(outcome.losingTrades, 1);

  // The files, read at the offsets of their layouts (not through the record codecs).
  const std::vector<uint8_t> t = ReadBytes(dir.File("reptin2.vtd"));
  ASSERT_EQ(t.size(), std::size(kTransactions) * 30);
  for (std::size_t i = 0; i < std::size(kTransactions); ++i) {
    const Expected& x = kTransactions[i];
    const uint8_t* r = t.data() + i * 30;
    EXPECT_EQ(GetInt16(r + 0), x.week) << i;
    EXPECT_EQ(GetInt16(r + 2), x.position) << i;
    EXPECT_EQ(GetInt16(r + 4), x.action) << i;
    EXPECT_EQ(GetInt16(r + 6), x.shares) << i;
    EXPECT_FLOAT_EQ(GetSingle(r + 8), x.price) << i;
    EXPECT_NEAR(GetSingle(r + 12), x.netProfit, 1e-3) << i;
    EXPECT_NEAR(GetSingle(r + 16), x.invested, 1e-3) << i;
    EXPECT_NEAR(GetSingle(r + 20), x.balance, 0.01) << i;
    EXPECT_EQ(GetInt16(r + 24), x.openWeek) << i;
    EXPECT_FLOAT_EQ(GetSingle(r + 26), 10) << i;
  }
  const std::vector<uint8_t> summary = ReadBytes(dir.File("reptin.vtd"));
  ASSERT_EQ(summary.size(), 133u);
  EXPECT_EQ(GetInt16(summary.data() + 0), 1);
  EXPECT_FLOAT_EQ(GetSingle(summary.data() + 2), 10000);  // the account record, byte for byte
  EXPECT_EQ(std::string(summary.begin() + 22, summary.begin() + 37), "UNLIMITED      ");
  EXPECT_EQ(GetInt16(summary.data() + 37), 1);
  EXPECT_FLOAT_EQ(GetSingle(summary.data() + 43), 0.052f);
  EXPECT_EQ(GetInt16(summary.data() + 47), 0);
  EXPECT_EQ(GetInt16(summary.data() + 49), 2);
  EXPECT_EQ(GetInt16(summary.data() + 51), 8);
  EXPECT_NEAR(GetSingle(summary.data() + 53), 90, 1e-3);
  EXPECT_FLOAT_EQ(GetSingle(summary.data() + 81), 2850);
  EXPECT_EQ(GetInt16(summary.data() + 89), 5);
  EXPECT_EQ(GetInt16(summary.data() + 101), 8);
  EXPECT_FLOAT_EQ(GetSingle(summary.data() + 129), 10);
  EXPECT_FALSE(FileExists(dir.File("reptin3.vtd")));  // every stock: no list

  // The weekly account series: the starting point in week 1 (the week before the first trading
  // week), then each week's close as worked out above. Long values: week 2 50 × 21 + 50 × 30;
  // week 3 50 × 22; week 4 50 × 34; week 5 50 × 36; week 6 50 × 35; week 7 50 × 25; week 8
  // 50 × 26 + 50 × 31. The S&P 500 equivalent holds 100 units (110 in week 6).
  struct Row {
    int week;
    float balance, sp500, cash, longValue, added;
    int open;
  };
  const Row rows[] = {
      {1, 10000, 10000, 10000, 0, 10000, 0},
      {2, 9987.43f, 10000, 7437.43f, 2550, 0, 2},
      {3, 10236.5574f, 10000, 9136.5574f, 1100, 0, 1},
      {4, 10325.1740f, 10000, 8625.1740f, 1700, 0, 1},
      {5, 10443.7992f, 10000, 8643.7992f, 1800, 0, 1},
      {6, 10402.4430f, 11000, 8652.4430f, 1750, 0, 1},
      {7, 10141.3254f, 10000, 8891.3254f, 1250, 0, 1},
      {8, 10188.6567f, 10000, 7338.6567f, 2850, 0, 2},
  };
  const std::vector<uint8_t> w = ReadBytes(dir.File("reptin4.vtd"));
  ASSERT_EQ(w.size(), std::size(rows) * 28);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& x = rows[i];
    const uint8_t* r = w.data() + i * 28;
    EXPECT_EQ(GetInt16(r + 0), x.week) << i;
    EXPECT_NEAR(GetSingle(r + 2), x.balance, 0.01) << i;
    EXPECT_NEAR(GetSingle(r + 6), x.sp500, 0.01) << i;
    EXPECT_NEAR(GetSingle(r + 10), x.cash, 0.01) << i;
    EXPECT_FLOAT_EQ(GetSingle(r + 14), x.longValue) << i;
    EXPECT_FLOAT_EQ(GetSingle(r + 18), 0) << i;  // no short positions
    EXPECT_FLOAT_EQ(GetSingle(r + 22), x.added) << i;
    EXPECT_EQ(GetInt16(r + 26), x.open) << i;
  }
}

// An observer that stops the test after a number of stocks.
class StopAfter final : public TestObserver {
 public:
  explicit StopAfter(int stocks) : left_(stocks) {}
  bool StopRequested() override { return --left_ == 0; }

 private:
  int left_;
};

// An observer that shows nothing of the stocks and stops the test at a number of polls.
class WeeklyStopAfter final : public TestObserver {
 public:
  explicit WeeklyStopAfter(int polls) : left_(polls) {}
  bool FollowsEachStock() const override { return false; }
  void OnStockTested(int, int) override { ++stocksTold; }
  void OnAccountLimit(AccountLimit) override { ++messages; }
  bool StopRequested() override {
    ++polls;
    return --left_ == 0;
  }
  int stocksTold = 0;
  int messages = 0;
  int polls = 0;

 private:
  int left_;
};

TEST(TesterEndToEnd, AStopRecordsTheLastCompletedWeek) {
  TemporaryDirectory dir;
  MarketDatabase db = OpenFixture(HandWorkedDatabase(), dir);
  SystemRules system = MakeSystemRules(HandWorkedSystem(), 1);
  TestPlan plan;
  plan.system = &system;
  plan.firstWeek = 1;
  plan.lastWeek = 8;
  plan.account = HandWorkedAccount();
  NullObserver none;
  MemorySink full;
  TestOutcome fullOutcome;
  ASSERT_TRUE(RunBackTest(db, plan, none, full, fullOutcome).ok());
  const auto transactionsUntil = [&](int week) {
    std::vector<TransactionRecord> until;
    for (const TransactionRecord& t : full.transactions) {
      if (t.week <= week) until.push_back(t);
    }
    return until;
  };
  {
    // Stopped after the first stock of the first trading week, which bought: the trade is taken
    // back, and the summary stands where the weekly series ends, at the starting point.
    ASSERT_EQ(full.transactions.front().week, 2);
    StopAfter stop(1);
    MemorySink sink;
    TestOutcome outcome;
    ASSERT_TRUE(RunBackTest(db, plan, stop, sink, outcome).ok());
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.summary.lastWeek, 1);  // firstWeek − 1
    EXPECT_EQ(outcome.summary.firstWeek, 2);
    EXPECT_FLOAT_EQ(outcome.summary.sp500Balance, 10000);
    EXPECT_FLOAT_EQ(outcome.summary.finalBalance, 10000);
    EXPECT_FLOAT_EQ(outcome.summary.finalCash, 10000);
    EXPECT_FLOAT_EQ(outcome.summary.finalStockValue, 0);
    EXPECT_FLOAT_EQ(outcome.summary.netProfit, 0);
    EXPECT_FLOAT_EQ(outcome.summary.closedProfit, 0);
    EXPECT_TRUE(sink.transactions.empty());
    EXPECT_EQ(outcome.transactions, 0);
    ASSERT_EQ(sink.weeks.size(), 1u);  // the starting point only
    EXPECT_EQ(sink.weeks[0].week, 1);
    EXPECT_FLOAT_EQ(sink.weeks.back().totalBalance, outcome.summary.finalBalance);
  }
  {
    // Stopped in week 4 after its first stock: weeks 2 and 3 are complete, and the results are
    // those of the whole test up to week 3.
    StopAfter stop(5);
    MemorySink sink;
    TestOutcome outcome;
    ASSERT_TRUE(RunBackTest(db, plan, stop, sink, outcome).ok());
    EXPECT_EQ(outcome.summary.lastWeek, 3);
    EXPECT_EQ(sink.transactions, transactionsUntil(3));
    EXPECT_EQ(outcome.transactions, static_cast<int64_t>(sink.transactions.size()));
    ASSERT_EQ(sink.weeks.size(), 3u);  // weeks 1 (start), 2 and 3
    EXPECT_EQ(sink.weeks.back().week, 3);
    EXPECT_NEAR(sink.weeks.back().totalBalance, 10236.5574f, 0.01);
    EXPECT_FLOAT_EQ(outcome.summary.finalBalance, sink.weeks.back().totalBalance);
    EXPECT_FLOAT_EQ(outcome.summary.finalCash, sink.weeks.back().cash);
  }
  {
    // An observer that does not follow the stocks is polled before weeks 2, 3 and 4: the third
    // poll stops the test before week 4's stocks.
    WeeklyStopAfter stop(3);
    MemorySink sink;
    TestOutcome outcome;
    ASSERT_TRUE(RunBackTest(db, plan, stop, sink, outcome).ok());
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.summary.lastWeek, 3);
    EXPECT_EQ(stop.polls, 3);
    EXPECT_EQ(stop.stocksTold, 0);
    EXPECT_EQ(stop.messages, 0);
    ASSERT_EQ(sink.weeks.size(), 3u);  // weeks 1 (start), 2 and 3, as in the whole test
    for (std::size_t i = 0; i < sink.weeks.size(); ++i) EXPECT_EQ(sink.weeks[i], full.weeks[i]);
    EXPECT_EQ(sink.transactions, transactionsUntil(3));
  }
}

TEST(TesterEndToEnd, ListedUniverseFromTheWorkingTableAndTheWorkingFileAgree) {
  TemporaryDirectory dir;
  MarketDatabase db = OpenFixture(HandWorkedDatabase(), dir);
  SystemRules system = MakeSystemRules(HandWorkedSystem(), 1);
  TestPlan plan;
  plan.system = &system;
  plan.universeMode = 1;
  plan.testStocks = {2, 1};  // position 1 is stock 2
  plan.firstWeek = 1;
  plan.lastWeek = 8;
  plan.account = HandWorkedAccount();
  plan.directory = dir.Path();
  std::vector<TransactionRecord> runs[2];
  for (int i = 0; i < 2; ++i) {
    plan.workingTableBudget = i == 0 ? std::size_t{1} << 30 : 0;
    NullObserver observer;
    MemorySink sink;
    TestOutcome outcome;
    Status s = RunBackTest(db, plan, observer, sink, outcome);
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(outcome.sourceMode, i == 0 ? kSourceTable : kSourceFile);
    EXPECT_NEAR(outcome.summary.finalBalance, 10188.6567f, 0.01);
    EXPECT_EQ(outcome.summary.universeMode, 1);
    runs[i] = sink.transactions;
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_TRUE(FileExists(dir.File("wkqtr.tmp")));
  EXPECT_EQ(ReadBytes(dir.File("wkqtr.tmp")).size(), 8u * 2 * 36);
  ASSERT_EQ(runs[0].size(), std::size(kTransactions));
  // The same trades as the all-stocks test, with the positions swapped.
  EXPECT_EQ(runs[0][0].stockPosition, 1);
  EXPECT_EQ(runs[0][1].stockPosition, 2);
  EXPECT_EQ(runs[0][2].stockPosition, 1);
}

}  // namespace
}  // namespace vt
