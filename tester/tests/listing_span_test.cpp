// A test over a database whose stocks list late or end early: no rule is evaluated and no
// position opened outside a stock's listing span, a position open at its stock's last listed
// week is closed there at that week's close, and no filled week is ever valued.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "data/record_file.h"
#include "data/results_files.h"
#include "tester/result_sink.h"
#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

// Two stocks, 8 weeks, divisor 10 (stored close = dollars). Stock 1 is listed from week 3,
// stock 2 until week 5; their other weeks are filled as an import fills them, with the nearest
// listed close and no volume.
FixtureDatabase SpanDatabase() {
  const int closes[2][8] = {{22, 22, 22, 24, 19, 19, 25, 26}, {30, 30, 34, 34, 36, 36, 36, 36}};
  FixtureDatabase fx = TwoStocksOverEightWeeks(closes);
  for (int w = 1; w <= 8; ++w) {
    for (int s = 1; s <= 2; ++s) {
      WeeklyRecord& r = fx.Weekly(w, s);
      const bool filled = (s == 1 && w < 3) || (s == 2 && w > 5);
      if (filled) r.high = r.low = r.close, r.volume = 0;
    }
  }
  return fx;
}

void WriteSpans(const TemporaryDirectory& dir, const std::vector<ListingSpanRecord>& spans) {
  std::vector<uint8_t> bytes(spans.size() * ListingSpanRecord::kSize);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    spans[i].Encode(bytes.data() + i * ListingSpanRecord::kSize);
  }
  std::FILE* f = std::fopen(dir.File(kListingSpanFile).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

// The span database opened with or without its span file.
struct SpanMarket {
  TemporaryDirectory dir;
  MarketDatabase db;
  explicit SpanMarket(bool withSpans) {
    db = OpenFixture(SpanDatabase(), dir);
    if (!withSpans) return;
    WriteSpans(dir, {{3, 8}, {1, 5}});
    Status s = OpenMarketDatabase(dir.Path(), db);
    EXPECT_TRUE(s.ok()) << s.message();
  }
};

// Price above $20, as a BUY or a SELL SHORT rule; nothing ever exits by rule.
SystemRules EntryOnly(int actionClass) {
  std::vector<std::vector<Rule>> byClass(5);
  byClass[static_cast<std::size_t>(actionClass)] = {MakeRule(201, 0, 20, 1)};
  return MakeSystemRules(MakeStoredSystem(byClass), 1);
}

struct TestRun {
  MemorySink sink;
  TestOutcome outcome;
};

void RunOver(const MarketDatabase& db, SystemRules& system, TestRun& run,
             const std::vector<int16_t>& testStocks = {}) {
  TestPlan plan;
  plan.system = &system;
  plan.firstWeek = 1;
  plan.lastWeek = 8;
  plan.account = PlainAccount();
  plan.universeMode = testStocks.empty() ? 0 : 1;
  plan.testStocks = testStocks;
  NullObserver observer;
  Status s = RunBackTest(db, plan, observer, run.sink, run.outcome);
  ASSERT_TRUE(s.ok()) << s.message();
}

struct Trade {
  int week, position, action, shares;
  float price, netProfit;
};

void ExpectTrades(const std::vector<TransactionRecord>& got, const std::vector<Trade>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].week, want[i].week);
    EXPECT_EQ(got[i].stockPosition, want[i].position);
    EXPECT_EQ(got[i].action, want[i].action);
    EXPECT_EQ(got[i].shares, want[i].shares);
    EXPECT_FLOAT_EQ(got[i].price, want[i].price);
    EXPECT_FLOAT_EQ(got[i].netProfit, want[i].netProfit);
  }
}

TEST(ListingSpans, WithoutSpansTheFilledWeeksTradeAsToday) {
  SpanMarket market(false);
  SystemRules system = EntryOnly(kBuy);
  TestRun run;
  RunOver(market.db, system, run);
  // Week 2: both bought, 50 shares each (1000/22 and 1000/30 are below 75); never sold.
  ExpectTrades(run.sink.transactions, {{2, 1, 1, 50, 22, 0}, {2, 2, 1, 50, 30, 0}});
  EXPECT_EQ(run.outcome.delistings, 0);
  EXPECT_TRUE(run.sink.delistings.empty());
}

