// The simrun program end to end: options, results files, JSON, and bad arguments that leave the
// previous results untouched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "analysis/monte_carlo_json.h"
#include "analysis/risk_json.h"
#include "data/record_file.h"
#include "data/results_files.h"
#include "simrun/tests/simrun_process.h"
#include "tester/tests/engine_harness.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

using Result = SimrunResult;

// Runs the built program in a scratch directory and checks its exit status, its printed text and
// the bytes of the files it leaves. googletest makes a new fixture for each test, so each starts
// from a freshly written market with one stored system. Within a test the directory is kept
// between runs, so later checks read what the latest run left and the order of the calls matters.
// Simrun starts the program there, and Results joins the three results files into one string for
// comparing before and after.
class TesterSimrun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), MakeSyntheticMarket(12, 120, 5, 3)).ok());
    const StoredSystem system = MakeBenchmarkSystem();
    // The catalogue gets one system record and the rules go to a second file; with one system
    // stored, 1 is the only number --system can accept.
    ASSERT_TRUE(
        WriteAllRecords(dir.File("sys1db.vtd"), std::vector<TradingSystem>{system.system}).ok());
    ASSERT_TRUE(WriteAllRecords(dir.File("sys2db.vtd"), system.rules).ok());
  }
  Result Simrun(const std::string& args, const std::string& environment = "") {
    return RunSimrun(dir.Path(), args, environment);
  }
  // A file that cannot be opened reads as empty text, so an absent results file counts as an empty
  // part between the bars.
  std::string Results() {
    return Slurp(dir.File("reptin.vtd")) + "|" + Slurp(dir.File("reptin2.vtd")) + "|" +
           Slurp(dir.File("reptin3.vtd"));
  }
  TemporaryDirectory dir;
};

// The resampling of --monte-carlo is that of the trades the results files hold, with its seed.
TEST_F(TesterSimrun, MonteCarloResamplesTheTradesWritten) {
  const Result r = Simrun("--system 1 --json --quiet --monte-carlo 300 --monte-carlo-seed 3");
  ASSERT_EQ(r.status, 0) << r.err;
  TestResults files;
  ASSERT_TRUE(ReadTestResults(dir.Path(), files).ok());
  const nlohmann::json printed = nlohmann::json::parse(r.out)["monteCarlo"];
  ASSERT_GT(printed["trades"].get<int>(), 1);
  EXPECT_EQ(printed,
            nlohmann::json::parse(
                MonteCarloJson(MonteCarloOfTest(files.summary.at(0), files.transactions, 300, 3))
                    .dump()));
  EXPECT_FALSE(
      nlohmann::json::parse(Simrun("--system 1 --json --quiet").out).contains("monteCarlo"));
}

