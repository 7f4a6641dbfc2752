// The risk statistics against small series and trade lists whose figures were worked out by hand
// (the working is in the comments), including weekly cash added that a simple return would
// count as gains.
#include "analysis/risk_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "analysis/numbers.h"
#include "analysis/risk_json.h"
#include "analysis/week_dates.h"
#include "data/market_database.h"
#include "data/tests/fixture_database.h"

namespace vt {
namespace {

WeeklyAccountRecord Row(int week, float balance, float sp500, float added, int open = 0) {
  WeeklyAccountRecord r;
  r.week = static_cast<int16_t>(week);
  r.totalBalance = balance;
  r.sp500Equivalent = sp500;
  r.cash = balance;
  r.cashAdded = added;
  r.openPositions = static_cast<int16_t>(open);
  return r;
}

TestSummaryRecord Summary(int firstWeek, int lastWeek, float cashRate) {
  TestSummaryRecord s;
  s.firstWeek = static_cast<int16_t>(firstWeek);
  s.lastWeek = static_cast<int16_t>(lastWeek);
  s.testedAccount.cashRate = cashRate;
  return s;
}

// Trading weeks 10 .. 14 from $1,000, no cash added, 5.2 % a year on cash (0.1 % a week).
//   Balance 1000 → 1100 (+10 %) → 990 (−10 %) → 1089 (+10 %) → 1045.44 (−4 %) → 1202.256 (+15 %).
//   Total return 1.1 × 0.9 × 1.1 × 0.96 × 1.15 − 1 = 20.2256 %; over 5 weeks annualised
//   1.202256^(52/5) − 1 = 579.154 %.
//   Drawdown: the peak of week 10 (1100) falls to 990 in week 11: 10 %, $110; week 13 is 4.96 %
//   below it; week 14 (1202.256) is back above it: recovered in week 14, 4 weeks after the peak.
//   Weekly returns .10 −.10 .10 −.04 .15: mean .042; deviations .058 −.142 .058 −.082 .108,
//   squares sum .04528, / 4 = .01132, deviation .1063955; volatility × √52 = 76.7229 %.
//   Excess over .001: mean .041; Sharpe .041 / .1063955 × √52 = 2.77883.
//   Below the risk-free rate: −.101 and −.041, squares .010201 + .001681 = .011882, / 5 weeks
//   = .0023764, downside deviation .0487483; Sortino .041 / .0487483 × √52 = 6.06493.
//   Calmar 579.154 / 10 = 57.9154.
//   Positions open in weeks 10, 12, 13: exposure 3 of 5 weeks = 60 %.
//   S&P 500 equivalent 1000 → 1010 → 1030 → 1000 → 1050 → 1100: total 10 %, annualised
//   1.1^(52/5) − 1 = 169.4536 %; drawdown from 1030 (week 11) to 1000 (week 12): 2.91262 %, $30,
//   recovered in week 13 (1050), 2 weeks.
std::vector<WeeklyAccountRecord> SwingingSeries() {
  return {Row(9, 1000, 1000, 1000),  Row(10, 1100, 1010, 0, 1),     Row(11, 990, 1030, 0),
          Row(12, 1089, 1000, 0, 2), Row(13, 1045.44f, 1050, 0, 1), Row(14, 1202.256f, 1100, 0)};
}

TEST(AnalysisRisk, SwingingAccountWithoutDeposits) {
  const RiskStatistics r = ComputeRiskStatistics(Summary(10, 14, 0.052f), {}, SwingingSeries());
  ASSERT_TRUE(r.hasSeries);
  EXPECT_EQ(r.weeks, 5);
  EXPECT_NEAR(r.years, 5.0 / 52, 1e-12);
  EXPECT_NEAR(r.riskFreeRatePercent, 5.2, 1e-5);
  EXPECT_NEAR(r.account.totalReturnPercent, 20.2256, 1e-4);
  EXPECT_NEAR(*r.account.annualReturnPercent, 579.154, 2e-3);
  const Drawdown& d = r.account.maxDrawdown;
  EXPECT_NEAR(d.percent, 10, 1e-4);
  EXPECT_NEAR(d.dollars, 110, 1e-3);
  EXPECT_EQ(d.startWeek, 10);
  EXPECT_EQ(d.troughWeek, 11);
  EXPECT_EQ(d.recoveryWeek, 14);
  EXPECT_EQ(d.weeks, 4);
  EXPECT_NEAR(*r.volatilityPercent, 76.7229, 1e-3);
  EXPECT_NEAR(*r.sharpe, 2.77883, 1e-4);
  EXPECT_NEAR(*r.sortino, 6.06493, 1e-4);
  EXPECT_NEAR(*r.calmar, 57.9154, 1e-3);
  EXPECT_NEAR(*r.exposurePercent, 60, 1e-9);
  EXPECT_NEAR(r.sp500.totalReturnPercent, 10, 1e-4);
  EXPECT_NEAR(*r.sp500.annualReturnPercent, 169.4536, 1e-3);
  EXPECT_NEAR(r.sp500.maxDrawdown.percent, 2.91262, 1e-4);
  EXPECT_NEAR(r.sp500.maxDrawdown.dollars, 30, 1e-4);
  EXPECT_EQ(r.sp500.maxDrawdown.startWeek, 11);
  EXPECT_EQ(r.sp500.maxDrawdown.troughWeek, 12);
  EXPECT_EQ(r.sp500.maxDrawdown.recoveryWeek, 13);
  EXPECT_EQ(r.sp500.maxDrawdown.weeks, 2);
  // The drawdown below the chart, week by week.
  const std::vector<double> expected = {0, 0, 10, 1, 4.96, 0};
  ASSERT_EQ(r.account.drawdownPercent.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(r.account.drawdownPercent[i], expected[i], 1e-4) << i;
  }
}

// $1,000 at the start and $100 added at every week's close, no interest.
//   Week 1: the holdings lose 5 % (1000 → 950), then 100 is paid in: balance 1050.
//   Week 2: they gain 10 % (1050 → 1155), + 100: 1255. Week 3: unchanged, + 100: 1355.
//   Time-weighted: 0.95 × 1.10 × 1.00 − 1 = 4.5 %. The balance against the starting one would
//   say 35.5 %, and (balance − cash put in) / cash put in (1355 − 1300) / 1300 = 4.23 %.
//   The balance never falls (1000, 1050, 1255, 1355), yet week 1 lost 5 % of the money held:
//   the drawdown is 5 % from the start (week 0) to week 1, $50 (1000 + 100 − 1050), recovered in
//   week 2 (index 1.045 ≥ 1), 2 weeks. Annualised over 3 weeks: 1.045^(52/3) − 1; ln 1.045 =
//   .0440169, × 17.3333 = .762959, e^.762959 = 2.144613: 114.4613 %; Calmar 114.4613 / 5.
//   The S&P 500 equivalent gets the same deposits: week 1 no gain, + 100: 1100; week 2 + 10 %
//   (1210), + 100: 1310; week 3 no gain, + 100: 1410. Returns 0, 10 %, 0: total 10 %, no fall.
TEST(AnalysisRisk, WeeklyCashAddedIsADepositNotAGain) {
  const std::vector<WeeklyAccountRecord> weeks = {Row(0, 1000, 1000, 1000), Row(1, 1050, 1100, 100),
                                                  Row(2, 1255, 1310, 100), Row(3, 1355, 1410, 100)};
  const RiskStatistics r = ComputeRiskStatistics(Summary(1, 3, 0), {}, weeks);
  EXPECT_NEAR(r.account.totalReturnPercent, 4.5, 1e-4);
  ASSERT_EQ(r.account.returns.size(), 3u);
  EXPECT_NEAR(r.account.returns[0], -0.05, 1e-7);
  EXPECT_NEAR(r.account.returns[1], 0.10, 1e-7);
  EXPECT_NEAR(r.account.returns[2], 0, 1e-7);
  const Drawdown& d = r.account.maxDrawdown;
  EXPECT_NEAR(d.percent, 5, 1e-4);
  EXPECT_NEAR(d.dollars, 50, 1e-4);
  EXPECT_EQ(d.startWeek, 0);
  EXPECT_EQ(d.troughWeek, 1);
  EXPECT_EQ(d.recoveryWeek, 2);
  EXPECT_EQ(d.weeks, 2);
  EXPECT_NEAR(r.sp500.totalReturnPercent, 10, 1e-4);
  EXPECT_DOUBLE_EQ(r.sp500.maxDrawdown.percent, 0);
  EXPECT_NEAR(*r.account.annualReturnPercent, 114.4613, 1e-3);
  EXPECT_NEAR(*r.calmar, 114.4613 / 5, 1e-3);
  EXPECT_EQ(*r.exposurePercent, 0);
}

TransactionRecord Trade(int week, int action, float netProfit, int openWeek) {
  TransactionRecord t;
  t.week = static_cast<int16_t>(week);
  t.action = static_cast<int16_t>(action);
  t.netProfit = netProfit;
  t.openWeek = static_cast<int16_t>(openWeek);
  return t;
}

// Closed trades in file order: +200 (held 3 weeks), −50 (1), −30 (4), 0 (1, a loss), +100 (4),
// +50 (2); the opening records between them repeat the last closing profit and are not trades.
//   Wins 200 + 100 + 50 = 350 (3), losses −50 − 30 + 0 = −80 (3): profit factor 350 / 80 = 4.375,
//   expectancy 270 / 6 = 45, win rate 50 %, average win 116.667, average loss −26.667, largest
//   200 and −50. Streaks W L L L W W: 2 winning, 3 losing. Weeks held 15 / 6 = 2.5.
TEST(AnalysisRisk, TradeFiguresOfTheClosedTrades) {
  const std::vector<TransactionRecord> transactions = {
      Trade(2, 1, 0, 0),    Trade(5, 2, 200, 2),  Trade(5, 3, 200, 2),  Trade(6, 4, -50, 5),
      Trade(6, 1, -50, 5),  Trade(10, 2, -30, 6), Trade(10, 1, -30, 6), Trade(11, 2, 0, 10),
      Trade(12, 2, 100, 8), Trade(14, 4, 50, 12), Trade(14, 1, 50, 12)};
  const TradeStatistics t = AnalyseTrades(transactions);
  EXPECT_EQ(t.closedTrades, 6);
  EXPECT_EQ(t.winningTrades, 3);
  EXPECT_EQ(t.losingTrades, 3);
  EXPECT_DOUBLE_EQ(*t.profitFactor, 4.375);
  EXPECT_DOUBLE_EQ(*t.expectancy, 45);
  EXPECT_DOUBLE_EQ(*t.winRatePercent, 50);
  EXPECT_NEAR(*t.averageWin, 116.6667, 1e-4);
  EXPECT_NEAR(*t.averageLoss, -26.6667, 1e-4);
  EXPECT_DOUBLE_EQ(*t.largestWin, 200);
  EXPECT_DOUBLE_EQ(*t.largestLoss, -50);
  EXPECT_EQ(t.longestWinningStreak, 2);
  EXPECT_EQ(t.longestLosingStreak, 3);
  EXPECT_DOUBLE_EQ(*t.averageWeeksHeld, 2.5);

  // Only winners: no profit factor, no loss figures; no trade at all: nothing to average.
  const TradeStatistics winners = AnalyseTrades({Trade(5, 2, 200, 2)});
  EXPECT_FALSE(winners.profitFactor.has_value());
  EXPECT_FALSE(winners.averageLoss.has_value());
  EXPECT_FALSE(winners.largestLoss.has_value());
  const TradeStatistics none = AnalyseTrades({Trade(2, 1, 0, 0)});
  EXPECT_EQ(none.closedTrades, 0);
  EXPECT_FALSE(none.winRatePercent.has_value());
  EXPECT_FALSE(none.expectancy.has_value());
  EXPECT_FALSE(none.averageWeeksHeld.has_value());
}

TEST(AnalysisRisk, ShortAndDamagedSeries) {
  // Stopped in the first trading week: the starting point alone, no week measured.
  const RiskStatistics start =
      ComputeRiskStatistics(Summary(10, 9, 0), {}, {Row(9, 1000, 1000, 1000)});
  EXPECT_TRUE(start.hasSeries);
  EXPECT_EQ(start.weeks, 0);
  EXPECT_EQ(start.account.totalReturnPercent, 0);
  EXPECT_FALSE(start.account.annualReturnPercent.has_value());
  EXPECT_FALSE(start.volatilityPercent.has_value());
  EXPECT_FALSE(start.exposurePercent.has_value());

  // Wiped out: 1000 → 500 (−50 %) → −200 (more than everything lost: −100 %); then 300 is paid in
  // (100), but a week that starts below 0 has no return. Total −100 %, annualised −100 %; the
  // fall from week 0 is 100 %, $1,200 (1000 − (−200)), never recovered: 3 weeks to the end.
  const RiskStatistics wiped =
      ComputeRiskStatistics(Summary(1, 3, 0), {},
                            {Row(0, 1000, 1000, 1000), Row(1, 500, 1000, 0), Row(2, -200, 1000, 0),
                             Row(3, 100, 1300, 300)});
  EXPECT_EQ(wiped.account.returns.size(), 2u);
  EXPECT_DOUBLE_EQ(wiped.account.totalReturnPercent, -100);
  EXPECT_DOUBLE_EQ(*wiped.account.annualReturnPercent, -100);
  EXPECT_DOUBLE_EQ(wiped.account.maxDrawdown.percent, 100);
  EXPECT_DOUBLE_EQ(wiped.account.maxDrawdown.dollars, 1200);
  EXPECT_EQ(wiped.account.maxDrawdown.troughWeek, 2);
  EXPECT_FALSE(wiped.account.maxDrawdown.recoveryWeek.has_value());
  EXPECT_EQ(wiped.account.maxDrawdown.weeks, 3);

  // A series of other weeks than the summary's is refused with both spans.
  EXPECT_TRUE(CheckWeeklySeries(Summary(10, 14, 0), SwingingSeries()).ok());
  EXPECT_TRUE(CheckWeeklySeries(Summary(10, 14, 0), {}).ok());
  const Status other = CheckWeeklySeries(Summary(10, 15, 0), SwingingSeries());
  EXPECT_EQ(other.message(),
            "reptin4.vtd does not belong to the results in reptin.vtd: it holds weeks 9 to 14, "
            "the test ran from week 10 to 15");
  std::vector<WeeklyAccountRecord> gap = SwingingSeries();
  gap.erase(gap.begin() + 2);
  EXPECT_FALSE(CheckWeeklySeries(Summary(10, 14, 0), gap).ok());
}

// A ruined account: $1,000 at the start and $100 paid in every week.
//   Week 1: 1200 − 100 = 1100 on 1000, +10 %; index 1.1 (the peak).
//   Week 2: 600 − 100 = 500 on 1200, −58.333 %; index 0.458333.
//   Week 3: −400 − 100 on 600: more than everything lost, growth 0, index 0: ruined in week 3.
//   Weeks 4 to 6 say nothing about returns: 50, then 5100 (from 50, +9,900 % as measured before),
//   then −2000.
//   Returns .1, −.583333, −1: mean −.494444, sample deviation .555361; volatility × √52 =
//   400.477 %; Sharpe (no risk-free rate) −.494444 / .555361 × √52 = −6.42013; downside deviation
//   √((.583333² + 1²) / 3) = .668401, Sortino −5.33436. Total and annual return −100 %, drawdown
//   100 % from week 1, Calmar −1.
//   In dollars the fall goes on below zero: from 1200 in week 1, with the deposits since, the
//   deepest loss is in week 6: 1200 + 5 × 100 − (−2000) = $3,700 (week 3 alone: $1,800).
//   The S&P 500 equivalent gains 1 % in each of weeks 1 to 3 (1110, 1221.1, 1333.311, deposits
//   taken out): measured over the same weeks, 1.01³ − 1 = 3.0301 %, annualised over 3 weeks
//   1.030301^(52/3) − 1 = 67.7689 %. Its own fall below zero in week 5 (it mirrors the
//   account's borrowing) comes after the account's ruin and is not measured.
TEST(AnalysisRisk, ReturnFiguresStopAtTheRuin) {
  const std::vector<WeeklyAccountRecord> weeks = {
      Row(0, 1000, 1000, 1000),     Row(1, 1200, 1110, 100), Row(2, 600, 1221.1f, 100),
      Row(3, -400, 1333.311f, 100), Row(4, 50, 1000, 100),   Row(5, 5100, -50, 100),
      Row(6, -2000, 5000, 100)};
  const RiskStatistics r = ComputeRiskStatistics(Summary(1, 6, 0), {}, weeks);
  EXPECT_EQ(r.weeks, 6);
  EXPECT_EQ(r.account.ruinedWeek, 3);
  EXPECT_EQ(r.account.measuredWeeks, 3);
  EXPECT_EQ(r.account.returns.size(), 3u);
  EXPECT_DOUBLE_EQ(r.account.totalReturnPercent, -100);
  EXPECT_DOUBLE_EQ(*r.account.annualReturnPercent, -100);
  EXPECT_NEAR(*r.volatilityPercent, 400.477, 1e-3);
  EXPECT_NEAR(*r.sharpe, -6.42013, 1e-4);
  EXPECT_NEAR(*r.sortino, -5.33436, 1e-4);
  EXPECT_NEAR(*r.calmar, -1, 1e-12);
  const Drawdown& d = r.account.maxDrawdown;
  EXPECT_DOUBLE_EQ(d.percent, 100);
  EXPECT_EQ(d.startWeek, 1);
  EXPECT_EQ(d.troughWeek, 6);
  EXPECT_NEAR(d.dollars, 3700, 1e-9);
  EXPECT_FALSE(d.recoveryWeek.has_value());
  EXPECT_EQ(d.weeks, 5);

  EXPECT_FALSE(r.sp500.ruinedWeek.has_value());
  EXPECT_EQ(r.sp500.measuredWeeks, 3);
  EXPECT_NEAR(r.sp500.totalReturnPercent, 3.0301, 1e-4);
  EXPECT_NEAR(*r.sp500.annualReturnPercent, 67.7689, 1e-3);
  EXPECT_EQ(r.sp500.maxDrawdown.percent, 0);

  const auto json = RiskJson(r);
  EXPECT_EQ(json["ruinedWeek"], 3);
  EXPECT_TRUE(json["sp500RuinedWeek"].is_null());
  EXPECT_EQ(json["maxDrawdownDollars"], 3700);

  // A balance that keeps more than a thousandth of its peak is not ruined; one at it is.
  for (const auto& [last, ruined] : {std::pair{1.01f, false}, std::pair{1.0f, true}}) {
    const RiskStatistics near = ComputeRiskStatistics(
        Summary(1, 2, 0), {},
        {Row(0, 1000, 1000, 1000), Row(1, 1000, 1000, 0), Row(2, last, 1000, 0)});
    EXPECT_EQ(near.account.ruinedWeek.has_value(), ruined) << last;
  }
}

// Weekly returns that do not vary: the ratios have no deviation to divide by. The balances are
// singles, so a return computed from two of them carries rounding noise of about 1e-7; that noise
// must not pass for volatility.
//   1 % every week from $1,000 (1000, 1010, 1020.1, ...), stored as singles: volatility 0, no
//   Sharpe ratio (before, the noise gave a Sharpe ratio near two million), no Sortino ratio.
//   A cash account earning its rate (6 % a year, 1 + 0.06 / 52 a week as the engine compounds
//   it in singles) for 52 weeks: volatility 0, no Sharpe and no Sortino ratio (its returns are
//   the risk-free rate; the noise gave −3.7 and −3.6).
TEST(AnalysisRisk, ReturnsThatDoNotVaryHaveNoRatios) {
  std::vector<WeeklyAccountRecord> steady = {Row(9, 1000, 1000, 1000)};
  std::vector<WeeklyAccountRecord> cash = {Row(9, 10, 1000, 10)};
  float balance = 1000;
  float savings = 10;
  const float earnFactor = 1.0f + 0.06f / 52.0f;
  for (int week = 10; week < 62; ++week) {
    balance *= 1.01f;
    savings *= earnFactor;
    steady.push_back(Row(week, balance, 1000, 0));
    cash.push_back(Row(week, savings, 1000, 0));
  }
  for (const auto& [series, rate] : {std::pair{steady, 0.052f}, std::pair{cash, 0.06f}}) {
    const RiskStatistics r = ComputeRiskStatistics(Summary(10, 61, rate), {}, series);
    ASSERT_TRUE(r.volatilityPercent.has_value());
    EXPECT_EQ(*r.volatilityPercent, 0);
    EXPECT_FALSE(r.sharpe.has_value()) << *r.sharpe;
    EXPECT_FALSE(r.sortino.has_value()) << *r.sortino;
  }
  // A real but small spread still has its ratios: 1 % and 1.01 % in turn.
  std::vector<WeeklyAccountRecord> small = {Row(9, 1000, 1000, 1000)};
  double b = 1000;
  for (int week = 10; week < 62; ++week) {
    b *= week % 2 == 0 ? 1.01 : 1.0101;
    small.push_back(Row(week, static_cast<float>(b), 1000, 0));
  }
  const RiskStatistics r = ComputeRiskStatistics(Summary(10, 61, 0.052f), {}, small);
  EXPECT_NEAR(*r.volatilityPercent, 0.0363, 1e-3);
  EXPECT_TRUE(r.sharpe.has_value());
}

// The JSON object: every key is documented, figures that do not exist are null, and weeks come
// with their ISO dates (the fixture calendar's Fridays from 3 January 1986).
TEST(AnalysisRisk, JsonKeysAreDocumentedAndMissingFiguresAreNull) {
  TemporaryDirectory dir;
  ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), MakeFixtureDatabase(1, 20, 1)).ok());
  MarketDatabase db;
  ASSERT_TRUE(OpenMarketDatabase(dir.Path(), db).ok());
  EXPECT_EQ(IsoWeekDate(db, 1), "1986-01-03");
  EXPECT_EQ(IsoWeekDate(db, 0), "1985-12-27");
  EXPECT_EQ(IsoWeekDate(db, 10), "1986-03-07");
  EXPECT_EQ(IsoWeekDate(db, 21), "");

  const auto json =
      RiskJson(ComputeRiskStatistics(Summary(10, 14, 0.052f), {}, SwingingSeries()), &db);
  EXPECT_EQ(json["maxDrawdownStartWeek"], 10);
  EXPECT_EQ(json["maxDrawdownStartDate"], "1986-03-07");
  EXPECT_EQ(json["maxDrawdownRecoveryDate"], "1986-04-04");
  EXPECT_EQ(json["sp500MaxDrawdownTroughWeek"], 12);
  EXPECT_NEAR(json["sharpe"].get<double>(), 2.77883, 1e-4);
  EXPECT_TRUE(json["profitFactor"].is_null());  // no trade

  std::ifstream doc(RISK_DOC_PATH);
  ASSERT_TRUE(doc) << RISK_DOC_PATH;
  std::stringstream text;
  text << doc.rdbuf();
  for (const auto& [key, value] : json.items()) {
    EXPECT_NE(text.str().find("`" + key + "`"), std::string::npos) << key << " is not in the doc";
  }

  // Without a series every figure of the series is null; the trade figures stay.
  const auto bare = RiskJson(ComputeRiskStatistics(Summary(10, 14, 0), {Trade(5, 2, 200, 2)}, {}));
  EXPECT_EQ(bare["weeks"], 0);
  for (const char* key : {"totalReturnPercent", "maxDrawdownPercent", "maxDrawdownStartWeek",
                          "sharpe", "exposurePercent", "sp500TotalReturnPercent"}) {
    EXPECT_TRUE(bare[key].is_null()) << key;
  }
  EXPECT_EQ(bare["closedTrades"], 1);
  EXPECT_EQ(bare.count("maxDrawdownStartDate"), 0u);  // dates only with a database
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Money is rounded to the cent as the report screens round it: half away from zero, the value
// first cleaned to 15 significant digits (2.675 is held a hair below 2.675 and still rounds up).
TEST(AnalysisNumbers, CentsAsTheScreensRoundThem) {
  const std::pair<double, double> cases[] = {
      {2.675, 2.68},
      {-2.675, -2.68},
      {0.125, 0.13},
      {1.005, 1.01},
      {572107.1875, 572107.19},
      {563309.125, 563309.13},
      {10188.6572265625, 10188.66},
      {-0.004, 0},
      {1e300, 1e300},
  };
  for (const auto& [x, cents] : cases) EXPECT_EQ(Cents(x), cents) << x;
  EXPECT_EQ(Fine(0.00005), 0.0001);
  EXPECT_TRUE(std::isnan(Cents(std::nan(""))));
}

}  // namespace
}  // namespace vt
