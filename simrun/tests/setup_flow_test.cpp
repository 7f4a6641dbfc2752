// The set-up of the interactive back-tester as a state machine: every choice of screens 1 .. 3,
// the group picking, the random list, the time frame and every back-up key, followed through the
// states the program enters and the files it leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "data/dates.h"
#include "data/market_database.h"
#include "data/record_file.h"
#include "data/results_files.h"
#include "data/settings_files.h"
#include "simrun/tests/interactive_fixture.h"
#include "systems/system_files.h"
#include "tester/backtest_setup.h"

namespace vt {
namespace {

using S = SetupStep;
using Steps = std::vector<SetupStep>;

// The keys that take a test from the account screen to its end: Enter there, then no key while
// the test polls, Enter at the end line and a key at the closing message.
constexpr const char* kRunToTheEnd = "{Enter}{Idle}{Enter}{Enter}";

TEST(SimrunSetup, BackUpKeysOfEveryScreen) {
  struct Case {
    const char* name;
    const char* keys;
    Steps steps;
  } cases[] = {
      {"Esc at the system list ends", "{Esc}", {S::kSystemList, S::kEnd}},
      {"F10 at the system list ends", "{F10}", {S::kSystemList, S::kEnd}},
      {"Esc at screen 1 ends", "{Enter}{Esc}", {S::kSystemList, S::kGroups, S::kEnd}},
      {"F10 at screen 1 ends", "{Enter}{F10}", {S::kSystemList, S::kGroups, S::kEnd}},
      {"Esc at screen 2 backs up to screen 1",
       "{Enter}1{Esc}{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kGroups, S::kEnd}},
      {"F10 at screen 2, confirmed, goes to screen 1",
       "{Enter}1{F10}Y{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kGroups, S::kEnd}},
      {"F10 at screen 2, not confirmed, stays",
       "{Enter}1{F10}N{Esc}{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kGroups, S::kEnd}},
      {"Esc at the number of stocks shows screen 2 again",
       "{Enter}12{Esc}{Esc}{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kGroups, S::kEnd}},
      {"Esc at Standard/New shows screen 2 again",
       "{Enter}123{Enter}{Esc}{Esc}{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kGroups, S::kEnd}},
      {"Esc at screen 3 backs up to screen 2",
       "{Enter}11{Esc}{Esc}{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kStocks, S::kGroups, S::kEnd}},
      {"F10 at screen 3, confirmed, goes to screen 1",
       "{Enter}11{F10}Y{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kGroups, S::kEnd}},
      {"Esc at a year prompt shows screen 3 again",
       "{Enter}113{Esc}{F10}Y{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kGroups, S::kEnd}},
      {"Esc at a month prompt shows screen 3 again",
       "{Enter}11386{Enter}{Esc}{F10}Y{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kGroups, S::kEnd}},
      {"Esc at the confirmation shows screen 3 again",
       "{Enter}113{Enter}{Enter}{Esc}{F10}Y{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kGroups, S::kEnd}},
      {"Esc at the account screen without a change backs up to screen 3",
       "{Enter}111{Esc}{F10}Y{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kAccount, S::kTimeFrame,
        S::kGroups, S::kEnd}},
      {"Esc at the account screen after a change shows it again",
       "{Enter}1115{Esc}{Esc}{F10}Y{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kAccount, S::kTimeFrame,
        S::kGroups, S::kEnd}},
      {"Esc during the data retrieval shows the account screen again",
       "{Enter}125{Enter}S{Enter}1{Enter}{Esc}{Esc}{Esc}{Esc}{Esc}",
       {S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kAccount, S::kTest, S::kAccount,
        S::kTimeFrame, S::kStocks, S::kGroups, S::kEnd}},
      {"Esc at screen 3 after one stock backs up to screen 1",
       "{Enter}4{Enter}{Enter}{Esc}{Esc}",
       {S::kSystemList, S::kGroups, S::kTimeFrame, S::kGroups, S::kEnd}},
  };
  for (const Case& c : cases) {
    InteractiveFixture fx;
    const InteractiveFixture::Run run = fx.Interactive(c.keys);
    EXPECT_TRUE(run.status.ok()) << c.name << ": " << run.status.message();
    EXPECT_EQ(run.endStatus, -1) << c.name;
    EXPECT_EQ(run.steps, c.steps) << c.name;
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

std::vector<int16_t> TestedStocks(const InteractiveFixture& fx) {
  std::vector<int16_t> stocks;
  const std::vector<uint8_t> bytes = fx.Bytes(kStockListFile);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    stocks.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
  }
  return stocks;
}

TestSummaryRecord Summary(const InteractiveFixture& fx) {
  TestResults results;
  EXPECT_TRUE(ReadTestResults(fx.Path(), results).ok());
  return results.summary.empty() ? TestSummaryRecord{} : results.summary[0];
}

TEST(SimrunSetup, GroupPickingAcceptsWithEnterAndEndsWithEsc) {
  // Groups are 101 .. 104, five stocks each (stock s in group (s − 1) % 4 + 1). Include only
  // group 101: Enter on the first group, Enter to accept; another key at the second one does
  // not add it; Esc ends the picking. All available stocks: the five of group 101.
  InteractiveFixture fx;
  const auto run = fx.Interactive("{Enter}3{Enter}{Enter}{Down}{Enter}x{Esc}1{Enter}1" +
                                  std::string(kRunToTheEnd));
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kAccount,
                              S::kTest, S::kEnd}));
  std::vector<int16_t> stocks = TestedStocks(fx);
  std::sort(stocks.begin(), stocks.end());
  EXPECT_EQ(stocks, (std::vector<int16_t>{1, 5, 9, 13, 17}));
  EXPECT_EQ(Summary(fx).universeMode, 1);

  // Excluding groups 101 and 102 leaves ten stocks.
  InteractiveFixture ex;
  ASSERT_TRUE(ex.Interactive("{Enter}2{Enter}{Enter}{Down}{Enter}{Enter}{Esc}1{Enter}1" +
                             std::string(kRunToTheEnd))
                  .status.ok());
  EXPECT_EQ(TestedStocks(ex).size(), 10u);
}

TEST(SimrunSetup, LeavingTheGroupListWithoutAGroupShowsScreen1Again) {
  InteractiveFixture fx;
  const auto run = fx.Interactive("{Enter}3{Esc}{Esc}");
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kEnd}));
}

TEST(SimrunSetup, NoStocksInTheIncludedGroupsAsksForGroupsAgain) {
  // Group 104 keeps its record but loses its stocks to group 101.
  FixtureDatabase market = InteractiveMarket();
  for (StockRecord& stock : market.stocks) {
    if (stock.industryIndex == 4) {
      stock.industryIndex = 1;
      stock.industryCode = 101;
    }
  }
  InteractiveFixture fx(market);
  // Group 104 (the fourth of the list) alone: the message, a key, and the picking again, where
  // Esc without a group goes back to screen 1.
  const auto run = fx.Interactive("{Enter}3{Down*3}{Enter}{Enter}{Esc}{Enter}{Esc}{Esc}");
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kEnd}));
  EXPECT_GE(run.console->Beeps(), 1);
  const std::string message = run.ScreenWith("No stocks contained in selected groups");
  ASSERT_NE(message, "");
  EXPECT_NE(message.find("Any key to reselect industry groups"), std::string::npos);
  EXPECT_NE(message.find("Included:  104"), std::string::npos) << message;
}

TEST(SimrunSetup, OneStockIsConfirmedAndSkipsScreen2) {
  InteractiveFixture fx;
  // The first stock of the list, another key (the list again), then the third one accepted.
  const auto run =
      fx.Interactive("{Enter}4{Enter}x{Down}{Down}{Enter}{Enter}1" + std::string(kRunToTheEnd));
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  EXPECT_EQ(run.steps,
            (Steps{S::kSystemList, S::kGroups, S::kTimeFrame, S::kAccount, S::kTest, S::kEnd}));
  EXPECT_EQ(TestedStocks(fx), (std::vector<int16_t>{3}));
  // Leaving the stock list without a stock shows screen 1 again.
  InteractiveFixture none;
  EXPECT_EQ(none.Interactive("{Enter}4{Esc}{Esc}").steps,
            (Steps{S::kSystemList, S::kGroups, S::kEnd}));
}

// The batch test of these arguments on an account too poor for any trade (and no borrowing).
void TestWithoutATrade(InteractiveFixture& fx, const std::string& arguments) {
  AccountSettings poor;
  poor.initialBalance = 100;
  ASSERT_TRUE(WriteAccount(fx.File(kAccountFile), poor).ok());
  ASSERT_EQ(fx.Batch(arguments), 0);
  ASSERT_TRUE(fx.Bytes(kTransactionFile).empty());
}

TEST(SimrunSetup, ThePreviousResultsAreClearedWhenScreen1IsLeftAfterATestThatTraded) {
  InteractiveFixture fx;
  ASSERT_EQ(fx.Batch("--system 2"), 0);
  ASSERT_FALSE(fx.Bytes(kTransactionFile).empty());
  const std::string traded = fx.Results();
  // Ending at the system list or on screen 1 leaves them.
  fx.Interactive("{Esc}");
  fx.Interactive("{Enter}{Esc}");
  EXPECT_EQ(fx.Results(), traded);
  // Screen 1 left (and back again): gone.
  fx.Interactive("{Enter}1{Esc}{Esc}");
  EXPECT_FALSE(fx.Exists(kSummaryFile));
  EXPECT_FALSE(fx.Exists(kTransactionFile));

  // A previous test without a trade keeps its results when screen 1 is left.
  InteractiveFixture quiet;
  TestWithoutATrade(quiet, "--system 2");
  const std::string untraded = quiet.Results();
  quiet.Interactive("{Enter}1{Esc}{Esc}");
  EXPECT_EQ(quiet.Results(), untraded);
}

// The results of a test without a trade stay when screen 1 is left; a stock list drawn or
// picked after that is the next test's, and replaces them as a set, so that the summary of one
// test never stands beside the tested stocks of another.
TEST(SimrunSetup, AListDrawnBesideKeptResultsReplacesThemAsASet) {
  struct Case {
    const char* name;
    const char* keys;  // a list written, then back to the end through screens 3, 2 and 1
    std::size_t listed;
  } cases[] = {
      {"a random list", "{Enter}124{Enter}S{Enter}{Esc}{Esc}{Esc}", 4},
      {"the stocks of a group", "{Enter}3{Enter}{Enter}{Esc}1{Enter}{Esc}{Esc}{Esc}", 5},
      {"one stock", "{Enter}4{Enter}{Enter}{Esc}{Esc}", 1},
  };
  for (const Case& c : cases) {
    InteractiveFixture fx;
    TestWithoutATrade(fx, "--system 2 --random 3");
    ASSERT_EQ(Summary(fx).universeMode, 1);

    fx.Interactive(c.keys);
    TestResults results;
    ASSERT_TRUE(ReadTestResults(fx.Path(), results).ok()) << c.name;
    EXPECT_TRUE(results.summary.empty()) << c.name;
    EXPECT_TRUE(results.weeks.empty()) << c.name;
    EXPECT_EQ(results.stocks.size(), c.listed) << c.name;
    EXPECT_FALSE(fx.Exists(kResultsMarker)) << c.name;
  }
}

// A test whose results were committed but not yet all put in place (the program was killed):
// leaving screen 1 judges and clears the results as the set stands once finished.
TEST(SimrunSetup, ThePreviousResultsOfAnInterruptedReplacementAreClearedToo) {
  InteractiveFixture fx;
  ASSERT_TRUE(WriteFileAtomically(fx.File("reptin2.vtd.new"), std::vector<uint8_t>(30, 1)).ok());
  ASSERT_TRUE(WriteFileAtomically(fx.File("reptin.vtd.new"), std::vector<uint8_t>(133, 1)).ok());
  const std::string marker = "+reptin2.vtd\n-reptin3.vtd\n-reptin4.vtd\n+reptin.vtd\n";
  ASSERT_TRUE(WriteFileAtomically(fx.File(kResultsMarker),
                                  std::vector<uint8_t>(marker.begin(), marker.end()))
                  .ok());
  fx.Interactive("{Enter}1{Esc}{Esc}");
  TestResults results;
  ASSERT_TRUE(ReadTestResults(fx.Path(), results).ok());
  EXPECT_TRUE(results.summary.empty());
  EXPECT_TRUE(results.transactions.empty());
}

TEST(SimrunSetup, TheStandardListIsTheSameEveryTimeANewOneIsNot) {
  // Four stocks, Standard (S) or New (N), at a given time of day; Esc at screen 3.
  auto draw = [](const char* setKey, double time) {
    InteractiveFixture fx;
    fx.Interactive(std::string("{Enter}124{Enter}") + setKey + "{Enter}{Esc}{Esc}{Esc}", false,
                   time);
    return TestedStocks(fx);
  };
  const std::vector<int16_t> standard = draw("S", 1000);
  ASSERT_EQ(standard.size(), 4u);
  EXPECT_EQ(draw("s", 2000), standard);
  EXPECT_NE(draw("N", 3000), standard);
  EXPECT_NE(draw("n", 4000), draw("N", 5000));
}

TEST(SimrunSetup, TheRandomListAsksForANumberUpToAQuarterOfTheAvailableStocksAndOne) {
  // 20 stocks: 1 .. 6. 7 is too high, an empty entry asks again, 6 is taken; F1 at the Standard
  // or New question shows its help and asks again.
  InteractiveFixture fx;
  const auto run = fx.Interactive("{Enter}127{Enter}{Enter}6{Enter}{F1}{Enter}S{Enter}{Esc}{Esc}");
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kStocks,
                              S::kGroups, S::kEnd}));
  EXPECT_NE(run.ScreenWith("( 1 to 6  - Esc to Redo):"), "");
  EXPECT_NE(run.ScreenWith("Value too high. Please try again."), "");
  EXPECT_NE(run.ScreenWith("Selecting 'Standard' will choose the same"), "");
  const std::vector<int16_t> stocks = TestedStocks(fx);
  ASSERT_EQ(stocks.size(), 6u);
  // The drawn tickers nine to a row from row 8: position i at row i \ 9 + 8, column
  // (i MOD 9) × 6 + 12.
  const std::string shown = run.ScreenWith("Selecting Stocks...");
  ASSERT_NE(shown, "");
  std::vector<std::string> rows;
  std::size_t at = 0;
  for (int r = 0; r < 25; ++r) {
    const std::size_t end = shown.find('\n', at);
    rows.push_back(shown.substr(at, end - at));
    at = end + 1;
  }
  for (int i = 1; i <= 6; ++i) {
    const std::string ticker = "S" + std::to_string(stocks[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(rows[7].substr(static_cast<std::size_t>((i % 9) * 6 + 11), ticker.size()), ticker)
        << rows[7];
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The week tested last and the date of a week, from a fixture's database.
MarketDatabase OpenDatabase(const InteractiveFixture& fx) {
  MarketDatabase db;
  EXPECT_TRUE(OpenMarketDatabase(fx.Path(), db).ok());
  return db;
}

TEST(SimrunTimeFrame, BlankYearsTakeTheEarliestAndTheLatestWeek) {
  InteractiveFixture fx;
  // System 2; specify, blank, blank, any key at the confirmation, then the test.
  const auto run = fx.Interactive("{Down}{Enter}113{Enter}{Enter}x" + std::string(kRunToTheEnd));
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  const MarketDatabase db = OpenDatabase(fx);
  EXPECT_NE(run.ScreenWith(FormatWeekDate(db, 1) + " to " + FormatWeekDate(db, 120)), "");
  EXPECT_EQ(Summary(fx).lastWeek, 120);
  EXPECT_EQ(Summary(fx).systemNumber, 2);
}

// With test settings in the folder the account screen names them in one line, and the test
// chooses among its signals as the batch run does.
TEST(SimrunTimeFrame, TheAccountScreenNamesTheTestSettingsAndTheTestIsTheBatchOne) {
  InteractiveFixture fx;
  std::ofstream(fx.File("vttest.json"))
      << R"({"sizing": {"percentOfBalance": 4}, "limits": {"maxPositions": 3},
             "choice": {"rankBy": "price", "changeWeeks": 4}})";
  const auto run = fx.Interactive("{Down}{Enter}113{Enter}{Enter}x" + std::string(kRunToTheEnd));
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  const std::string account = run.ScreenWith("Set up Account");
  EXPECT_NE(account.find("Extended test settings in force (vttest.json): sizing, limits, ranking"),
            std::string::npos)
      << account;
  const std::string interactive = fx.Results();
  ASSERT_EQ(fx.Batch("--system 2 --all --span"), 0);
  EXPECT_EQ(fx.Results(), interactive);
  // Without the file the line is not there.
  std::remove(fx.File("vttest.json").c_str());
  const auto plain = fx.Interactive("{Down}{Enter}113{Enter}{Enter}x" + std::string(kRunToTheEnd));
  EXPECT_EQ(plain.ScreenWith("Extended test settings"), "");
}

TEST(SimrunTimeFrame, AMonthWithoutAWeek) {
  InteractiveFixture fx;
  const MarketDatabase db = OpenDatabase(fx);
  ASSERT_EQ(FirstWeekOfMonth(db, 1988, 12), 0);
  // A beginning month without a week starts screen 3 again (here left with Esc).
  auto run = fx.Interactive("{Enter}1138{Enter}12{Enter}{Esc}{Esc}{Esc}");
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kStocks,
                              S::kGroups, S::kEnd}));
  EXPECT_EQ(run.ScreenWith("Enter ending date"), "");
  // An ending month without one: the last week of the database.
  run = fx.Interactive("{Down}{Enter}11386{Enter}2{Enter}88{Enter}12{Enter}x" +
                       std::string(kRunToTheEnd));
  EXPECT_NE(run.ScreenWith(FormatWeekDate(db, FirstWeekOfMonth(db, 86, 2)) + " to " +
                           FormatWeekDate(db, 120)),
            "");
  EXPECT_EQ(Summary(fx).lastWeek, 120);
}

