// The batch simrun refusing what it cannot test: time frames that end before the rules' warm-up
// or are reversed, system numbers and tickers that name nothing, systems needing more history
// than the database holds, and damaged database or account files. Each refusal is one line with
// exit status 2 and leaves the previous results as they were. Rules that cannot be evaluated are
// named once, and non-finite inputs never reach the summary as "nan" or invalid JSON.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "data/bytes.h"
#include "data/market_database.h"
#include "data/record_file.h"
#include "data/results_files.h"
#include "data/settings_files.h"
#include "simrun/tests/simrun_process.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// 12 stocks in 3 groups over 120 weeks from 3 January 1986, and the ten-rule benchmark system,
// whose warm-up is 28 weeks (BUY rule 3, a new high of 26 weeks).
class SimrunRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    market = MakeSyntheticMarket(12, 120, 5, 3);
    system = MakeBenchmarkSystem();
    WriteFiles();
  }
  void WriteFiles() {
    ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), market).ok());
    ASSERT_TRUE(
        WriteAllRecords(dir.File("sys1db.vtd"), std::vector<TradingSystem>{system.system}).ok());
    ASSERT_TRUE(WriteAllRecords(dir.File("sys2db.vtd"), system.rules).ok());
  }
  using Result = SimrunResult;
  Result Simrun(const std::string& args) { return RunSimrun(dir.Path(), args); }
  std::string Results() {
    std::string all;
    for (const char* f : {kSummaryFile, kTransactionFile, kStockListFile, kWeeklySeriesFile}) {
      all += Slurp(dir.File(f)) + "|";
    }
    return all;
  }
  void WriteAccountFile(const std::string& name, const AccountSettings& a) {
    ASSERT_TRUE(WriteAccount(dir.File(name), a).ok());
  }
  // An account file whose single at a byte offset is replaced.
  void WriteDamagedAccount(const std::string& name, std::size_t offset, float value) {
    std::vector<uint8_t> bytes(AccountSettings::kSize);
    AccountSettings{}.Encode(bytes.data());
    PutSingle(bytes.data() + offset, value);
    WriteBytes(dir.File(name), bytes);
  }
  void CutFile(const char* name, std::size_t records, std::size_t recordSize) {
    std::vector<uint8_t> bytes = ReadBytes(dir.File(name));
    bytes.resize(bytes.size() - records * recordSize);
    WriteBytes(dir.File(name), bytes);
  }

  TemporaryDirectory dir;
  FixtureDatabase market;
  StoredSystem system;
};