TEST_F(TesterSimrun, RunsATestAndWritesTheResults) {
  Result r = Simrun("--system 1 --json --quiet");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"universe\":\"ALL STOCKS\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"finalBalance\":"), std::string::npos);
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(Slurp(dir.File("reptin.vtd")).size(), 133u);
  EXPECT_EQ(Slurp(dir.File("reptin2.vtd")).size() % 30, 0u);
  EXPECT_EQ(Slurp(dir.File("vtacct.ini")).size(), 45u);  // created with the defaults
  EXPECT_TRUE(r.err.empty()) << r.err;                   // no bar when not on a terminal
  {
    // The risk statistics printed are those of the results files written, the weekly series
    // included: one row per trading week after the starting point.
    const nlohmann::json printed = nlohmann::json::parse(r.out);
    TestResults files;
    ASSERT_TRUE(ReadTestResults(dir.Path(), files).ok());
    const TestSummaryRecord& s = files.summary.at(0);
    EXPECT_EQ(files.weeks.size(), static_cast<std::size_t>(s.lastWeek - s.firstWeek + 2));
    MarketDatabase db;
    ASSERT_TRUE(OpenMarketDatabase(dir.Path(), db).ok());
    const nlohmann::json risk =
        RiskJson(ComputeRiskStatistics(s, files.transactions, files.weeks), &db);
    EXPECT_EQ(printed["risk"], risk);
    EXPECT_EQ(printed["risk"]["weeks"], s.lastWeek - s.firstWeek + 1);
    EXPECT_EQ(printed["risk"]["closedTrades"], printed["closedTrades"]);
  }
  {
    // Dates in ISO form, as in every JSON and CSV output (the calendar's Fridays from
    // 3 January 1986: week 100 is 27 November 1987).
    const nlohmann::json printed =
        nlohmann::json::parse(Simrun("--system 1 --weeks 30:100 --json --quiet").out);
    EXPECT_EQ(printed["lastDate"], "1987-11-27");
    const std::string first = printed["firstDate"];
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(first.substr(0, 5), "1986-") << first;
  }

  r = Simrun("--system 1 --tickers S3,s1 --weeks 30:100 --quiet");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("2 SELECT"), std::string::npos) << r.out;
  const std::vector<uint8_t> list = ReadBytes(dir.File("reptin3.vtd"));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[2], 1);
  TestResults results;
  ASSERT_TRUE(ReadTestResults(dir.Path(), results).ok());
  ASSERT_EQ(results.summary.size(), 1u);
  EXPECT_EQ(results.summary[0].lastWeek, 100);
  EXPECT_EQ(results.summary[0].universeMode, 1);

  // The Standard random list is the same every run.
  ASSERT_EQ(Simrun("--system 1 --random 3 --quiet").status, 0);
  const std::vector<uint8_t> first = ReadBytes(dir.File("reptin3.vtd"));
  ASSERT_EQ(Simrun("--system 1 --random 3 --except-final-year --quiet").status, 0);
  EXPECT_EQ(ReadBytes(dir.File("reptin3.vtd")), first);
  EXPECT_EQ(first.size(), 6u);

  // Another account file.
  AccountSettings a;
  a.initialBalance = 50000;
  std::vector<uint8_t> bytes(AccountSettings::kSize);
  a.Encode(bytes.data());
  WriteBytes(dir.File("other.ini"), bytes);
  r = Simrun("--system 1 --include-groups 101,103 --account other.ini --json --quiet");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"initialBalance\":50000"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"stocks\":8"), std::string::npos) << r.out;
}

// With listing spans the summary counts the delistings: every stock here stops being listed at
// week 60, so each position open then is closed there and nothing is held or traded after it.
// Without a span file the summary has no such field.
TEST_F(TesterSimrun, TheSummaryCountsTheDelistings) {
  Result plain = Simrun("--system 1 --json --quiet");
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(nlohmann::json::parse(plain.out).contains("delistings"));
  EXPECT_FALSE(FileExists(dir.File(kDelistingFile)));  // the results set as it always was

  std::vector<uint8_t> spans(12 * ListingSpanRecord::kSize);
  for (std::size_t i = 0; i < 12; ++i) {
    ListingSpanRecord{1, 60}.Encode(spans.data() + i * ListingSpanRecord::kSize);
  }
  std::ofstream(dir.File(kListingSpanFile), std::ios::binary)
      .write(reinterpret_cast<const char*>(spans.data()),
             static_cast<std::streamsize>(spans.size()));
  Result r = Simrun("--system 1 --json --quiet");
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json printed = nlohmann::json::parse(r.out);
  ASSERT_TRUE(printed.contains("delistings")) << r.out;
  TestResults files;
  ASSERT_TRUE(ReadTestResults(dir.Path(), files).ok());
  int closedAtWeek60 = 0;
  for (const TransactionRecord& t : files.transactions) {
    EXPECT_LE(t.week, 60);
    if (t.week == 60 && (t.action == kSell || t.action == kCoverShort)) ++closedAtWeek60;
  }
  const int delistings = printed["delistings"];
  EXPECT_GE(delistings, 1);
  EXPECT_LE(delistings, closedAtWeek60);
  // The results keep which transactions those were, for the reports.
  ASSERT_TRUE(files.delistings.has_value());
  ASSERT_EQ(static_cast<int>(files.delistings->size()), delistings);
  for (const int32_t record : *files.delistings) {
    const TransactionRecord& t = files.transactions.at(static_cast<std::size_t>(record - 1));
    EXPECT_EQ(t.week, 60);
    EXPECT_TRUE(t.action == kSell || t.action == kCoverShort);
  }
  EXPECT_EQ(printed["finalStockValue"], 0);
  EXPECT_EQ(files.weeks.back().openPositions, 0);
}

