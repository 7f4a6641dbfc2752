/*
 * Builds in memory a small stock database with the results of one test over it, and writes them to
 * a directory for the report tests to read back. MakeReportFixture sets prices, trades and summary
 * by hand, and they depend on one another: changing a trade or a closing price means working out
 * the summary again. WriteReportFixture writes the database first, then the results through
 * WriteReportResults, then the system, the account and the settings. The writers pass a Status
 * along, so the first failure skips the remaining writes and is returned.
 */
#include "results/tests/report_fixture.h"

#include "data/record_file.h"
#include "data/results_files.h"
#include "data/settings_files.h"
#include "data/test_settings.h"
#include "systems/system_files.h"

namespace vt {

namespace {

// Builds the transaction file as the back-tester writes it: an opening record repeats the net
// profit and opening week of the last closing record before it.
class TradeLog {
 public:
  // Keeps a reference to the vector, which must outlive the log.
  explicit TradeLog(std::vector<TransactionRecord>& out) : out_(out) {}
  // The opening of week 8, for instance, is stored with the profit 480 and opening week 3 of the
  // sale in week 6. Before the first Close both values are 0.
  void Open(int week, int position, int action, int shares, float price, float balance) {
    Add(week, position, action, shares, price, lastProfit_, 0, lastOpenWeek_, balance);
  }
  void Close(int week, int position, int action, int shares, float price, float netProfit,
             float invested, int openWeek, float balance) {
    Add(week, position, action, shares, price, netProfit, invested, openWeek, balance);
    lastProfit_ = netProfit;
    lastOpenWeek_ = openWeek;
  }

