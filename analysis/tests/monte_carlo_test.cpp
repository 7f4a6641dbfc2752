// Monte Carlo resampling against cases worked out by hand: one trade (every run the same), a
// run through the account's sizing with deposits, and a small resampling with a fixed seed whose
// draws are listed in the comments.
#include "analysis/monte_carlo.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/monte_carlo_json.h"

namespace vt {
namespace {

void ExpectAll(const Percentiles& values, double expected) {
  for (const double v : values) EXPECT_NEAR(v, expected, 1e-9);
}

TEST(MonteCarlo, OneTradeGivesThatTradesFiguresAtEveryPercentile) {
  // $10,000, $3,000 a trade, 52 weeks: +10 % earns $300 (3 % of the account, 3 % a year);
  // −20 % loses $600, a fall of 6 %.
  struct Case {
    double percent;
    double finalBalance;
    double drawdown;
    double annual;
    double lossChance;
  };
  const Case cases[] = {{10, 10300, 0, 3, 0}, {-20, 9400, 6, -6, 100}};
  const MonteCarloAccount account{10000, 3000, 0, 52};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    const MonteCarloResult r = RunMonteCarlo({c.percent}, account, 200, 7);
    EXPECT_EQ(r.trades, 1);
    ExpectAll(r.finalBalance, c.finalBalance);
    ExpectAll(r.maxDrawdownPercent, c.drawdown);
    ASSERT_TRUE(r.hasAnnualReturn);
    ExpectAll(r.annualReturnPercent, c.annual);
    EXPECT_DOUBLE_EQ(r.lossChancePercent, c.lossChance);
    // Every run ends alike: one bin of no width holds them all.
    EXPECT_EQ(r.finalBalanceHistogram.counts, std::vector<int>{200});
    EXPECT_NEAR(r.finalBalanceHistogram.low, c.finalBalance, 1e-9);
    EXPECT_EQ(r.finalBalanceHistogram.width, 0);
  }
}

TEST(MonteCarlo, RunFollowsTheSizingAndCountsDepositsAsMoneyPaidIn) {
  // $1,000, $500 a trade, $10 a week for 10 weeks: $100 paid in, $50 after each of two trades.
  // +10 % of $500: 1,050 (index 1.05), +50 → 1,100. −50 % of $500: 850 (index 1.05 × 850/1,100
  // = 0.811364, 22.7273 % below the peak), +50 → 900, less than the 1,100 paid in: a loss.
  // A year: 0.811364^(52/10) − 1 = −66.2774 %.
  const MonteCarloRun run = PlayMonteCarloRun({10, -50}, {1000, 500, 10, 10});
  EXPECT_NEAR(run.finalBalance, 900, 1e-9);
  EXPECT_NEAR(run.maxDrawdownPercent, 22.727272727, 1e-6);
  ASSERT_TRUE(run.annualReturnPercent.has_value());
  EXPECT_NEAR(*run.annualReturnPercent, -66.277419034, 1e-6);
  EXPECT_TRUE(run.loss);

  // A balance below the target invests what is left; nothing left, nothing invested.
  EXPECT_NEAR(PlayMonteCarloRun({-100, 50}, {400, 500, 0, 2}).finalBalance, 0, 1e-9);
}

// A test sized by its settings is resampled with that sizing, not the account's target.
TEST(MonteCarlo, RunFollowsTheSizingOfTheTestSettings) {
  struct Case {
    const char* sizing;
    MonteCarloAccount account;
    double finalBalance;
  } cases[] = {
      // 50 % of 1,000 = 500 at +10 % → 1,050; 50 % of 1,050 = 525 at −50 % → 787.50.
      {"percent of the balance", {1000, 300, 0, 10, 50, 0}, 787.5},
      // The target of 300, at most 20 % of the balance: 200 at +10 % → 1,020; 204 at −50 % → 918.
      {"at most a percent in one position", {1000, 300, 0, 10, 0, 20}, 918},
      // 50 % cut to 20 %: the same.
      {"both", {1000, 300, 0, 10, 50, 20}, 918},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PlayMonteCarloRun({10, -50}, c.account).finalBalance, c.finalBalance, 1e-9)
        << c.sizing;
  }

  TestSummaryRecord summary;
  summary.firstWeek = 1;
  summary.lastWeek = 52;
  TestSettings settings;
  settings.sizing.targetAmount = 10000;
  settings.limits.maxPercentInPosition = 20;
  MonteCarloAccount account = MonteCarloAccountOf(summary, &settings);
  EXPECT_EQ(account.targetInvestment, 10000);
  EXPECT_EQ(account.percentOfBalance, 0);
  EXPECT_EQ(account.mostPercentOfBalance, 20);
  settings = TestSettings{};
  settings.sizing.percentOfBalance = 12.5;
  account = MonteCarloAccountOf(summary, &settings);
  EXPECT_EQ(account.targetInvestment, 3000);
  EXPECT_EQ(account.percentOfBalance, 12.5);
  EXPECT_EQ(account.mostPercentOfBalance, 0);
}