TEST(SimrunTimeFrame, AnEndBeforeTheBeginningIsRefused) {
  InteractiveFixture fx;
  const auto run = fx.Interactive("{Enter}11387{Enter}6{Enter}86{Enter}3{Enter}x{Esc}{Esc}{Esc}");
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kStocks,
                              S::kGroups, S::kEnd}));
  EXPECT_NE(run.ScreenWith("lies before the beginning date"), "");
  EXPECT_EQ(run.ScreenWith("Hit any key to continue or Esc to Redo"), "");
}

TEST(SimrunTimeFrame, FourAndTwoDigitYearsOnADatabaseAcrossTheCentury) {
  // 120 weeks from Friday 1 January 1999: the years 1999 .. 2001.
  const FixtureDatabase market = MakeFixtureDatabase(6, 120, 2, -1, FixtureDate{1999, 1, 1});
  InteractiveFixture fx(market);
  const MarketDatabase db = OpenDatabase(fx);
  const int first = FirstWeekOfMonth(db, 2000, 1);
  const int last = FirstWeekOfMonth(db, 2000, 6) + 3;
  ASSERT_GT(first, 0);
  // 98 (1998) is too low, 2002 too high; then 2000 and, for the end, 00.
  const auto run = fx.Interactive(
      "{Down}{Enter}11398{Enter}2002{Enter}2000{Enter}1{Enter}"
      "00{Enter}6{Enter}x" +
      std::string(kRunToTheEnd));
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  EXPECT_NE(run.ScreenWith("Enter YEAR: ( 1999 to 2001  - Esc to Redo):"), "");
  EXPECT_NE(run.ScreenWith("Value too low. Please try again"), "");
  EXPECT_NE(run.ScreenWith("Value too high. Please try again."), "");
  // The end shown is the date of the week the test ends on.
  EXPECT_NE(run.ScreenWith(FormatWeekDate(db, first) + " to " + FormatWeekDate(db, last)), "");
  EXPECT_EQ(Summary(fx).lastWeek, last);
  const std::string interactive = fx.Results();
  // The batch run with the same choices, the years written either way.
  ASSERT_EQ(fx.Batch("--system 2 --all --from 00-01 --to 2000-06"), 0);
  EXPECT_EQ(fx.Results(), interactive);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(SimrunSetup, F1AndF7OnTheSetUpMenus) {
  InteractiveFixture fx;
  const auto run = fx.Interactive("{Enter}{F1}x{F7}x{Esc}");
  EXPECT_NE(run.ScreenWith("Include all industry groups tests every stock of the data base."), "");
  EXPECT_NE(run.ScreenWith("Any key to continue"), "");
  EXPECT_NE(run.ScreenWith("BENCHMARK: AVERAGES, HIGHS, CHANGE, EXIT"), "");  // 40 characters
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kEnd}));
}

