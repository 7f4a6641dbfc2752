// Position sizing, position limits and the choice among a week's entry signals, worked by hand:
// each way of sizing an order with its lots and a changing balance, the limit on one position,
// and a limit of two positions with five signals in one week ranked each way.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tester/account.h"
#include "tester/candidate_choice.h"
#include "tester/position_sizing.h"
#include "tester/tests/engine_harness.h"

namespace vt {
namespace {

SizingSettings Sizing(const char* json) {
  TestSettings s;
  const Status st = ParseTestSettings(std::string(R"({"sizing": )") + json + "}", "sizing", s);
  EXPECT_TRUE(st.ok()) << st.message();
  return s.sizing;
}

TEST(PositionSizing, EachWayOfSizingAnOrderRoundedToItsLots) {
  struct Case {
    const char* sizing;
    float maxPercent;
    float price, cash, balance;
    bool borrowNone, shortSale;
    float range;
    int32_t shares;
  } cases[] = {
      // The account's target (1000) at 20: 50 shares, the account's small lot.
      {"{}", 0, 20, 100000, 100000, false, false, 0, 50},
      {R"({"targetAmount": 5000})", 0, 20, 100000, 100000, false, false, 0, 200},  // 250 → 200
      {R"({"targetAmount": 5000, "lotSize": 1})", 0, 20, 100000, 100000, false, false, 0, 250},
      // 10 % of the balance at 25: 400 shares of 100 000, 320 (→ 300) of 80 000.
      {R"({"percentOfBalance": 10})", 0, 25, 100000, 100000, false, false, 0, 400},
      {R"({"percentOfBalance": 10})", 0, 25, 100000, 80000, false, false, 0, 300},
      {R"({"percentOfBalance": 10, "lotSize": 1})", 0, 25, 100000, 80000, false, false, 0, 320},
      {R"({"percentOfBalance": 10})", 0, 25, 100000, -5000, false, false, 0, 0},  // nothing
      {R"({"percentOfBalance": 10})", 0, 25, -500, 100000, true, false, 0, 0},    // no cash
      // A fixed number of shares, rounded to the lot like every order.
      {R"({"shares": 130})", 0, 20, 100000, 100000, false, false, 0, 100},
      {R"({"shares": 130, "lotSize": 10})", 0, 20, 100000, 100000, false, false, 0, 130},
      {R"({"shares": 130, "lotSize": 25})", 0, 20, 100000, 100000, false, true, 0, 125},
      // Equal risk: 1000 / (2 × a range of 2.5) = 200 shares, whatever the price.
      {R"({"riskAmount": 1000, "riskMultiple": 2})", 0, 20, 100000, 100000, false, false, 2.5f,
       200},
      {R"({"riskAmount": 1000, "riskMultiple": 2, "lotSize": 1})", 0, 80, 100000, 100000, false,
       true, 2.5f, 200},
      {R"({"riskAmount": 1000})", 0, 20, 100000, 100000, false, false, 0, 0},  // no range
      // The minimum position: 200 shares at 20 are 4000, below 5000.
      {R"({"targetAmount": 4000, "minimumPosition": 5000})", 0, 20, 100000, 100000, false, false, 0,
       0},
      {R"({"targetAmount": 4000, "minimumPosition": 4000})", 0, 20, 100000, 100000, false, false, 0,
       200},
      // Without borrowing a buy is held to the cash (3000: 150 shares); a short sale is not.
      {R"({"targetAmount": 5000, "lotSize": 1})", 0, 20, 3000, 100000, true, false, 0, 150},
      {R"({"targetAmount": 5000, "lotSize": 1})", 0, 20, 3000, 100000, true, true, 0, 250},
      // At most 2 % of 100 000 in one position: 100 shares at 20; 1 %: 50; 0.5 %: not one lot.
      {R"({"targetAmount": 5000})", 2, 20, 100000, 100000, false, false, 0, 100},
      {R"({"targetAmount": 5000})", 1, 20, 100000, 100000, false, false, 0, 50},
      {R"({"targetAmount": 5000})", 0.5f, 20, 100000, 100000, false, false, 0, 0},
      {R"({"targetAmount": 5000, "lotSize": 7})", 0.5f, 20, 100000, 100000, false, false, 0, 21},
  };
  for (const Case& c : cases) {
    OrderBasis b;
    b.price = c.price;
    b.cash = c.cash;
    b.totalBalance = c.balance;
    b.targetInvestment = 1000;
    b.borrowNone = c.borrowNone;
    b.shortSale = c.shortSale;
    b.averageRange = c.range;
    EXPECT_EQ(SizedOrderShares(Sizing(c.sizing), c.maxPercent, b), c.shares)
        << c.sizing << " at " << c.price << ", limit " << c.maxPercent;
  }
}

TEST(PositionSizing, TheDefaultSizingIsTheAccountsOwnRounding) {
  for (float target : {500.0f, 1000.0f, 7490.0f, 12345.0f, 2e6f}) {
    for (float price : {0.5f, 3.0f, 13.3f, 20.0f, 99.99f, 1000.0f}) {
      OrderBasis b;
      b.price = price;
      b.totalBalance = 2000;
      b.targetInvestment = target;
      // With the cash spent (no borrowing) the account still buys its small lot.
      for (float cash : {2000.0f, -500.0f}) {
        b.cash = cash;
        for (bool borrowNone : {false, true}) {
          b.borrowNone = borrowNone;
          b.shortSale = false;
          EXPECT_EQ(SizedOrderShares({}, 0, b),
                    BuyShares(target, cash, borrowNone ? kBorrowNone : kBorrowUnlimited, price))
              << target << " at " << price << " with " << cash;
        }
      }
      b.shortSale = true;
      EXPECT_EQ(SizedOrderShares({}, 0, b), SellShortShares(target, price));
    }
  }
}

TEST(PositionSizing, TheBalanceAndTheRangeAreTheAccountsAndTheStocksNow) {
  // Stock 1 rises from 20 to 30 after it is bought; stock 2 stays at 20. Week 3 of stock 2 has
  // no sound range: the average of weeks 1 to 4 is (2 + 4 + 6) / 3.
  int closes[2][8] = {{20, 30, 30, 30, 30, 30, 30, 30}, {20, 20, 20, 20, 20, 20, 20, 20}};
  FixtureDatabase fx = TwoStocksOverEightWeeks(closes);
  const int halfRanges[] = {1, 2, 0, 3};
  for (int w = 1; w <= 4; ++w) {
    WeeklyRecord& r = fx.Weekly(w, 2);
    r.high = static_cast<int16_t>(20 + halfRanges[w - 1]);
    r.low = static_cast<int16_t>(halfRanges[w - 1] == 0 ? 0 : 20 - halfRanges[w - 1]);
  }
  EngineHarness h(fx, MakeStoredSystem({}));
  EXPECT_FLOAT_EQ(AverageWeeklyRange(h.e.market, 2, 4, 4), 4.0f);
  EXPECT_FLOAT_EQ(AverageWeeklyRange(h.e.market, 2, 2, 4), 3.0f);  // weeks 1 and 2 only
  h.e.book.terms.sizedOrders = true;
  h.e.book.terms.sizing = Sizing(R"({"percentOfBalance": 10, "lotSize": 1})");
  ASSERT_TRUE(OpenLong(h.e.book, h.e.market, 1, 1));  // 10 % of 100 000 at 20
  EXPECT_EQ(h.e.book.lastTrade.shares, 500);
  h.e.book.positions[1].lastTradeWeek = 1;
  RecordTransaction(h.e.book, h.e.events, 1, 1, kBuy);
  ValuePosition(h.e.book, h.e.market, 1, 1);
  CloseWeek(h.e.book, h.e.events, h.db, h.e.frame, 1);
  ValuePosition(h.e.book, h.e.market, 1, 2);
  CloseWeek(h.e.book, h.e.events, h.db, h.e.frame, 2);
  EXPECT_FLOAT_EQ(h.e.book.account.totalBalance, 104990);  // 100 000 − 10 + 500 × 10
  ASSERT_TRUE(OpenLong(h.e.book, h.e.market, 2, 3));
  EXPECT_EQ(h.e.book.lastTrade.shares, 525);  // 10 499 at 20
  h.e.book.terms.sizing = Sizing(R"({"riskAmount": 1000, "riskMultiple": 2, "rangeWeeks": 4})");
  ASSERT_TRUE(OpenShort(h.e.book, h.e.market, 2, 4));
  EXPECT_EQ(h.e.book.lastTrade.shares, 100);  // 1000 / (2 × 4) = 125 → 100
  h.e.book.terms.sizing = Sizing(R"({"targetAmount": 500, "minimumPosition": 2000})");
  EXPECT_FALSE(OpenShort(h.e.book, h.e.market, 2, 5));  // 50 shares at 20 are below the minimum
  EXPECT_EQ(h.e.book.skipped.forCash, 1);
}

// Five stocks bought by a rule that holds for every stock (price above 0) in week 2, with
// closes in week 1 and week 2 of
//   stock  1    2    3    4    5
//   week 1 10   20   30   40   50
//   week 2 13   19   36   41   45   (change +30 %, −5 %, +20 %, +2.5 %, −10 %)
struct FiveSignals {
  TemporaryDirectory dir;
  MarketDatabase db;
  SystemRules system;