TEST_F(SimrunRefusal, BadArgumentsAndDamagedFilesAreRefusedAndTheResultsKept) {
  const struct {
    const char* what;
    std::function<void()> damage;  // done to the files before the run, undone after it
    const char* args;
    const char* says;
  } cases[] = {
      {"a frame that ends before the warm-up", [] {}, "--system 1 --to 86-02",
       "simrun: --to 86-02: the time frame ends at week 9 (28-FEB-86), before trading would "
       "start at week 28 (11-JUL-86): BUY rule 3 (length 26, lag 0) needs 27 weeks of history "
       "first (the rules' warm-up)\n"},
      {"the first week only", [] {}, "--system 1 --weeks 1:1",
       "--weeks 1:1: the time frame ends at week 1 (03-JAN-86), before trading would start at "
       "week 28"},
      {"one week inside the warm-up", [] {}, "--system 1 --weeks 10:10",
       "--weeks 10:10: the time frame ends at week 10 (07-MAR-86), before trading"},
      {"reversed weeks", [] {}, "--system 1 --weeks 10:5",
       "simrun: --weeks 10:5: the weeks are reversed (the first, 10, comes after the last, 5)\n"},
      {"system 0", [] {}, "--system 0",
       "simrun: --system needs a system number from 1 to 1, not 0\n"},
      {"system -1", [] {}, "--system -1", "--system needs a system number from 1 to 1, not -1"},
      {"system 2", [] {}, "--system 2", "--system needs a system number from 1 to 1, not 2"},
      {"a system that is not a number", [] {}, "--system abc",
       "simrun: --system needs a system number from 1 to 1; \"abc\" is not a number\n"},
      {"an empty ticker", [] {}, "--system 1 --tickers ''",
       "simrun: --tickers: ticker 1 of the list is empty\n"},
      {"a lag beyond 16 bits of weeks",
       [&] {
         system.rules[3].lag = 32767;
         WriteFiles();
       },
       "--system 1",
       "simrun: SELL rule 1 (length 0, lag 32767) needs 32768 weeks of history, more than the "
       "120 weeks the database holds\n"},
      {"a window longer than the database",
       [&] {
         system.rules[2].length = 32000;
         WriteFiles();
       },
       "--system 1 --weeks 30:40",
       "simrun: BUY rule 3 (length 32000, lag 0) needs 32001 weeks of history, more than the 120 "
       "weeks the database holds\n"},
      {"a stock record short", [&] { CutFile(kStockFile, 1, StockRecord::kSize); }, "--system 1",
       "simrun: the database files disagree: wkly.vtd holds 1440 records, but 120 weeks "
       "(tcal.vtd) x 11 stocks (stklst.vtd) make 1320\n"},
      {"a group record short", [&] { CutFile(kIndustryFile, 1, IndustryRecord::kSize); },
       "--system 1", "igavg.vtd holds 360 records, but 120 weeks (tcal.vtd) x 2 groups"},
      {"a calendar week short", [&] { CutFile(kCalendarFile, 1, CalendarRecord::kSize); },
       "--system 1", "wkly.vtd holds 1440 records, but 119 weeks (tcal.vtd) x 12 stocks"},
      {"a quarterly record short", [&] { CutFile(kQuarterlyFile, 1, QuarterlyRecord::kSize); },
       "--system 1", "qtrly.vtd holds"},
      {"an S&P 500 that is not a number",
       [&] {
         market.Calendar(7).sp500 = kNaN;
         WriteFiles();
       },
       "--system 1",
       "simrun: tcal.vtd: week 7 holds an S&P 500 value that is not a number; the database is "
       "damaged\n"},
      {"an account that is not a number", [&] { WriteDamagedAccount(kAccountFile, 0, kNaN); },
       "--system 1",
       "simrun: vtacct.ini: the initial balance is not a number; the account file is damaged\n"},
      {"an --account file with an infinite figure",
       [&] { WriteDamagedAccount("inf.ini", 4, kInfinity); }, "--system 1 --account inf.ini",
       "inf.ini: the weekly investment is infinite; the account file is damaged"},
      {"a database file as the account", [] {}, "--system 1 --account stklst.vtd",
       "simrun: stklst.vtd: length 684 is not one account record of 45 bytes; it is no account "
       "file\n"},
      {"an account beyond what the account screen enters",
       [&] { WriteDamagedAccount("big.ini", 0, 7.588e31f); }, "--system 1 --account big.ini",
       "simrun: big.ini: the initial balance 7.588e+31 is outside what the account screen can "
       "enter (-1e+19 to 1e+20); the account file is damaged\n"},
      {"an empty --account", [] {}, "--system 1 --account ''",
       "simrun: --account: the value is empty (simrun --help lists the options)\n"},
      {"an empty --random", [] {}, "--system 1 --random ''",
       "simrun: --random: the value is empty"},
      {"an empty --from", [] {}, "--system 1 --from '' --to 86-12",
       "simrun: --from: the value is empty"},
      {"an empty --to", [] {}, "--system 1 --from 86-01 --to ''",
       "simrun: --to: the value is empty"},
      {"an empty --weeks", [] {}, "--system 1 --weeks ''", "simrun: --weeks: the value is empty"},
  };

  ASSERT_EQ(Simrun("--system 1 --quiet").status, 0);
  const std::string before = Results();
  const std::string account = Slurp(dir.File(kAccountFile));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    const Result r = Simrun(std::string(c.args) + " --quiet");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(Results(), before);
    // Undone for the next case.
    market = MakeSyntheticMarket(12, 120, 5, 3);
    system = MakeBenchmarkSystem();
    WriteFiles();
    WriteBytes(dir.File(kAccountFile), std::vector<uint8_t>(account.begin(), account.end()));
  }
  // The same test as before, byte for byte.
  ASSERT_EQ(Simrun("--system 1 --quiet").status, 0);
  EXPECT_EQ(Results(), before);
}