// Week 2: stock 1 is not listed yet (its filled 22 would have bought): only stock 2 is bought,
//   at 30: F −1510, cash 98490.
// Week 3: stock 1 is bought at 22: F −1110, cash 97380.
// Week 5: stock 2's last listed week: sold at 36, F 1790, profit 280, cash 99170.
// Weeks 6 .. 8: stock 2 is neither bought again nor valued at its filled 36.
//   Final: stock 50 × 26 = 1300, balance 100470, closed profit 280.
TEST(ListingSpans, NoTradeBeforeTheFirstListedWeekAndAForcedCloseAtTheLast) {
  SpanMarket market(true);
  SystemRules system = EntryOnly(kBuy);
  TestRun run;
  RunOver(market.db, system, run);
  ExpectTrades(run.sink.transactions,
               {{2, 2, 1, 50, 30, 0}, {3, 1, 1, 50, 22, 0}, {5, 2, 2, 50, 36, 280}});
  EXPECT_EQ(run.outcome.delistings, 1);
  EXPECT_EQ(run.sink.delistings, std::vector<int32_t>{3});  // the third transaction
  EXPECT_EQ(run.outcome.transactions, 3);
  EXPECT_EQ(run.outcome.winningTrades, 1);
  const TestSummaryRecord& s = run.outcome.summary;
  EXPECT_FLOAT_EQ(s.closedProfit, 280);
  EXPECT_FLOAT_EQ(s.finalCash, 99170);
  EXPECT_FLOAT_EQ(s.finalStockValue, 1300);
  EXPECT_FLOAT_EQ(s.finalBalance, 100470);
  // The weekly series: week 6 holds stock 1 alone (50 × 19), nothing of stock 2.
  const std::vector<WeeklyAccountRecord>& weeks = run.sink.weeks;
  ASSERT_FALSE(weeks.empty());
  bool sawWeek6 = false;
  for (const WeeklyAccountRecord& row : weeks) {
    if (row.week != 6) continue;
    sawWeek6 = true;
    EXPECT_FLOAT_EQ(row.longValue, 950);
    EXPECT_EQ(row.openPositions, 1);
    EXPECT_FLOAT_EQ(row.totalBalance, 99170 + 950);
  }
  EXPECT_TRUE(sawWeek6);
}

// A rule that reads back waits until the weeks it reads are listed weeks. A new 2-week high of
// the week's high (it reads weeks W−2 and W−1; every stock's first week of evaluation is 4):
// - without spans, stock 1 makes one in week 4 (25 above the 22 filled in week 2 and 23), and
//   stock 2 in week 5 (37 above 35 and 35);
// - with spans, stock 1 listed in week 3 is first evaluated in week 5, when weeks 3 and 4 are
//   its own: no new high until week 7 (26 above 20 and 20), bought at 25; stock 2 is bought in
//   week 5, its last listed week, and closed there at 36 (the two commissions lost; an opening
//   record carries the last close's profit).
TEST(ListingSpans, ARuleReadsBackOnlyOverListedWeeks) {
  std::vector<std::vector<Rule>> byClass(5);
  byClass[kBuy] = {WithHighLow(MakeRule(91, 2, 0, 0, 1, 2), 1)};
  for (const bool withSpans : {false, true}) {
    SCOPED_TRACE(withSpans);
    SpanMarket market(withSpans);
    SystemRules system = MakeSystemRules(MakeStoredSystem(byClass), 1);
    TestRun run;
    RunOver(market.db, system, run);
    if (!withSpans) {
      ExpectTrades(run.sink.transactions, {{4, 1, 1, 50, 24, 0}, {5, 2, 1, 50, 36, 0}});
    } else {
      ExpectTrades(run.sink.transactions,
                   {{5, 2, 1, 50, 36, 0}, {5, 2, 2, 50, 36, -20}, {7, 1, 1, 50, 25, -20}});
    }
  }
}

