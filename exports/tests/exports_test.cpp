// The CSV files and the JSON document of the exports for the fixture of export_fixture.h, field
// by field. The trades, positions, groups and years are those worked out in
// results/tests/summaries_test.cpp; here they are written as round trips and rows:
//
// Weeks: week w is dated 1998-12-04 + 7 × (w − 1): w3 1998-12-18, w4 1998-12-25, w6 1999-01-08,
// w8 1999-01-22, w10 1999-02-05, w11 1999-02-12, w12 1999-02-19, w13 1999-02-26, w15 1999-03-12,
// w18 1999-04-02, w20 1999-04-16, w22 1999-04-30, w25 1999-05-21, w26 1999-05-28, w30 1999-06-25,
// w32 1999-07-09, w35 1999-07-30, w38 1999-08-20, w45 1999-10-08, w50 1999-11-12, w55 1999-12-17,
// w56 1999-12-24, w57 1999-12-31, w58 2000-01-07, w59 2000-01-14, w60 2000-01-21.
//
// Round trips in the order they were opened (percent = 100 × net profit / invested, to 4
// decimals; a closed trip pays two commissions of $10, an open one the opening one):
//   CHAR long  w3 → w6     100 @ 20 → 25     +480 / 2010 =  23.8806 %, 3 weeks
//   ALFA short w4 → w10    100 @ 50 → 55     −520 / 4990 = −10.4208 %, 6 weeks
//   DELT long  w8 → w12    200 @ 10 → 9      −220 / 2010 = −10.9453 %, 4 weeks
//   ECHO long  w13 → w18   100 @ 30 → 31      +80 / 3010 =   2.6578 %, 5 weeks
//   CHAR short w15 → w20   100 @ 40 → 35     +480 / 3990 =  12.0301 %, 5 weeks
//   ALFA long  w22 → w25   100 @ 60 → 58     −220 / 6010 =  −3.6606 %, 3 weeks
//   DELT short w26 → w30   100 @ 12 → 11      +80 / 0: no percent,      4 weeks
//   ECHO short w32 → w35   100 @ 40 → 42     −220 / 3990 =  −5.5138 %, 3 weeks
//   CHAR long  w38 → w45   100 @ 30 → 29.5    −70 / 3010 =  −2.3256 %, 7 weeks
//   DELT long  w50 → open  100 @ 20, now 200 (split) @ 11: +190 / 2010 = 9.4527 %, 10 weeks
//   ALFA short w55 → w58   100 @ 50 → 52     −220 / 4990 =  −4.4088 %, 3 weeks
//   ECHO long  w56 → open  100 @ 40, now @ 38: −210 / 4010 = −5.2369 %, 4 weeks
//   ALFA short w59 → open  100 @ 47, now @ 45: +190 / 4690 =  4.0512 %, 1 week
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/tests/fixture_database.h"
#include "exports/csv_export.h"
#include "exports/html_export.h"
#include "exports/report_json.h"
#include "exports/tests/export_fixture.h"

namespace vt {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The rows of a CSV text without quoted fields (none of the fixture's needs quotes).
Rows ParseCsv(const std::string& text) {
  Rows rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;) {
      fields.push_back(line.substr(start, comma - start));
      start = comma + 1;
    }
    fields.push_back(line.substr(start));
    rows.push_back(fields);
  }
  return rows;
}

class ExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = LoadExportFixture(dir_.Path());
    for (const CsvFile& file : CsvExports(data_)) csv_[file.name] = ParseCsv(file.text);
  }
  const Rows& Csv(const std::string& name) { return csv_.at(name); }
  void ExpectRows(const std::string& name, const Rows& expected) {
    const Rows& rows = Csv(name);
    ASSERT_EQ(rows.size(), expected.size()) << name;
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << name << i;
  }
  TemporaryDirectory dir_;
  ExportData data_;
  std::map<std::string, Rows> csv_;
};