// The quick tour waits for a key at: the message box over the system list, screens 1, 2, the
// drawn list, screen 3, the account; then the test, the end line (Enter) and the last message.
constexpr int kTourWaits = 6;

TEST(SimrunQuickTour, System1TwoStandardStocksTheEntireSpanAndTheStoredAccount) {
  InteractiveFixture fx;
  const auto run = fx.Interactive(std::string(kTourWaits, 'x') + "{Idle}{Enter}x", true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  EXPECT_EQ(run.endStatus, -1);
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kAccount,
                              S::kTest, S::kEnd}));
  EXPECT_NE(run.ScreenWith("You will now test the system (#1 in the list), using actual historical "
                           "stock"),
            "");
  EXPECT_NE(run.ScreenWith("QUICK TOUR"), "");
  EXPECT_NE(run.ScreenWith("These are your trading account parameters, which can be modified."),
            "");
  EXPECT_NE(run.ScreenWith("System tested successfully.  Press any key to start Reports."), "");
  EXPECT_EQ(Summary(fx).systemNumber, 1);
  EXPECT_EQ(TestedStocks(fx).size(), 2u);
  const std::string tour = fx.Results();
  // The batch run of the same test.
  InteractiveFixture batch;
  ASSERT_EQ(batch.Batch("--system 1 --random 2 --span"), 0);
  EXPECT_EQ(batch.Results(), tour);
}