// A random universe and ALL STOCKS take every stock of the database, listed in a week or not: the
// drawn list and the count of tested stocks are the same with listing spans as without (here the
// first six stocks list only from week 40).
TEST_F(TesterSimrun, UniversesTakeEveryStockWithListingSpans) {
  Result drew = Simrun("--system 1 --random 4 --new --seed 7 --quiet");
  ASSERT_EQ(drew.status, 0) << drew.err;
  const std::vector<uint8_t> drawn = ReadBytes(dir.File("reptin3.vtd"));
  Result all = Simrun("--system 1 --json --quiet");
  ASSERT_EQ(all.status, 0) << all.err;

  std::vector<uint8_t> spans(12 * ListingSpanRecord::kSize);
  for (std::size_t i = 0; i < 12; ++i) {
    ListingSpanRecord{static_cast<int16_t>(i < 6 ? 40 : 1), 60}.Encode(
        spans.data() + i * ListingSpanRecord::kSize);
  }
  std::ofstream(dir.File(kListingSpanFile), std::ios::binary)
      .write(reinterpret_cast<const char*>(spans.data()),
             static_cast<std::streamsize>(spans.size()));
  drew = Simrun("--system 1 --random 4 --new --seed 7 --quiet");
  ASSERT_EQ(drew.status, 0) << drew.err;
  EXPECT_EQ(ReadBytes(dir.File("reptin3.vtd")), drawn);
  Result spanned = Simrun("--system 1 --json --quiet");
  ASSERT_EQ(spanned.status, 0) << spanned.err;
  EXPECT_EQ(nlohmann::json::parse(spanned.out)["stocks"], nlohmann::json::parse(all.out)["stocks"]);
}

TEST_F(TesterSimrun, BadArgumentsLeaveThePreviousResultsUntouched) {
  ASSERT_EQ(Simrun("--system 1 --quiet").status, 0);
  const std::string before = Results();
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--system 9", "--system needs a system number from 1 to 1, not 9"},
      {"--system 1 --tickers S1,NOPE", "unknown ticker NOPE"},
      {"--system 1 --tickers S1,S1", "given twice"},
      {"--system 1 --include-groups 999", "unknown industry group 999"},
      {"--system 1 --weeks 0:5", "--weeks"},
      {"--system 1 --weeks 10:500", "weeks 1 to 120"},
      {"--system 1 --from 70-01 --to 88-01", "--from 70-01"},
      {"--system 1 --from 86-05 --to 99-01", "--to 99-01"},
      {"--system 1 --from 86-06 --to 86-02", "before"},
      {"--system 1 --from 8601", "YY-MM"},
      {"--system 1 --random 0", "--random 0"},
      {"--system 1 --random 9", "choose 1 to 4"},
      {"--system 1 --all --tickers S1", "--tickers"},
      {"--system 1 --tickers S1 --random 1", "--random"},
      {"--system 1 --all --random 1", "--random"},
      {"--system 1 --include-groups 101 --exclude-groups 102", "--exclude-groups"},
      {"--system 1 --include-groups 101 --random 3", "choose 1 to 2 of the 4 stocks available"},
      {"--system 1 --random 2 --seed 5", "--seed"},
      {"--system 1 --monte-carlo 100", "--monte-carlo requires --json"},
      {"--system 1 --json --monte-carlo 0", "--monte-carlo"},
      {"--system 1 --json --monte-carlo 100 --monte-carlo-seed -3", "--monte-carlo-seed"},
      {"--system 1 --json --monte-carlo 100 --monte-carlo-seed 18446744073709551616",
       "a seed is a whole number from 0 to 18446744073709551615"},
      {"--system 1 --json --monte-carlo-seed 3", "--monte-carlo-seed requires --monte-carlo"},
      {"--system 1 --span --weeks 1:5", "choose one of"},
      {"--system 1 --new", "--new"},
      {"--system 1 --account missing.ini", "missing.ini"},
      {"--random 2", "--system"},
      {"--system x", "--system"},
  };
  for (const auto& c : cases) {
    const Result r = Simrun(c.args);
    EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    EXPECT_EQ(Results(), before) << c.args;
  }
}