TEST_F(ExportsTest, TradesAndTransactions) {
  ExpectRows("trades.csv", {
                               {"ticker", "side", "status", "open_date", "close_date",
                                "open_shares", "close_shares", "open_price", "close_price",
                                "commission", "net_profit", "percent_profit", "weeks_held"},
                               {"CHAR", "long", "closed", "1998-12-18", "1999-01-08", "100", "100",
                                "20", "25", "20", "480", "23.8806", "3"},
                               {"ALFA", "short", "closed", "1998-12-25", "1999-02-05", "100", "100",
                                "50", "55", "20", "-520", "-10.4208", "6"},
                               {"DELT", "long", "closed", "1999-01-22", "1999-02-19", "200", "200",
                                "10", "9", "20", "-220", "-10.9453", "4"},
                               {"ECHO", "long", "closed", "1999-02-26", "1999-04-02", "100", "100",
                                "30", "31", "20", "80", "2.6578", "5"},
                               {"CHAR", "short", "closed", "1999-03-12", "1999-04-16", "100", "100",
                                "40", "35", "20", "480", "12.0301", "5"},
                               {"ALFA", "long", "closed", "1999-04-30", "1999-05-21", "100", "100",
                                "60", "58", "20", "-220", "-3.6606", "3"},
                               {"DELT", "short", "closed", "1999-05-28", "1999-06-25", "100", "100",
                                "12", "11", "20", "80", "", "4"},
                               {"ECHO", "short", "closed", "1999-07-09", "1999-07-30", "100", "100",
                                "40", "42", "20", "-220", "-5.5138", "3"},
                               {"CHAR", "long", "closed", "1999-08-20", "1999-10-08", "100", "100",
                                "30", "29.5", "20", "-70", "-2.3256", "7"},
                               {"DELT", "long", "open", "1999-11-12", "", "100", "200", "20", "11",
                                "10", "190", "9.4527", "10"},
                               {"ALFA", "short", "closed", "1999-12-17", "2000-01-07", "100", "100",
                                "50", "52", "20", "-220", "-4.4088", "3"},
                               {"ECHO", "long", "open", "1999-12-24", "", "100", "100", "40", "38",
                                "10", "-210", "-5.2369", "4"},
                               {"ALFA", "short", "open", "2000-01-14", "", "100", "100", "47", "45",
                                "10", "190", "4.0512", "1"},
                           });
  // The results file as rows: an opening trade leaves the closing fields empty.
  const Rows& t = Csv("transactions.csv");
  ASSERT_EQ(t.size(), 24u);
  EXPECT_EQ(t[0], (std::vector<std::string>{"record", "week", "date", "position", "ticker",
                                            "action", "shares", "price", "commission", "net_profit",
                                            "amount_invested", "open_week", "balance"}));
  EXPECT_EQ(t[1], (std::vector<std::string>{"1", "3", "1998-12-18", "1", "CHAR", "Buy", "100", "20",
                                            "10", "", "", "", "24990"}));
  EXPECT_EQ(t[3], (std::vector<std::string>{"3", "6", "1999-01-08", "1", "CHAR", "Sell", "100",
                                            "25", "10", "480", "2010", "3", "25470"}));
  EXPECT_EQ(t[18], (std::vector<std::string>{"18", "45", "1999-10-08", "1", "CHAR", "Sell", "100",
                                             "29.5", "10", "-70", "3010", "38", "24870"}));
  EXPECT_EQ(t[23], (std::vector<std::string>{"23", "59", "2000-01-14", "2", "ALFA", "Short", "100",
                                             "47", "10", "", "", "", "24620"}));
}