  explicit FiveSignals(int entryClass) {
    FixtureDatabase fx = MakeFixtureDatabase(5, 3, 1);
    const int closes[2][5] = {{10, 20, 30, 40, 50}, {13, 19, 36, 41, 45}};
    for (int w = 1; w <= 3; ++w) {
      for (int s = 1; s <= 5; ++s) {
        WeeklyRecord& r = fx.Weekly(w, s);
        r.close = static_cast<int16_t>(closes[w == 1 ? 0 : 1][s - 1]);
        r.high = static_cast<int16_t>(r.close + 1);
        r.low = static_cast<int16_t>(r.close - 1);
        r.volume = static_cast<int16_t>(100 * (6 - s));  // stock 1 the most traded
        r.dividendPaid = 0;
        r.splitDivisor = 10;
      }
      fx.Calendar(w).sp500 = 100.0f;
      fx.Calendar(w).sp500Dividend = 0;
    }
    db = OpenFixture(fx, dir);
    std::vector<std::vector<Rule>> rules(5);
    rules[static_cast<std::size_t>(entryClass)] = {MakeRule(201, 0, 0, 1)};
    system = MakeSystemRules(MakeStoredSystem(rules), 1);
  }

  // The positions traded in week 2 (or the week given: week 3 has the closes of week 2) and the
  // outcome.
  std::vector<int> Run(const char* settings, TestOutcome& outcome,
                       AccountSettings account = PlainAccount(), bool listed = false,
                       int week = 2) {
    TestPlan plan;
    plan.system = &system;
    plan.firstWeek = week;
    plan.lastWeek = week;
    plan.account = account;
    if (listed) {
      plan.universeMode = 1;
      plan.testStocks = {1, 2, 3, 4, 5};
      plan.directory = dir.Path();
    }
    const Status st = ParseTestSettings(settings, "vttest.json", plan.settings);
    EXPECT_TRUE(st.ok()) << st.message();
    NullObserver observer;
    MemorySink sink;
    EXPECT_TRUE(RunBackTest(db, plan, observer, sink, outcome).ok());
    std::vector<int> traded;
    for (const TransactionRecord& t : sink.transactions) traded.push_back(t.stockPosition);
    return traded;
  }
};

TEST(CandidateChoice, ALimitOfTwoWithFiveSignalsTakesTheBestByEachRanking) {
  struct Case {
    const char* settings;
    std::vector<int> taken;  // in the order taken
  } cases[] = {
      {R"({"limits": {"maxPositions": 2}})", {1, 2}},  // the stock list's order
      {R"({"limits": {"maxLong": 2}, "choice": {"rankBy": "price"}})", {5, 4}},
      {R"({"limits": {"maxPositions": 2}, "choice": {"rankBy": "price", "order": "lowest"}})",
       {1, 2}},
      {R"({"limits": {"maxPositions": 2}, "choice": {"rankBy": "price", "changeWeeks": 1}})",
       {1, 3}},
      {R"({"limits": {"maxPositions": 2},
           "choice": {"rankBy": "price", "changeWeeks": 1, "order": "lowest"}})",
       {5, 2}},
      {R"({"limits": {"maxPositions": 2}, "choice": {"rankBy": "volume", "order": "lowest"}})",
       {5, 4}},
      // A limit on short positions leaves the buys alone.
      {R"({"limits": {"maxShort": 2}, "choice": {"rankBy": "price"}})", {5, 4, 3, 2, 1}},
  };
  FiveSignals five(kBuy);
  for (const Case& c : cases) {
    TestOutcome outcome;
    EXPECT_EQ(five.Run(c.settings, outcome), c.taken) << c.settings;
    EXPECT_EQ(outcome.signals.skipped.forSlots, 5 - static_cast<int>(c.taken.size())) << c.settings;
    EXPECT_EQ(outcome.signals.skipped.forCash, 0);
    EXPECT_TRUE(outcome.signals.shown);
  }
  // A seeded random order: the same seed, the same choice; every seed takes two.
  TestOutcome first, again, other;
  const std::vector<int> chosen = five.Run(
      R"({"limits": {"maxPositions": 2}, "choice": {"rankBy": "random", "seed": 11}})", first);
  EXPECT_EQ(chosen.size(), 2u);
  EXPECT_EQ(five.Run(R"({"limits": {"maxPositions": 2}, "choice": {"rankBy": "random",
                "seed": 11}})",
                     again),
            chosen);
  EXPECT_EQ(five.Run(R"({"limits": {"maxPositions": 2}, "choice": {"rankBy": "random",
                "seed": 12}})",
                     other)
                .size(),
            2u);
  EXPECT_EQ(first.signals.skipped.forSlots, 3);
}