TEST_F(TesterSimrun, TestSettingsAddTheirCostsAndBadOnesAreRefused) {
  const std::string args = "--system 1 --json --quiet";
  Result plain = Simrun(args);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string plainResults = Results();
  EXPECT_EQ(plain.out.find("\"costs\""), std::string::npos);
  EXPECT_FALSE(FileExists(dir.File("repttest.json")));

  // An empty settings file in the folder changes nothing, byte for byte.
  for (const char* empty : {"", "{}\n"}) {
    std::ofstream(dir.File("vttest.json")) << empty;
    const Result r = Simrun(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(Results(), plainResults);
  }

  // Costs from the folder's file, and the same from --settings.
  const char* costs =
      R"({"costs": {"commissionPerShare": 0.01, "commissionMinimum": 12, "slippagePercent": 0.5}})";
  std::ofstream(dir.File("vttest.json")) << costs;
  const Result folder = Simrun(args);
  ASSERT_EQ(folder.status, 0) << folder.err;
  const std::string folderResults = Results();
  EXPECT_NE(folderResults, plainResults);
  const nlohmann::json j = nlohmann::json::parse(folder.out);
  ASSERT_TRUE(j.contains("costs")) << folder.out;
  TestResults files;
  ASSERT_TRUE(ReadTestResults(dir.Path(), files).ok());
  ASSERT_FALSE(files.transactions.empty());
  float commissions = 0;
  for (const TransactionRecord& t : files.transactions) {
    EXPECT_GE(t.commission, 12.0f);
    commissions = commissions + t.commission;
  }
  EXPECT_FLOAT_EQ(j["costs"]["commissions"].get<float>(), commissions);
  EXPECT_GT(j["costs"]["slippage"].get<float>(), 0.0f);
  EXPECT_EQ(j["costs"]["borrowFees"], 0);
  // The results set keeps the settings the test ran with.
  ASSERT_TRUE(files.testSettings.has_value());
  TestSettings given;
  ASSERT_TRUE(ParseTestSettings(costs, "given", given).ok());
  EXPECT_EQ(*files.testSettings, given);
  EXPECT_LT(j["finalBalance"].get<float>(), nlohmann::json::parse(plain.out)["finalBalance"]);
  std::rename(dir.File("vttest.json").c_str(), dir.File("mine.json").c_str());
  const Result named = Simrun(args + " --settings mine.json");
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out, folder.out);
  EXPECT_EQ(Results(), folderResults);
  const Result text = Simrun("--system 1 --quiet --settings mine.json");
  EXPECT_NE(text.out.find("Commissions"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Borrowing fees"), std::string::npos) << text.out;

  // Refused before anything is written, the field named.
  std::ofstream(dir.File("vttest.json")) << R"({"costs": {"commisionFixed": 5}})";
  Result r = Simrun(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "simrun: vttest.json: costs.commisionFixed: unknown field\n");
  EXPECT_EQ(Results(), folderResults);
  r = Simrun(args + " --settings none.json");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "simrun: --settings none.json: file not found\n");
  EXPECT_EQ(Results(), folderResults);
  // A later test on the account alone leaves no settings in its set.
  std::remove(dir.File("vttest.json").c_str());
  ASSERT_EQ(Simrun(args).status, 0);
  EXPECT_FALSE(FileExists(dir.File("repttest.json")));
  EXPECT_EQ(Results(), plainResults);
}

TEST_F(TesterSimrun, InteractiveModeAndHelp) {
  // Without options the interactive program starts (here on a scripted console): Esc at the
  // system list ends it; in the quick tour F10 at its first wait.
  Result r = Simrun("", "VANTREL_KEYS='{Esc}'");
  EXPECT_EQ(r.status, 0) << r.err;
  r = Simrun("D", "VANTREL_KEYS='{F10}'");
  EXPECT_EQ(r.status, 0) << r.err;
  r = Simrun("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* option :
       {"--system", "--all", "--random", "--new", "--seed", "--tickers", "--include-groups",
        "--exclude-groups", "--span", "--except-final-year", "--from", "--to", "--weeks",
        "--account", "--settings", "--json", "--quiet"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
  // Every results file a test writes is named.
  for (const char* file : {"reptin.vtd", "reptin2.vtd", "reptin3.vtd", "reptin4.vtd"}) {
    EXPECT_NE(r.out.find(file), std::string::npos) << file;
  }
}

}  // namespace
}  // namespace vt