// Whole numbers are read in decimal: a leading zero is no octal number, and 0x, an exponent or a
// blank are refused with the option named.
TEST_F(SimrunRefusal, WholeNumbersAreDecimalWhateverTheirLeadingZeros) {
  const Result plain = Simrun("--system 1 --random 3 --new --seed 10 --json --quiet");
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Result zeros = Simrun("--system 01 --random 03 --new --seed 010 --json --quiet");
  EXPECT_EQ(zeros.status, 0) << zeros.err;
  EXPECT_EQ(zeros.out, plain.out);
  for (const char* args :
       {"--random 0x10", "--random 1e1", "--random ' 10'", "--random 10 --new --seed -7",
        "--random 10 --json --monte-carlo 0x10"}) {
    SCOPED_TRACE(args);
    const Result r = Simrun(std::string("--system 1 ") + args + " --quiet");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("in decimal digits"), std::string::npos) << r.err;
  }
  const Result hex = Simrun("--system 1 --random 0x10 --quiet");
  EXPECT_EQ(hex.err,
            "simrun: --random: needs a whole number in decimal digits (a leading - for below "
            "zero), not \"0x10\" (simrun --help lists the options)\n");
}

TEST_F(SimrunRefusal, RulesThatCannotBeEvaluatedAreNamedOnce) {
  system.rules[0].object = 20;  // BUY rule 1: no such data object
  system.rules[6].kind = 999;   // SELL rule 4: no such kind
  WriteFiles();
  const Result r = Simrun("--system 1 --quiet");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "simrun: BUY rule 1 is ignored (it never holds): unknown data object 20\n"
            "simrun: SELL rule 4 is ignored (it never holds): unknown kind 999\n");
}

// With the S&P 500 at 0 in every week the equivalent holds its money uninvested (it used to be
// the borrowing of the account with a minus sign: the minimum cash); sums that overflow a single
// print as "overflow" and as null in JSON. The JSON always parses.
TEST_F(SimrunRefusal, NonFiniteInputsGiveFiniteFiguresOrNullsAndValidJson) {
  for (int w = 1; w <= market.weekCount; ++w) market.Calendar(w).sp500 = 0;
  WriteFiles();
  AccountSettings borrower;
  borrower.initialBalance = 5000;
  borrower.borrowMode = kBorrowUnlimited;
  borrower.borrowText.Assign(BorrowModeText(kBorrowUnlimited));
  WriteAccountFile("borrow.ini", borrower);
  // The largest balance and cash rate the account screen can enter: the cash grows beyond what
  // a single holds within weeks.
  AccountSettings huge;
  huge.initialBalance = 99999999999999999999.0f;
  huge.cashRate = 1e18f;
  WriteAccountFile("huge.ini", huge);

  Result r = Simrun("--system 1 --account borrow.ini --json --quiet");
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json zeroIndex = nlohmann::json::parse(r.out);  // throws on invalid JSON
  ASSERT_LT(zeroIndex["minimumCash"].get<double>(), 0) << "the test borrows";
  EXPECT_EQ(zeroIndex["sp500Balance"], 5000);
  r = Simrun("--system 1 --account borrow.ini --quiet");
  EXPECT_NE(r.out.find("S&P 500 equivalent            5000.00\n"), std::string::npos) << r.out;

  r = Simrun("--system 1 --account huge.ini --json --quiet");
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json overflowed = nlohmann::json::parse(r.out);
  EXPECT_TRUE(overflowed["finalBalance"].is_null()) << overflowed["finalBalance"];
  r = Simrun("--system 1 --account huge.ini --quiet");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Final balance                overflow\n"), std::string::npos) << r.out;
  for (const char* word : {"nan", "inf"}) {
    EXPECT_EQ(r.out.find(word), std::string::npos) << word << " in " << r.out;
  }
}

}  // namespace
}  // namespace vt