// The tour cannot choose another time frame: when the database is too short for system 1's
// rules, the refusal is shown and the program ends.
TEST(SimrunQuickTour, ADatabaseTooShortForTheRulesEndsTheTourAfterTheRefusal) {
  InteractiveFixture fx(MakeFixtureDatabase(6, 20, 2));
  const auto run = fx.Interactive(
      "xxxxx"
      "x"
      "xxxxxxxxxx",
      true);
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  EXPECT_EQ(run.endStatus, -1);
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kEnd}));
  EXPECT_NE(run.ScreenWith("needs 27 weeks of history, more than the 20"), "");
  EXPECT_EQ(run.console->KeysLeft(), 10u);
}

TEST(SimrunQuickTour, F10AtEveryWaitEndsTheProgram) {
  for (int wait = 0; wait <= kTourWaits + 1; ++wait) {
    InteractiveFixture fx;
    // After the waits of the set-up: the end line (the test's polling sees no key before it),
    // then the last message.
    std::string keys(static_cast<std::size_t>(std::min(wait, kTourWaits)), 'x');
    if (wait >= kTourWaits) keys += "{Idle}";
    if (wait > kTourWaits) keys += "{Enter}";
    const auto run = fx.Interactive(keys + "{F10}", true);
    EXPECT_EQ(run.endStatus, 0) << "wait " << wait;
    EXPECT_EQ(run.Count(S::kEnd), 0) << "wait " << wait;
    EXPECT_EQ(run.Count(S::kTest), wait >= kTourWaits ? 1 : 0) << "wait " << wait;
    EXPECT_EQ(fx.Exists(kSummaryFile), wait >= kTourWaits) << "wait " << wait;
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Screen 3 keeps the restriction of screen 2 under its menu: whenever it is shown again, rows 20
// to 23 hold that restriction, not what the screen shown before it left there.
TEST(SimrunTimeFrame, Screen3ShowsTheRestrictionAgainWhateverCameBefore) {
  struct Case {
    const char* name;
    const char* keys;
    const char* leftOver;
  } cases[] = {
      {"back from the account screen", "{Enter}111{Esc}", "Enter number of item to change"},
      {"after a refused time frame", "{Enter}11386{Enter}1{Enter}86{Enter}3{Enter}x",
       "before trading would start"},
      {"Esc at a year prompt", "{Enter}113{Esc}", "Leave blank and hit ENTER"},
  };
  for (const Case& c : cases) {
    InteractiveFixture fx;
    const auto run = fx.Interactive(std::string(c.keys) + "{Esc}{Esc}{Esc}");
    std::string screen3;
    for (const std::string& screen : run.screens) {
      if (screen.find("SELECT METHOD OF CHOOSING TIME FRAME...") != std::string::npos) {
        screen3 = screen;
      }
    }
    ASSERT_NE(screen3, "") << c.name;
    const std::string rows = screen3.substr(0, screen3.find("--- colours ---"));
    EXPECT_EQ(rows.find(c.leftOver), std::string::npos) << c.name << "\n" << rows;
    EXPECT_NE(rows.find("Industry Group Restrictions:"), std::string::npos) << c.name;
    EXPECT_NE(rows.find("     None - All Groups Included"), std::string::npos) << c.name;
    EXPECT_NE(rows.find("Number of Stocks Available from Included Industry Groups: 20"),
              std::string::npos)
        << c.name;
  }
}

TEST(SimrunTimeFrame, ATimeFrameEndingBeforeTheRulesHaveTheirHistoryIsRefused) {
  // The benchmark system trades from week 28 (its 26-week high and 20-week average): a test from
  // January to March 1986 would have no week.
  InteractiveFixture fx;
  const auto run = fx.Interactive("{Enter}11386{Enter}1{Enter}86{Enter}3{Enter}x{Esc}{Esc}{Esc}");
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kStocks, S::kTimeFrame, S::kStocks,
                              S::kGroups, S::kEnd}));
  EXPECT_NE(run.ScreenWith("before trading would start at"), "");
  EXPECT_EQ(run.ScreenWith("Hit any key to continue or Esc to Redo"), "");
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(SimrunSetup, TheSystemListRetitlesDeletesReviewsAndHelps) {
  InteractiveFixture fx;
  auto run = fx.Interactive("{F1}x{F7}x{Down}{F2}Renamed by the test{Enter}{Esc}");
  EXPECT_NE(run.ScreenWith("SYSTEM TITLE                                DATE CREATED"), "");
  EXPECT_NE(run.ScreenWith("To select a system for testing, use the arrow keys or type the"), "");
  EXPECT_NE(run.ScreenWith("* denotes SUPER RULE"), "");
  Catalogue catalogue;
  ASSERT_TRUE(ScanCatalogue(fx.Path(), catalogue).ok());
  ASSERT_EQ(catalogue.systems.size(), 2u);
  EXPECT_EQ(catalogue.systems[1].system.title.Trimmed(), "Renamed by the test");
  // Del asks first: N keeps the system, Y deletes it; system 2 then becomes system 1.
  run = fx.Interactive("{Del}N{Del}Y{Enter}{Esc}");
  ASSERT_TRUE(ScanCatalogue(fx.Path(), catalogue).ok());
  ASSERT_EQ(catalogue.systems.size(), 1u);
  EXPECT_EQ(catalogue.systems[0].system.title.Trimmed(), "Renamed by the test");
  EXPECT_EQ(run.steps, (Steps{S::kSystemList, S::kGroups, S::kEnd}));
}

}  // namespace
}  // namespace vt