// Stocks: CHAR 480 + 480 − 70 = 890 (3 trades); ALFA −520 − 220 − 220 + 190 = −770 (4); DELT
// −220 + 80 + 190 = 50 (3); ECHO 80 − 220 − 210 = −350 (3). Groups (the code is the group):
//   2 (CHAR, ALFA): 7 trades, 120, invested 2010 + 3990 + 3010 + 4990 + 6010 + 4990 + 4690 =
//     29690, average 17.14, 0.4042 %; closed 6 (−70), open 1 (190), long 3 (480 − 70 − 220 =
//     190), short 4 (480 − 520 − 220 + 190 = −70).
//   5 (ECHO): 3 trades, −350, invested 3010 + 3990 + 4010 = 11010, −116.67, −3.1789 %; closed 2
//     (−140), open 1 (−210), long 2 (−130), short 1 (−220).
//   97 (DELT): 3 trades, 50, invested 2010 + 0 + 2010 = 4020, 16.67, 1.2438 %; closed 2 (−140),
//     open 1 (190), long 2 (−30), short 1 (80).
TEST_F(ExportsTest, StocksAndGroups) {
  ExpectRows("stocks.csv", {
                               {"position", "stock", "ticker", "name", "group_code", "group_name",
                                "trades", "net_profit"},
                               {"1", "3", "CHAR", "CHARLIE MOTORS", "2", "GROUP 2", "3", "890"},
                               {"2", "1", "ALFA", "ALFA INDUSTRIES", "2", "GROUP 2", "4", "-770"},
                               {"3", "4", "DELT", "DELTA AIR", "97", "GROUP 97", "3", "50"},
                               {"4", "5", "ECHO", "ECHO SOUND", "5", "GROUP 5", "3", "-350"},
                           });
  ExpectRows(
      "groups.csv",
      {
          {"group_code", "group_name", "stocks", "trades", "net_profit", "invested",
           "average_profit", "percent_profit", "closed_trades", "closed_net_profit", "open_trades",
           "open_net_profit", "long_trades", "long_net_profit", "short_trades", "short_net_profit"},
          {"2", "GROUP 2", "2", "7", "120", "29690", "17.14", "0.4042", "6", "-70", "1", "190", "3",
           "190", "4", "-70"},
          {"5", "GROUP 5", "1", "3", "-350", "11010", "-116.67", "-3.1789", "2", "-140", "1",
           "-210", "2", "-130", "1", "-220"},
          {"97", "GROUP 97", "1", "3", "50", "4020", "16.67", "1.2438", "2", "-140", "1", "190",
           "2", "-30", "1", "80"},
      });
}

// Years: closed in 1999 the nine trades from w6 to w45: −130, invested 16050 + 12970 = 29020,
// average −14.44, −0.448 %; long 5 (50), short 4 (−180). Closed in 2000: ALFA −220 / 4990.
// Opened in 1998: CHAR and ALFA (−40, invested 7000, −0.5714 %). Opened in 1999: ten, −330,
// invested 33030 (−0.9991 %); closed 8 (−310), open 2 (DELT, ECHO: −20); long 6 (−450), short 4
// (120). Opened in 2000: ALFA, open, +190 / 4690.
TEST_F(ExportsTest, YearsAndTheWeeklySeries) {
  const Rows& y = Csv("years.csv");
  ASSERT_EQ(y.size(), 4u);
  EXPECT_EQ(y[0].size(), 23u);
  EXPECT_EQ(y[1], (std::vector<std::string>{"1998", "0", "0", "0",   "0",    "0",   "0",       "0",
                                            "0",    "0", "2", "-40", "7000", "-20", "-0.5714", "2",
                                            "-40",  "0", "0", "1",   "480",  "1",   "-520"}));
  EXPECT_EQ(y[2], (std::vector<std::string>{"1999",  "9",   "-130",    "29020", "-14.44", "-0.448",
                                            "5",     "50",  "4",       "-180",  "10",     "-330",
                                            "33030", "-33", "-0.9991", "8",     "-310",   "2",
                                            "-20",   "6",   "-450",    "4",     "120"}));
  EXPECT_EQ(y[3],
            (std::vector<std::string>{"2000", "1", "-220", "4990", "-220", "-4.4088", "0", "0", "1",
                                      "-220", "1", "190",  "4690", "190",  "4.0512",  "0", "0", "1",
                                      "190",  "0", "0",    "1",    "190"}));

  // The series: the header exactly, a row per week 1 .. 60, values as written.
  const Rows& e = Csv("equity.csv");
  ASSERT_EQ(e.size(), 61u);
  EXPECT_EQ(e[0], (std::vector<std::string>{"week", "date", "total_balance", "sp500_equivalent",
                                            "cash", "long_value", "short_value", "cash_added",
                                            "open_positions"}));
  EXPECT_EQ(e[1], (std::vector<std::string>{"1", "1998-12-04", "25000", "25000", "25000", "0", "0",
                                            "25000", "0"}));
  EXPECT_EQ(e[11], (std::vector<std::string>{"11", "1999-02-12", "24000", "26000", "24000", "0",
                                             "0", "0", "1"}));
  EXPECT_EQ(e[60], (std::vector<std::string>{"60", "2000-01-21", "26054.5", "30900", "24554.5",
                                             "6000", "-4500", "0", "3"}));
}