TEST(MonteCarlo, SmallResamplingWithAFixedSeed) {
  // Two trades, +10 % (draw 0) and −10 % (draw 1); $1,000 and up to $1,000 a trade; 104 weeks.
  //   up, up:     1,100, then +100 of 1,000 invested → 1,200
  //   up, down:   1,100, then −100 → 1,000; drawdown 100/1,100 = 9.0909 %; 0 % a year
  //   down, up:   900, then +90 of 900 invested → 990; drawdown 10 %; 0.99^(1/2) − 1 = −0.5013 %
  //   down, down: 900, then −90 → 810; drawdown 19 %; 0.81^(1/2) − 1 = −10 % a year
  std::vector<int> draws;
  for (int run = 0; run < 4; ++run) {
    for (int step = 0; step < 2; ++step) draws.push_back(MonteCarloDraw(1, run, step, 2));
  }
  // Seed 1, run by run: down-down, up-down, down-up, down-down.
  ASSERT_EQ(draws, (std::vector<int>{1, 1, 0, 1, 1, 0, 1, 1}));
  const MonteCarloResult r = RunMonteCarlo({10, -10}, {1000, 1000, 0, 104}, 4, 1);
  // Percentile p lies at rank p/100 × 3 of the sorted runs: 0.15, 0.75, 1.5, 2.25, 2.85.
  struct Row {
    const char* figure;
    const Percentiles& got;
    Percentiles expected;
  };
  const Row rows[] = {
      // 810, 810, 990, 1,000
      {"final balance", r.finalBalance, {810, 810, 900, 992.5, 998.5}},
      // 9.0909, 10, 19, 19
      {"drawdown",
       r.maxDrawdownPercent,
       {9.0909090909 + 0.15 * 0.9090909091, 9.0909090909 + 0.75 * 0.9090909091, 14.5, 19, 19}},
      // −10, −10, −0.5013, 0
      {"annual return",
       r.annualReturnPercent,
       {-10, -10, -5.2506281447, -0.3759422170, -0.0751884434}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.figure);
    for (std::size_t i = 0; i < row.expected.size(); ++i) {
      EXPECT_NEAR(row.got[i], row.expected[i], 1e-6);
    }
  }
  EXPECT_DOUBLE_EQ(r.lossChancePercent, 75);  // 810, 810, 990 end below the 1,000 paid in

  // 40 bins of (1,000 − 810) / 40 = 4.75 from 810: 810 twice in the first, 990 in bin 37
  // (180 / 4.75 = 37.9), the highest, 1,000, in the last.
  const MonteCarloHistogram& h = r.finalBalanceHistogram;
  EXPECT_NEAR(h.low, 810, 1e-9);
  EXPECT_NEAR(h.width, 4.75, 1e-9);
  std::vector<int> counts(40, 0);
  counts[0] = 2;
  counts[37] = 1;
  counts[39] = 1;
  EXPECT_EQ(h.counts, counts);
  EXPECT_EQ(MonteCarloHistogramJson(h).dump().substr(0, 34),
            R"({"low":810.0,"width":4.75,"counts")");
}

TEST(MonteCarlo, SameSeedSameFiguresOnAnyNumberOfThreads) {
  std::vector<double> returns;
  for (int i = 0; i < 60; ++i) returns.push_back((i * 37 % 41) - 18.5);
  const MonteCarloAccount account{25000, 3000, 50, 300};
  const MonteCarloResult one = RunMonteCarlo(returns, account, 999, 42, 1);
  for (const int threads : {3, 8}) {
    SCOPED_TRACE(threads);
    const MonteCarloResult many = RunMonteCarlo(returns, account, 999, 42, threads);
    EXPECT_EQ(many.finalBalance, one.finalBalance);
    EXPECT_EQ(many.maxDrawdownPercent, one.maxDrawdownPercent);
    EXPECT_EQ(many.annualReturnPercent, one.annualReturnPercent);
    EXPECT_EQ(many.lossChancePercent, one.lossChancePercent);
    EXPECT_EQ(many.finalBalanceHistogram.counts, one.finalBalanceHistogram.counts);
  }
  EXPECT_NE(RunMonteCarlo(returns, account, 999, 43, 1).finalBalance, one.finalBalance);
}

TEST(MonteCarlo, InputsFromTheResultsAndTheJsonWithoutATrade) {
  TransactionRecord buy{.week = 3, .action = 1, .amountInvested = 2000};
  TransactionRecord sell{.week = 9, .action = 2, .netProfit = -150, .amountInvested = 2000};
  TransactionRecord empty{.week = 9, .action = 4, .netProfit = 5, .amountInvested = 0};
  EXPECT_EQ(ClosedTradeReturns({buy, sell, empty}), (std::vector<double>{-7.5}));

  TestSummaryRecord summary;
  summary.firstWeek = 2;
  summary.lastWeek = 60;
  summary.testedAccount.weeklyInvestment = 25;
  const MonteCarloAccount account = MonteCarloAccountOf(summary);
  EXPECT_EQ(account.weeks, 59);
  EXPECT_EQ(account.initialBalance, 25000);
  EXPECT_EQ(account.targetInvestment, 3000);
  EXPECT_EQ(account.weeklyInvestment, 25);

  const nlohmann::ordered_json j = MonteCarloJson(RunMonteCarlo({}, account, 10, 1));
  EXPECT_EQ(j.dump(),
            R"({"runs":10,"seed":1,"trades":0,"finalBalance":null,"maxDrawdownPercent":null,)"
            R"("annualReturnPercent":null,"lossChancePercent":null})");
}

}  // namespace
}  // namespace vt