// A listed universe reads its weeks from a working copy of the weeks the rules need: the copy
// also holds the weeks the ranking looks back over (week 3 back to week 1).
TEST(CandidateChoice, AListedUniverseRanksByTheChangeAsTheWholeDatabaseDoes) {
  FiveSignals five(kBuy);
  const char* settings =
      R"({"limits": {"maxPositions": 2}, "choice": {"rankBy": "price", "changeWeeks": 2}})";
  for (bool listed : {false, true}) {
    TestOutcome outcome;
    EXPECT_EQ(five.Run(settings, outcome, PlainAccount(), listed, 3), (std::vector<int>{1, 3}))
        << (listed ? "listed" : "every stock");
    EXPECT_EQ(outcome.signals.skipped.forSlots, 3);
  }
}

TEST(CandidateChoice, ShortSignalsRankTheOtherWayAndCashSkipsAreCounted) {
  FiveSignals shorts(kSellShort);
  TestOutcome outcome;
  // The best short is the weakest: the lowest change first.
  EXPECT_EQ(shorts.Run(R"({"limits": {"maxShort": 2}, "choice": {"rankBy": "price",
                "changeWeeks": 1}})",
                       outcome),
            (std::vector<int>{5, 2}));
  EXPECT_EQ(outcome.signals.skipped.forSlots, 3);

  // Without borrowing, 1500 of cash: the first buy (100 shares at 13 and 10 commission) leaves
  // 190, the second (50 shares at 19) −770, and the account is then out of cash for the rest.
  FiveSignals buys(kBuy);
  AccountSettings account = PlainAccount();
  account.initialBalance = 1500;
  account.borrowMode = kBorrowNone;
  EXPECT_EQ(buys.Run(R"({"limits": {"maxPositions": 4}})", outcome, account),
            (std::vector<int>{1, 2}));
  EXPECT_EQ(outcome.signals.skipped.forCash, 3);
  EXPECT_EQ(outcome.signals.skipped.forSlots, 0);
  EXPECT_FLOAT_EQ(outcome.summary.finalCash, -770);
}