TEST_F(ExportsTest, CsvFilesAreWrittenIntoANewDirectory) {
  const std::string out = dir_.File("exports/csv");
  ASSERT_TRUE(WriteCsvExports(data_, out).ok());
  for (const char* name :
       {"trades.csv", "transactions.csv", "stocks.csv", "groups.csv", "years.csv", "equity.csv"}) {
    const std::vector<uint8_t> bytes = ReadBytes(out + "/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
  }
  // A file where the directory should be is refused by name.
  WriteBytes(dir_.File("taken"), {1});
  const Status s = WriteCsvExports(data_, dir_.File("taken"));
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("is not a directory"), std::string::npos) << s.message();
}

// The JSON document: the figures of the fixture's summary record and tallies, and the risk
// statistics of its series (worked out in export_fixture.h's terms):
//   returns: 0 in weeks 2 .. 10, −4 % in week 11, 26000 / 24000 − 1 in week 12, 0 in weeks
//   13 .. 59, 26054.5 / 26000 − 1 in week 60: total 26054.5 / 25000 − 1 = 4.218 %; over 59 weeks
//   1.04218^(52/59) − 1 = 3.7084 %. Drawdown 4 % ($1,000) from week 10 (the last at 25,000) to
//   week 11, recovered in week 12: 2 weeks. Exposure: weeks 3 .. 60 of 2 .. 60, 58 / 59 =
//   98.3051 %. Closed trades W L L W W L W L L L: 4 winning (1120), 6 losing (−1470): win rate
//   40 %, profit factor 1120 / 1470 = 0.7619, expectancy −35, average win 280, average loss −245,
//   streaks 2 and 3, weeks held (3+6+4+5+5+3+4+3+7+3) / 10 = 4.3. S&P 500 equivalent 25,000 →
//   30,900: 23.6 %, 1.236^(52/59) − 1 = 20.5316 %, never falls.
// The summary: percent profit 100 × 1054.5 / 25000 = 4.218; S&P (32000 − 25000) / 25000 = 28 %;
// years tested 58 / 52, annualised 1.04218^(52/58) − 1 = 3.7735 %.
TEST_F(ExportsTest, JsonDocumentFieldByField) {
  const nlohmann::ordered_json j = ReportJson(data_);
  EXPECT_EQ(j["system"]["number"], 1);
  EXPECT_EQ(j["system"]["title"], "Fixture swing system");
  ASSERT_EQ(j["system"]["rules"].size(), 2u);
  EXPECT_EQ(j["system"]["rules"][1]["class"], "SELL");
  EXPECT_EQ(j["system"]["rules"][1]["super"], true);
  EXPECT_EQ(j["test"]["firstDate"], "1998-12-11");
  EXPECT_EQ(j["test"]["lastDate"], "2000-01-21");
  EXPECT_EQ(j["test"]["yearsTested"], 1.1154);
  EXPECT_EQ(j["test"]["stocksTested"], 4);
  EXPECT_EQ(j["test"]["account"]["targetInvestment"], 3000);

  const auto& s = j["summary"];
  const std::pair<const char*, double> figures[] = {
      {"netProfit", 1054.5},          {"trades", 13},
      {"closedProfit", -350},         {"percentProfit", 4.218},
      {"sp500EquivalentPercent", 28}, {"annualizedPercent", 3.7735},
      {"interestPaid", -25.5},        {"interestEarned", 1200},
      {"dividendsReceived", 60},      {"initialBalance", 25000},
      {"cashInvested", 25000},        {"cashAdded", 0},
      {"finalBalance", 26054.5},      {"sp500Balance", 32000},
      {"highestBalance", 26500},      {"highestBalanceWeek", 57},
      {"lowestBalance", 24400},       {"lowestBalanceWeek", 12},
      {"maxConsecutiveLosses", 3},    {"maximumCash", 25600},
      {"minimumCash", 18000},         {"maximumStock", 7000},
      {"minimumStock", -4990},        {"minimumStockWeek", 4},
      {"commissions", 230},           {"percentOfTradesProfitable", 46.1538},
      {"percentBeatIndex", 38.4615},
  };
  for (const auto& [key, value] : figures) EXPECT_EQ(s[key].get<double>(), value) << key;
  EXPECT_EQ(s["highestBalanceDate"], "1999-12-31");
  EXPECT_EQ(s["minimumStockDate"], "1998-12-25");
  EXPECT_EQ(j["statement"], (nlohmann::ordered_json{{"totalBalance", 26054.5},
                                                    {"cash", 24554.5},
                                                    {"stockValue", 1500},
                                                    {"openPositions", 3}}));

  // Tallies (results/tests/summaries_test.cpp): closed short 5 trades, −400, invested 17960,
  // 2 profitable, 1 beat the index; all trades 13, −180, 44720, average −13.85, losing −1680.
  const auto& cs = j["trades"]["short"]["closed"];
  EXPECT_EQ(cs["count"], 5);
  EXPECT_EQ(cs["netProfit"], -400);
  EXPECT_EQ(cs["invested"], 17960);
  EXPECT_EQ(cs["profitableCount"], 2);
  EXPECT_EQ(cs["beatIndexCount"], 1);
  const auto& all = j["trades"]["all"]["all"];
  EXPECT_EQ(all["count"], 13);
  EXPECT_EQ(all["averageProfit"], -13.85);
  EXPECT_EQ(all["losingProfit"], -1680);
  EXPECT_EQ(all["percentLoss"], -5.7911);

  ASSERT_EQ(j["years"].size(), 3u);
  EXPECT_EQ(j["years"][1]["year"], 1999);
  EXPECT_EQ(j["years"][1]["closed"]["all"]["closed"]["netProfit"], -130);
  EXPECT_EQ(j["years"][1]["opened"]["long"]["all"]["netProfit"], -450);
  ASSERT_EQ(j["groups"].size(), 3u);
  EXPECT_EQ(j["groups"][2]["code"], 97);
  EXPECT_EQ(j["groups"][2]["stocks"], (nlohmann::ordered_json{4}));
  EXPECT_EQ(j["groups"][2]["trades"]["all"]["all"]["invested"], 4020);
  ASSERT_EQ(j["stocks"].size(), 4u);
  EXPECT_EQ(j["stocks"][1]["ticker"], "ALFA");
  EXPECT_EQ(j["stocks"][1]["netProfit"], -770);
  ASSERT_EQ(j["openPositions"].size(), 3u);
  EXPECT_EQ(j["openPositions"][1], (nlohmann::ordered_json{{"stock", 4},
                                                           {"ticker", "DELT"},
                                                           {"side", "long"},
                                                           {"openWeek", 50},
                                                           {"openDate", "1999-11-12"},
                                                           {"shares", 200.0},
                                                           {"openPrice", 10.0},
                                                           {"currentPrice", 11.0},
                                                           {"percentChange", 9.4527},
                                                           {"netProfit", 190},
                                                           {"invested", 2010}}));

  const auto& r = j["risk"];
  const std::pair<const char*, double> risk[] = {
      {"weeks", 59},
      {"totalReturnPercent", 4.218},
      {"annualReturnPercent", 3.7084},
      {"maxDrawdownPercent", 4},
      {"maxDrawdownDollars", 1000},
      {"maxDrawdownStartWeek", 10},
      {"maxDrawdownTroughWeek", 11},
      {"maxDrawdownRecoveryWeek", 12},
      {"maxDrawdownWeeks", 2},
      {"exposurePercent", 98.3051},
      {"closedTrades", 10},
      {"winningTrades", 4},
      {"winRatePercent", 40},
      {"profitFactor", 0.7619},
      {"expectancy", -35},
      {"averageWin", 280},
      {"averageLoss", -245},
      {"largestWin", 480},
      {"largestLoss", -520},
      {"longestWinningStreak", 2},
      {"longestLosingStreak", 3},
      {"averageWeeksHeld", 4.3},
      {"sp500TotalReturnPercent", 23.6},
      {"sp500AnnualReturnPercent", 20.5316},
      {"sp500MaxDrawdownPercent", 0},
  };
  for (const auto& [key, value] : risk) EXPECT_EQ(r[key].get<double>(), value) << key;
  EXPECT_EQ(r["maxDrawdownStartDate"], "1999-02-05");
  EXPECT_EQ(r["maxDrawdownRecoveryDate"], "1999-02-19");
  EXPECT_TRUE(r["sp500MaxDrawdownStartWeek"].is_null());
  // The text parses back as the same document, and cannot end an HTML script element.
  const std::string text = ReportJsonText(j);
  EXPECT_EQ(nlohmann::ordered_json::parse(text), j);
  EXPECT_EQ(text.find("</"), std::string::npos);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Texts of the records are code page 437: the documents carry them as UTF-8, control
// characters as their glyphs, so the JSON is always valid.
// The settings of a test that ran with extended ones follow the test's facts; a test on the
// account alone has no such member.
TEST_F(ExportsTest, JsonCarriesTheTestSettingsOnlyWhenTheResultsHoldThem) {
  EXPECT_FALSE(ReportJson(data_).contains("settings"));
  TestSettings settings;
  settings.costs.commissionPerShare = 0.005F;
  settings.costs.slippagePercent = 0.5F;
  data_.inputs.testSettings = settings;
  const nlohmann::ordered_json j = ReportJson(data_);
  ASSERT_TRUE(j.contains("settings"));
  EXPECT_EQ(j["settings"].dump(),
            R"({"costs":{"commissionPerShare":0.005,"slippagePercent":0.5}})");
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  ASSERT_GE(keys.size(), 4u);
  EXPECT_EQ(keys[1], "test");
  EXPECT_EQ(keys[2], "settings");
  EXPECT_EQ(keys[3], "summary");
  // Settings that are all defaults still say the test had a settings member.
  data_.inputs.testSettings = TestSettings{};
  EXPECT_EQ(ReportJson(data_)["settings"].dump(), "{}");
}

// Results of a database with listing spans keep the forced closes at delistings: the summary
// counts them with their net profit, and trades.csv and transactions.csv mark their rows in a
// last column. Here CHAR's sale in week 45 (record 18, −$70) is marked. Without the member the
// documents are as the tests above show them.
TEST_F(ExportsTest, DelistingsAreCountedAndMarkedOnlyWhenTheResultsKeepThem) {
  const nlohmann::ordered_json plain = ReportJson(data_);
  EXPECT_FALSE(plain["summary"].contains("delistings"));
  EXPECT_FALSE(plain["summary"].contains("delistingNetProfit"));

  data_.inputs.delistings = std::vector<int32_t>{18};
  PrepareExportData(data_);
  const nlohmann::ordered_json j = ReportJson(data_);
  EXPECT_EQ(j["summary"]["delistings"], 1);
  EXPECT_EQ(j["summary"]["delistingNetProfit"], -70.0);
  std::map<std::string, Rows> csv;
  for (const CsvFile& file : CsvExports(data_)) csv[file.name] = ParseCsv(file.text);
  const Rows& trades = csv.at("trades.csv");
  ASSERT_EQ(trades.size(), 14u);
  EXPECT_EQ(trades[0].back(), "delisted");
  for (std::size_t i = 1; i < trades.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(trades[i].size(), 14u);
    EXPECT_EQ(trades[i].back(), i == 9 ? "1" : "0");  // the ninth round trip: CHAR w38 → w45
  }
  EXPECT_EQ(trades[9][4], "1999-10-08");
  const Rows& transactions = csv.at("transactions.csv");
  EXPECT_EQ(transactions[0].back(), "delisted");
  for (std::size_t i = 1; i < transactions.size(); ++i) {
    EXPECT_EQ(transactions[i].back(), i == 18 ? "1" : "0") << i;
  }
}

// The page is written a part at a time; what it holds is the whole document, byte for byte:
// the round trips as columns, stocks by their place, weeks by number with their dates.
TEST_F(ExportsTest, ThePageHoldsTheDocumentOfItsFigures) {
  const nlohmann::ordered_json data = HtmlReportData(data_);
  EXPECT_NE(HtmlReportPage(data_).find(ReportJsonText(data, -1)), std::string::npos);
  const auto& trades = data["trades"];
  ASSERT_EQ(trades["record"].size(), 13u);
  // The open short of ALFA (the second stock tested), opened on 14 January 2000 (record 23).
  const std::size_t last = 12;
  EXPECT_EQ(trades["record"][last], 23);
  EXPECT_EQ(trades["stock"][last], 1);
  EXPECT_EQ(data["prices"]["stocks"][1]["ticker"], "ALFA");
  EXPECT_EQ(trades["short"][last], 1);
  EXPECT_EQ(trades["open"][last], 1);
  EXPECT_EQ(trades["closeWeek"][last], 60);  // the last week of the test
  const auto& weeks = data["weekDates"];
  const int week = trades["openWeek"][last];
  EXPECT_EQ(weeks["dates"][week - weeks["first"].get<int>()], "2000-01-14");
}

// The page's stock chart shows no close in the weeks a stock was not listed: the closes of
// those weeks are left empty. Here ALFA (the second stock tested, stock 1) is listed to week 50.
TEST_F(ExportsTest, ThePageLeavesTheWeeksAStockWasNotListedWithoutAClose) {
  const std::string before = HtmlReportData(data_)["prices"]["stocks"][1]["close"];
  data_.db.spans.assign(static_cast<std::size_t>(data_.db.stockCount),
                        ListingSpanRecord{1, static_cast<int16_t>(data_.db.weekCount)});
  data_.db.spans[0].lastWeek = 50;
  const nlohmann::ordered_json prices = HtmlReportData(data_)["prices"];
  ASSERT_EQ(prices["stocks"][1]["ticker"], "ALFA");
  const auto closes = [](const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string v; std::getline(in, v, ',');) out.push_back(v);
    if (!text.empty() && text.back() == ',') out.emplace_back();
    return out;
  };
  const std::vector<std::string> was = closes(before);
  const std::vector<std::string> now = closes(prices["stocks"][1]["close"]);
  ASSERT_EQ(now.size(), was.size());
  const int first = prices["first"];
  for (std::size_t k = 0; k < now.size(); ++k) {
    const int week = first + static_cast<int>(k);
    EXPECT_EQ(now[k], week <= 50 ? was[k] : "") << week;
  }
}