// The same for a short: stock 2 sold short in week 2 at 30 (50 shares, F 1490) and covered at
// its last listed week at 36 (F −1810): a loss of 320. Stock 1 is shorted at 22 in week 3.
TEST(ListingSpans, AShortStillOpenAtTheLastListedWeekIsCovered) {
  SpanMarket market(true);
  SystemRules system = EntryOnly(kSellShort);
  TestRun run;
  RunOver(market.db, system, run);
  ExpectTrades(run.sink.transactions,
               {{2, 2, 3, 50, 30, 0}, {3, 1, 3, 50, 22, 0}, {5, 2, 4, 50, 36, -320}});
  EXPECT_EQ(run.outcome.delistings, 1);
  EXPECT_EQ(run.sink.delistings, std::vector<int32_t>{3});
  EXPECT_EQ(run.outcome.losingTrades, 1);
}

// A listed universe takes each position's span from its own stock, whatever the order.
TEST(ListingSpans, AListedUniverseFollowsEachPositionsStock) {
  SpanMarket market(true);
  SystemRules system = EntryOnly(kBuy);
  TestRun run;
  RunOver(market.db, system, run, {2, 1});
  ExpectTrades(run.sink.transactions,
               {{2, 1, 1, 50, 30, 0}, {3, 2, 1, 50, 22, 0}, {5, 1, 2, 50, 36, 280}});
  EXPECT_EQ(run.outcome.delistings, 1);
  EXPECT_FLOAT_EQ(run.outcome.summary.finalBalance, 100470);
}

// A position a SELL rule closes at its stock's last listed week was sold by the system, not by
// the delisting: it is not marked. Stock 2 (listed to week 5) is sold by a rule when its price
// reaches $36, in week 5; stock 1 is never sold (its price never reaches 36).
TEST(ListingSpans, ASaleByRuleAtTheLastListedWeekIsNoDelisting) {
  SpanMarket market(true);
  std::vector<std::vector<Rule>> byClass(5);
  byClass[kBuy] = {MakeRule(201, 0, 20, 1)};
  byClass[kSell] = {MakeRule(201, 0, 35, 1)};
  SystemRules system = MakeSystemRules(MakeStoredSystem(byClass), 1);
  TestRun run;
  RunOver(market.db, system, run);
  ExpectTrades(run.sink.transactions,
               {{2, 2, 1, 50, 30, 0}, {3, 1, 1, 50, 22, 0}, {5, 2, 2, 50, 36, 280}});
  EXPECT_EQ(run.outcome.delistings, 0);
  EXPECT_TRUE(run.sink.delistings.empty());
}

// The results set keeps the forced closes in reptdel.vtd only over a database with spans (an
// empty file when none was forced); without spans the set is the files it always was.
TEST(ListingSpans, TheResultsSetKeepsTheForcedClosesOnlyWithSpans) {
  for (const bool withSpans : {true, false}) {
    SCOPED_TRACE(withSpans);
    SpanMarket market(withSpans);
    SystemRules system = EntryOnly(kBuy);
    TemporaryDirectory results;
    ResultsFileWriter writer(results.Path());
    ASSERT_TRUE(writer.Begin(0, {}).ok());
    writer.KeepDelistings(!market.db.spans.empty());
    TestPlan plan;
    plan.system = &system;
    plan.firstWeek = 1;
    plan.lastWeek = 8;
    plan.account = PlainAccount();
    NullObserver observer;
    TestOutcome outcome;
    ASSERT_TRUE(RunBackTest(market.db, plan, observer, writer, outcome).ok());
    TestResults read;
    Status s = ReadTestResults(results.Path(), read);
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(FileExists(results.File(kDelistingFile)), withSpans);
    if (withSpans) {
      ASSERT_TRUE(read.delistings.has_value());
      EXPECT_EQ(*read.delistings, std::vector<int32_t>{3});
    } else {
      EXPECT_FALSE(read.delistings.has_value());
    }
  }
}

}  // namespace
}  // namespace vt