// An observer that follows the stocks and stops the test after a number of them.
class StopAfterStocks final : public TestObserver {
 public:
  explicit StopAfterStocks(int stocks) : left_(stocks) {}
  bool StopRequested() override { return --left_ == 0; }

 private:
  int left_;
};

// A stop within a week takes the week back whole: its trades, and the signals it skipped (an
// order sized below the minimum is skipped as its stock is tested; a signal beyond the limit
// once every stock of the week is).
TEST(CandidateChoice, AStopWithinTheWeekTakesBackItsSkippedSignals) {
  struct Case {
    const char* settings;
    int stocks;  // tested before the stop: 3 in week 2, or 7 (week 2 complete, 2 in week 3)
    int lastWeek;
    std::size_t transactions;
    int64_t forCash, forSlots;
  } cases[] = {
      {R"({"limits": {"maxPositions": 2}})", 3, 1, 0, 0, 0},
      {R"({"limits": {"maxPositions": 2}})", 7, 2, 2, 0, 3},
      {R"({"sizing": {"minimumPosition": 100000}})", 3, 1, 0, 0, 0},
      {R"({"sizing": {"minimumPosition": 100000}})", 7, 2, 0, 5, 0},
  };
  FiveSignals five(kBuy);
  for (const Case& c : cases) {
    TestPlan plan;
    plan.system = &five.system;
    plan.firstWeek = 2;
    plan.lastWeek = 3;
    plan.account = PlainAccount();
    ASSERT_TRUE(ParseTestSettings(c.settings, "f", plan.settings).ok());
    StopAfterStocks stop(c.stocks);
    MemorySink sink;
    TestOutcome outcome;
    ASSERT_TRUE(RunBackTest(five.db, plan, stop, sink, outcome).ok());
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.summary.lastWeek, c.lastWeek) << c.settings << " " << c.stocks;
    EXPECT_EQ(sink.transactions.size(), c.transactions) << c.settings << " " << c.stocks;
    EXPECT_EQ(outcome.signals.skipped.forCash, c.forCash) << c.settings << " " << c.stocks;
    EXPECT_EQ(outcome.signals.skipped.forSlots, c.forSlots) << c.settings << " " << c.stocks;
  }
}

TEST(CandidateChoice, RankedOrderPutsBuysFirstAndFiguresThatAreNotNumbersLast) {
  const double nan = std::nan("");
  const std::vector<EntryCandidate> c = {{1, kSellShort, 5}, {2, kBuy, nan}, {3, kBuy, 7},
                                         {4, kSellShort, 1}, {5, kBuy, 7},   {6, kBuy, 9}};
  const std::vector<std::size_t> highest = RankedOrder(c, false);
  EXPECT_EQ(highest, (std::vector<std::size_t>{5, 2, 4, 1, 3, 0}));
  const std::vector<std::size_t> lowest = RankedOrder(c, true);
  EXPECT_EQ(lowest, (std::vector<std::size_t>{2, 4, 5, 1, 0, 3}));
}

}  // namespace
}  // namespace vt