TEST(ExportsText, RecordTextIsWrittenAsUtf8) {
  TemporaryDirectory dir;
  ReportFixture fixture = MakeExportFixture();
  fixture.systemTitle = "Caf\x82 syst\x8Ame \x1B[2J";
  fixture.db.Stock(3).ticker.Assign("CH\x8E");
  ASSERT_TRUE(WriteReportFixture(dir.Path(), fixture).ok());
  ExportData data;
  ASSERT_TRUE(LoadExportData(dir.Path(), data).ok());
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(ReportJsonText(ReportJson(data)));
  EXPECT_EQ(j["system"]["title"], "Caf\u00e9 syst\u00e8me \u2190[2J");
  EXPECT_EQ(j["stocks"][0]["ticker"], "CH\u00c4");
  const std::vector<CsvFile> files = CsvExports(data);
  EXPECT_NE(files[0].text.find("\nCH\u00c4,long,closed,1998-12-18"), std::string::npos);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Money above $131,072 is held by a single to a sixteenth of a dollar or coarser, so the
// shortest decimal of the single (572107.2 for 572107.1875) is not its value to the cent. The
// exports write the value itself to the cent, half away from zero, as the report screens show
// it: $572,107.19 and $563,309.13. Prices the statistics pass computes (an open position's last
// close, 84.940104166...) are written with the digits of a traded price (a single), as the
// transactions' prices are (84.9401).
TEST(ExportsNumbers, MoneyToTheCentOfTheStoredValueAndPricesAsSingles) {
  TemporaryDirectory dir;
  ReportFixture fixture = MakeExportFixture();
  fixture.inputs.summary.finalBalance = 572107.1875f;
  fixture.inputs.summary.finalCash = 563309.125f;
  fixture.inputs.weeks.back().totalBalance = 572107.1875f;
  ASSERT_TRUE(WriteReportFixture(dir.Path(), fixture).ok());
  ExportData data;
  ASSERT_TRUE(LoadExportData(dir.Path(), data).ok());
  const nlohmann::ordered_json j = ReportJson(data);
  EXPECT_EQ(j["summary"]["finalBalance"], 572107.19);
  EXPECT_EQ(j["statement"]["totalBalance"], 572107.19);
  EXPECT_EQ(j["statement"]["cash"], 563309.13);
  const std::vector<CsvFile> files = CsvExports(data);
  EXPECT_NE(files[5].text.find("\n60,2000-01-21,572107.19,30900,"), std::string::npos)
      << files[5].text.substr(files[5].text.size() - 200);

  ASSERT_FALSE(data.summaries.openPositions.empty());
  OpenPosition& delt = data.summaries.openPositions.front();
  delt.currentPrice = 2038.5625 / 24.0;  // 84.94010416...
  delt.adjustedOpenPrice = 10.0 / 3.0;
  data.trips =
      BuildRoundTrips(data.inputs.transactions, data.summaries, data.inputs.summary.lastWeek);
  const auto open = std::find_if(data.trips.begin(), data.trips.end(), [&](const RoundTrip& t) {
    return t.openRecord == delt.openRecord;
  });
  ASSERT_NE(open, data.trips.end());
  EXPECT_EQ(open->closePrice, 84.9401);
  const nlohmann::ordered_json positions = ReportJson(data)["openPositions"];
  EXPECT_EQ(positions[0]["currentPrice"], 84.9401);
  EXPECT_EQ(positions[0]["openPrice"], 3.3333333);
  EXPECT_NE(CsvExports(data)[0].text.find(",84.9401,"), std::string::npos);
}

}  // namespace
}  // namespace vt