 private:
  void Add(int week, int position, int action, int shares, float price, float netProfit,
           float invested, int openWeek, float balance) {
    TransactionRecord t;
    // The int arguments are narrowed to 16 bits here and below, so weeks, positions and share
    // counts must fit.
    t.week = static_cast<int16_t>(week);
    t.stockPosition = static_cast<int16_t>(position);
    t.action = static_cast<int16_t>(action);
    t.shares = static_cast<int16_t>(shares);
    t.price = price;
    t.netProfit = netProfit;
    t.amountInvested = invested;
    t.balance = balance;
    t.openWeek = static_cast<int16_t>(openWeek);
    t.commission = 10;
    out_.push_back(t);
  }
  std::vector<TransactionRecord>& out_;
  float lastProfit_ = 0;
  int lastOpenWeek_ = 0;
};

// The actions as stored (RuleAction of the system records).
constexpr int kShort = kSellShort, kCover = kCoverShort;

}  // namespace

ReportFixture MakeReportFixture() {
  ReportFixture f;
  f.db = MakeFixtureDatabase(5, 62, 97, -1, FixtureDate{1998, 12, 4});
  const char* tickers[] = {"ALFA", "BRAV", "CHAR", "DELT", "ECHO"};
  const char* names[] = {"ALFA INDUSTRIES", "BRAVO FOODS", "CHARLIE MOTORS", "DELTA AIR",
                         "ECHO SOUND"};
  const int groups[] = {2, 1, 2, 97, 5};
  for (int s = 1; s <= 5; ++s) {
    StockRecord& r = f.db.Stock(s);
    r.ticker.Assign(tickers[s - 1]);
    r.companyName.Assign(names[s - 1]);
    r.industryIndex = static_cast<int16_t>(groups[s - 1]);
    r.industryCode = static_cast<int16_t>(groups[s - 1]);
  }
  // Each group's code equals its index, as the stocks above assume when they take both from one
  // number.
  for (int g = 1; g <= 97; ++g) f.db.Industry(g).industryCode = static_cast<int16_t>(g);
  // DELT splits 2 for 1 in week 53 while the position opened in week 50 is open.
  for (int w = 53; w <= 62; ++w) f.db.Weekly(w, 4).splitDivisor = 20;
  // Closes of the last week of the test, at which the open positions are valued.
  f.db.Weekly(60, 1).close = 45;  // ALFA $45 (short 100 from $47)
  // With a divisor of 20 against 10 before the split, the stored 22 means 22 × 10 / 20 = $11, and
  // the 100 shares count as 200.
  f.db.Weekly(60, 4).close = 22;  // DELT $11 after the split (long 100 from $20)
  f.db.Weekly(60, 5).close = 38;  // ECHO $38 (long 100 from $40)

  ReportInputs& in = f.inputs;
  // Trades name a stock by its place in this list, counted from 1, not by its number. Stock 2
  // (BRAV) is left out, so it must show no trades.
  in.stockList = {{3}, {1}, {4}, {5}};  // positions 1 CHAR, 2 ALFA, 3 DELT, 4 ECHO
  TradeLog log(in.transactions);
  // The balance ignores the cost of the shares: an opening lowers it by the commission of 10, and
  // a closing moves it by the net profit plus that 10, already taken. Week 6: 24980 + 480 + 10 =
  // 25470.
  log.Open(3, 1, kBuy, 100, 20, 24990);
  log.Open(4, 2, kShort, 100, 50, 24980);
  // A long position invests shares × price + 10 = 2010; its profit is 100 × 25 − 10 − 2010 = 480.
  log.Close(6, 1, kSell, 100, 25, 480, 2010, 3, 25470);
  log.Open(8, 3, kBuy, 200, 10, 25460);
  // A short position invests what the sale brought in, 100 × 50 − 10 = 4990; its profit is 4990 −
  // (100 × 55 + 10) = −520.
  log.Close(10, 2, kCover, 100, 55, -520, 4990, 4, 24950);
  log.Close(12, 3, kSell, 200, 9, -220, 2010, 8, 24740);
  log.Open(13, 4, kBuy, 100, 30, 24730);
  log.Open(15, 1, kShort, 100, 40, 24720);
  log.Close(18, 4, kSell, 100, 31, 80, 3010, 13, 24810);
  log.Close(20, 1, kCover, 100, 35, 480, 3990, 15, 25300);
  log.Open(22, 2, kBuy, 100, 60, 25290);
  log.Close(25, 2, kSell, 100, 58, -220, 6010, 22, 25080);
  log.Open(26, 3, kShort, 100, 12, 25070);
  log.Close(30, 3, kCover, 100, 11, 80, 0, 26, 25160);  // nothing invested recorded
  log.Open(32, 4, kShort, 100, 40, 25150);
  log.Close(35, 4, kCover, 100, 42, -220, 3990, 32, 24940);
  log.Open(38, 1, kBuy, 100, 30, 24930);
  log.Close(45, 1, kSell, 100, 29.5f, -70, 3010, 38, 24870);
  log.Open(50, 3, kBuy, 100, 20, 24860);
  log.Open(55, 2, kShort, 100, 50, 24850);
  log.Open(56, 4, kBuy, 100, 40, 24840);
  log.Close(58, 2, kCover, 100, 52, -220, 4990, 55, 24630);
  log.Open(59, 2, kShort, 100, 47, 24620);

  TestSummaryRecord& s = in.summary;
  s.systemNumber = 1;
  s.testedAccount.initialBalance = 25000;
  s.testedAccount.weeklyInvestment = 0;
  s.testedAccount.targetInvestment = 3000;
  s.testedAccount.commission = 10;
  s.universeMode = 1;
  s.firstWeek = 2;
  s.lastWeek = 60;
  // Must equal the sum of the net profits of the closing trades, since CheckReportInputs compares
  // the two.
  s.closedProfit = -350;
  // Closed −350, open positions +170, interest 1200 − 25.50 and dividends 60 make 1054.50.
  s.netProfit = 1054.5f;
  // The final balance of 26054.50 less the 1500 of stock.
  s.finalCash = 24554.5f;
  s.cashInvested = 25000;
  s.initialBalance = 25000;
  s.finalBalance = 26054.5f;
  s.sp500Balance = 32000;
  // ALFA short −4500, DELT 200 × 11 = 2200 and ECHO 3800.
  s.finalStockValue = 1500;
  s.highestBalance = 26500;
  s.highestBalanceWeek = 57;
  s.lowestBalance = 24400;
  s.lowestBalanceWeek = 12;
  s.minimumCash = 18000;
  s.minimumCashWeek = 56;
  s.maximumCash = 25600;
  s.maximumCashWeek = 20;
  s.maximumStock = 7000;
  s.maximumStockWeek = 56;
  s.minimumStock = -4990;
  s.minimumStockWeek = 4;
  s.interestEarned = 1200;
  s.interestPaid = -25.5f;
  s.dividendsReceived = 60;
  return f;
}

// Optional files are removed when the inputs lack them, so a directory used before keeps none of
// these from an earlier test.
Status WriteReportResults(const std::string& directory, const ReportInputs& inputs) {
  Status s = WriteAllRecords(JoinPath(directory, kSummaryFile),
                             std::vector<TestSummaryRecord>{inputs.summary});
  if (s) s = WriteAllRecords(JoinPath(directory, kTransactionFile), inputs.transactions);
  if (s) s = WriteAllRecords(JoinPath(directory, kStockListFile), inputs.stockList);
  // Results without a weekly series are those of a test written before the series existed:
  // they have no reptin4.vtd at all (an empty one is a damaged series).
  const std::string series = JoinPath(directory, kWeeklySeriesFile);
  // Only the emptiness of weeks decides here; weeklySeriesStored is not looked at.
  if (s && !inputs.weeks.empty()) s = WriteAllRecords(series, inputs.weeks);
  if (s && inputs.weeks.empty()) s = RemoveFileIfPresent(series);
  const std::string settings = JoinPath(directory, kTestedSettingsFile);
  if (s && inputs.testSettings) {
    const std::string text = TestSettingsJson(*inputs.testSettings);
    s = WriteFileAtomically(settings, std::vector<uint8_t>(text.begin(), text.end()));
  }
  if (s && !inputs.testSettings) s = RemoveFileIfPresent(settings);
  const std::string delistings = JoinPath(directory, kDelistingFile);
  if (s && inputs.delistings) {
    s = WriteFileAtomically(delistings, EncodeDelistings(*inputs.delistings));
  }
  if (s && !inputs.delistings) s = RemoveFileIfPresent(delistings);
  return s;
}

Status WriteReportResultsAsTested(const std::string& directory, const ReportInputs& inputs,
                                  const StoredSystem& tested) {
  Status s = WriteReportResults(directory, inputs);
  // The system's records are written last, and only beside results that were written in full.
  if (s) {
    s = WriteFileAtomically(JoinPath(directory, kTestedSystemFile),
                            EncodeTestedSystem({tested.system, tested.rules}));
  }
  return s;
}

StoredSystem FixtureSystem(const ReportFixture& fixture) {
  StoredSystem system;
  system.system.title.Assign(fixture.systemTitle);
  // The counts must match the rules stored below: one to buy and one to sell, in that order.
  system.system.ruleCount[kBuy] = 1;
  system.system.ruleCount[kSell] = 1;
  system.system.dateCreated.Assign("12-04-1998");
  Rule buy;
  buy.text.Assign("Current PRICE of STOCK crosses UP thru its 10 week moving avg");
  buy.kind = 72;
  Rule sell;
  sell.text.Assign("SELL if position remains open for 12 weeks.");
  sell.kind = 44;
  sell.isSuper = -1;
  system.rules = {buy, sell};
  return system;
}

Status WriteReportFixture(const std::string& directory, const ReportFixture& fixture) {
  Status s = WriteFixtureDatabase(directory, fixture.db);
  if (s) s = WriteReportResults(directory, fixture.inputs);
  // AppendSystem below is called without a check of its own, so an earlier failure has to return
  // here.
  if (!s) return s;
  int number = 0;
  s = AppendSystem(directory, FixtureSystem(fixture), number);
  if (s) s = CreateDefaultAccount(JoinPath(directory, kAccountFile));
  // Colours and the 640 × 350 graphics mode, so that the stock chart is drawn.
  ConfigRecord config = DefaultConfig();
  ApplyColourTable(config);
  ApplyGraphicsMode(config, 9);
  if (s) s = WriteConfig(JoinPath(directory, kConfigFile), config);
  return s;
}

}  // namespace vt
