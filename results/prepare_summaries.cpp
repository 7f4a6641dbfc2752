/*
 * Turns the stored results of a test into the figures the reports print. One SummaryPass fixes the
 * stocks and table sizes, replays the transactions in file order, values at the last week whatever
 * is still open, and only then totals the tables and derives averages and percentages. Trades are
 * added just to the long and short cells under open or closed; the both-sides and all-trades cells
 * are sums made at the end. The account figures come from the summary record instead of the
 * trades, and the delistings are counted last.
 */
#include <algorithm>
#include <cmath>

#include "data/dates.h"
#include "results/summaries.h"

namespace vt {

const char* ActionName(TradeAction action) {
  switch (action) {
    case TradeAction::kBuy:
      return "Buy  ";
    case TradeAction::kSell:
      return "Sell ";
    case TradeAction::kShort:
      return "Short";
    case TradeAction::kCover:
      return "Cover";
  }
  // An action outside the four gives blanks of the same five-character width as the names, so text
  // laid out in columns keeps its alignment.
  return "     ";
}

// Converts the amounts of the record to Money in one place, so that the ratios taken from them
// later start from cents and not from the stored values.
AccountMoney AccountMoneyOf(const TestSummaryRecord& s) {
  AccountMoney a;
  a.closedProfit = StoredMoney(s.closedProfit);
  a.netProfit = StoredMoney(s.netProfit);
  a.finalCash = StoredMoney(s.finalCash);
  a.cashInvested = StoredMoney(s.cashInvested);
  a.initialBalance = StoredMoney(s.initialBalance);
  a.finalBalance = StoredMoney(s.finalBalance);
  a.sp500Balance = StoredMoney(s.sp500Balance);
  a.finalStockValue = StoredMoney(s.finalStockValue);
  a.highestBalance = StoredMoney(s.highestBalance);
  a.lowestBalance = StoredMoney(s.lowestBalance);
  a.minimumCash = StoredMoney(s.minimumCash);
  a.maximumCash = StoredMoney(s.maximumCash);
  a.maximumStock = StoredMoney(s.maximumStock);
  a.minimumStock = StoredMoney(s.minimumStock);
  a.interestEarned = StoredMoney(s.interestEarned);
  a.interestPaid = StoredMoney(s.interestPaid);
  a.dividendsReceived = StoredMoney(s.dividendsReceived);
  return a;
}

// Valid only after SizeYearTables has set firstTableYear, and only for weeks whose year it took
// in; there is no range check here. With tables that start in 1985, a week of 1986 gives 1.
int YearIndex(const ReportSummaries& summaries, const MarketDatabase& db, int week) {
  return WeekYear(db, week) - summaries.firstTableYear;
}

namespace {

// A stock's position while the transactions are replayed.
struct StockPosition {
  // Signed: above zero for a long position, below zero for a short one, and zero when nothing is
  // open.
  int openShares = 0;
  // Carries the sign of the shares but adds the commission either way: 100 shares sold short at
  // $47.00 with a $10 commission give -4700 + 10 = -$4,690.
  Money openCost;
  int openWeek = 0;
  // Counted from 1, so the transaction itself is at index openRecord - 1.
  int openRecord = 0;
};

// A test stopped in its first week can have 0 as its last week; weeks count from 1, so anything
// lower reads the first week.
double Sp500(const MarketDatabase& db, int week) {
  return db.Calendar(week < 1 ? 1 : week).sp500;
}

// The S&P 500's change in percent between two weeks (0 when the index stood at 0).
double IndexChange(const MarketDatabase& db, int fromWeek, int toWeek) {
  const double from = Sp500(db, fromWeek);
  return Ratio((Sp500(db, toWeek) - from) * 100, from);
}

void AddTrade(PeriodTally& cell, Money netProfit, Money invested) {
  cell.count += 1;
  cell.netProfit += netProfit;
  cell.invested += invested;
}

void AddProfitable(Tally& cell, Money netProfit, Money invested) {
  cell.profitableCount += 1;
  cell.profitableProfit += netProfit;
  cell.profitableInvested += invested;
}

PeriodTally Sum(const PeriodTally& a, const PeriodTally& b) {
  PeriodTally s;
  s.count = a.count + b.count;
  s.netProfit = a.netProfit + b.netProfit;
  s.invested = a.invested + b.invested;
  return s;
}

Tally Sum(const Tally& a, const Tally& b) {
  Tally s;
  s.count = a.count + b.count;
  s.profitableCount = a.profitableCount + b.profitableCount;
  s.netProfit = a.netProfit + b.netProfit;
  s.profitableProfit = a.profitableProfit + b.profitableProfit;
  s.invested = a.invested + b.invested;
  s.profitableInvested = a.profitableInvested + b.profitableInvested;
  s.beatIndexCount = a.beatIndexCount + b.beatIndexCount;
  s.commissions = a.commissions + b.commissions;
  return s;
}

// Money ÷ money (or a count) in double, from the cents; `scale` multiplies the dividend.
double MoneyRatio(Money a, Money b, double scale = 1) {
  return Ratio(scale * static_cast<double>(a.cents), static_cast<double>(b.cents));
}
double Average(Money total, int count) {
  return Ratio(total.Dollars(), count);
}
// Dividing by the size of the whole leaves the sign of the result to the part alone, so a loss
// stays negative whatever the sign of the whole.
double Percent(Money part, Money whole) {
  return MoneyRatio(part, Abs(whole)) * 100;
}

void Derive(PeriodTally& cell) {
  cell.averageProfit = Average(cell.netProfit, cell.count);
  cell.percentProfit = Percent(cell.netProfit, cell.invested);
}

// The losing figures are what remains after the profitable ones, so a trade not counted as
// profitable is a losing one. 13 trades netting -$180, of which 6 made $1,500, leave 7 that lost
// $1,680. These differences must be taken before the averages and percentages that use them.
void Derive(Tally& cell) {
  cell.losingCount = cell.count - cell.profitableCount;
  cell.losingProfit = cell.netProfit - cell.profitableProfit;
  cell.losingInvested = cell.invested - cell.profitableInvested;
  cell.averageProfit = Average(cell.netProfit, cell.count);
  cell.averageProfitable = Average(cell.profitableProfit, cell.profitableCount);
  cell.averageLoss = Average(cell.losingProfit, cell.losingCount);
  cell.percentProfit = Percent(cell.netProfit, cell.invested);
  cell.percentProfitable = Percent(cell.profitableProfit, cell.profitableInvested);
  cell.percentLoss = Percent(cell.losingProfit, cell.losingInvested);
  cell.percentOfTradesProfitable = Ratio(100.0 * cell.profitableCount, cell.count);
  cell.percentBeatIndex = Ratio(100.0 * cell.beatIndexCount, cell.count);
}

constexpr TradeSide kSides[] = {TradeSide::kBoth, TradeSide::kLong, TradeSide::kShort};

// Both sides from long and short, then all trades from open and closed; then what follows.
template <class Cell>
void TotalAndDerive(SideStatusTable<Cell>& t) {
  // Both sides come first because the next loop also sums the kBoth row and needs its open and
  // closed cells filled. Sum carries over only counts and amounts; averages and percentages cannot
  // be added and are derived afresh for each cell.
  for (TradeStatus status : {TradeStatus::kOpen, TradeStatus::kClosed}) {
    t(TradeSide::kBoth, status) = Sum(t(TradeSide::kLong, status), t(TradeSide::kShort, status));
  }
  for (TradeSide side : kSides) {
    t(side, TradeStatus::kAll) = Sum(t(side, TradeStatus::kOpen), t(side, TradeStatus::kClosed));
  }
  for (TradeSide side : kSides) {
    for (TradeStatus status : {TradeStatus::kAll, TradeStatus::kOpen, TradeStatus::kClosed}) {
      Derive(t(side, status));
    }
  }
}

ReportUniverse BuildUniverse(const MarketDatabase& db, const ReportInputs& inputs) {
  ReportUniverse u;
  if (inputs.summary.universeMode == 1) {
    // Marking groups by number lists each one once and in ascending order, however the stocks are
    // ordered or repeated. Stocks with a group below 1 stay in the universe but add no group.
    std::vector<bool> groupSeen;
    for (const TestStockRecord& listed : inputs.stockList) {
      u.stocks.push_back(listed.stockNumber);
      const int g = db.Stock(listed.stockNumber).industryIndex;
      if (g < 1) continue;
      if (static_cast<int>(groupSeen.size()) <= g) groupSeen.resize(g + 1, false);
      groupSeen[g] = true;
    }
    for (int g = 1; g < static_cast<int>(groupSeen.size()); ++g) {
      if (groupSeen[g]) u.industries.push_back(g);
    }
  } else {
    for (int s = 1; s <= db.stockCount; ++s) u.stocks.push_back(s);
    for (int g = 1; g <= db.industryCount; ++g) u.industries.push_back(g);
  }
  return u;
}

// The years the tables must span: those of the test and of every transaction.
void SizeYearTables(const MarketDatabase& db, const ReportInputs& inputs, ReportSummaries& r) {
  // startYear and endYear remain those of the test, while the table years may reach further. If
  // the last week is recorded in 1999 and a trade of the interrupted week falls in 2000, endYear
  // is 1999 and the tables hold two years.
  r.startYear = WeekYear(db, inputs.summary.firstWeek);
  r.endYear = WeekYear(db, inputs.summary.lastWeek);
  r.firstTableYear = std::min(r.startYear, r.endYear);
  r.lastTableYear = std::max(r.startYear, r.endYear);
  auto take = [&](int week) {
    const int year = WeekYear(db, week);
    r.firstTableYear = std::min(r.firstTableYear, year);
    r.lastTableYear = std::max(r.lastTableYear, year);
  };
  for (const TransactionRecord& t : inputs.transactions) {
    take(t.week);
    // Only a closing refers back to an opening week; in an opening record that field is not used,
    // so it must not widen the tables.
    if (!IsOpening(static_cast<TradeAction>(t.action))) take(t.openWeek);
  }
  r.byYearClosed.resize(r.YearCount());
  r.byYearOpened.resize(r.YearCount());
}

// Adds into the summaries it is given, so it needs a newly made ReportSummaries and a single Run.
// It keeps references to the database and inputs, which must outlive it.
class SummaryPass {
 public:
  SummaryPass(const MarketDatabase& db, const ReportInputs& inputs, ReportSummaries& r)
      : db_(db), inputs_(inputs), r_(r) {}

  void Run() {
    r_.universe = BuildUniverse(db_, inputs_);
    SizeYearTables(db_, inputs_, r_);
    SizeStockAndGroupTables();
    for (std::size_t n = 0; n < inputs_.transactions.size(); ++n) Replay(n);
    // A losing run that lasts to the final closing is never ended by a profit, so it is compared
    // here. Positions still open do not count towards the run.
    r_.maxConsecutiveLosses = std::max(r_.maxConsecutiveLosses, lossRun_);
    for (int s : r_.universe.stocks) ValueIfOpen(s);
    for (auto& cell : r_.byYearClosed) TotalAndDerive(cell);
    for (auto& cell : r_.byYearOpened) TotalAndDerive(cell);
    for (auto& cell : r_.byIndustry) TotalAndDerive(cell);
    TotalAndDerive(r_.tally);
    AccountFigures();
  }

 private:
  // Stocks without a group share entry 0 of the group tables.
  int GroupOf(int stock) const { return std::max<int>(0, db_.Stock(stock).industryIndex); }

  void SizeStockAndGroupTables() {
    // A stock may carry a group number above the database's count, so the largest number found in
    // the universe also sets the size. The extra element in each table lets stock and group
    // numbers, which start at 1, serve directly as indexes.
    int groups = db_.industryCount;
    for (int s : r_.universe.stocks) groups = std::max(groups, GroupOf(s));
    r_.byIndustry.resize(groups + 1);
    r_.industryNetProfit.assign(groups + 1, Money{});
    r_.stockNetProfit.assign(db_.stockCount + 1, Money{});
    r_.stockTradeCount.assign(db_.stockCount + 1, 0);
    positions_.assign(db_.stockCount + 1, StockPosition{});
  }

  void Replay(std::size_t n) {
    const TransactionRecord& t = inputs_.transactions[n];
    // The record holds a place in the test's universe, counted from 1, and not a stock number; the
    // tables below are indexed by the stock number.
    const int s = r_.universe.StockAt(t.stockPosition);
    const auto action = static_cast<TradeAction>(t.action);
    const TradeSide side = SideOf(action);
    const int sign = side == TradeSide::kLong ? 1 : -1;
    StockPosition& position = positions_[s];
    const Money commission = StoredMoney(t.commission);
    // Opening commissions are booked as closed too, since it is not yet known whether the position
    // will be closed; ValueIfOpen moves those of surviving positions. With 23 records at $10, of
    // which 3 are still open, closed ends at $200 and open at $30.
    r_.tally(side, TradeStatus::kClosed).commissions += commission;
    if (IsOpening(action)) {
      // Successive openings add up in shares and cost, while the week and record follow the latest
      // one.
      position.openShares += sign * t.shares;
      position.openCost += DollarsToMoney(
          static_cast<double>(sign) * t.shares * StoredPrice(t.price) + commission.Dollars());
      position.openWeek = t.week;
      position.openRecord = static_cast<int>(n) + 1;
      return;
    }
    // A closing ends the whole position, whatever share count its record carries. Profit and
    // amount invested are taken from the record and not from the accumulated cost.
    position = StockPosition{};
    const int g = GroupOf(s);
    const Money profit = StoredMoney(t.netProfit);
    const Money invested = StoredMoney(t.amountInvested);
    r_.stockNetProfit[s] += profit;
    r_.stockTradeCount[s] += 1;
    r_.industryNetProfit[g] += profit;
    // The same trade is entered twice, by the year it closed and by the year it opened, so the two
    // tables must not be added together.
    AddTrade(r_.byYearClosed[YearIndex(r_, db_, t.week)](side, TradeStatus::kClosed), profit,
             invested);
    AddTrade(r_.byYearOpened[YearIndex(r_, db_, t.openWeek)](side, TradeStatus::kClosed), profit,
             invested);
    AddTrade(r_.byIndustry[g](side, TradeStatus::kClosed), profit, invested);
    Tally& cell = r_.tally(side, TradeStatus::kClosed);
    cell.count += 1;
    cell.netProfit += profit;
    cell.invested += invested;
    // A trade with nothing invested has no percent profit to set against the index.
    if (invested.cents != 0 &&
        MoneyRatio(profit, invested, 100) > IndexChange(db_, t.openWeek, t.week)) {
      cell.beatIndexCount += 1;
    }
    if (profit.IsProfit()) {
      r_.maxConsecutiveLosses = std::max(r_.maxConsecutiveLosses, lossRun_);
      lossRun_ = 0;
      AddProfitable(cell, profit, invested);
    } else {
      // Whatever IsProfit does not accept lengthens the losing run.
      lossRun_ += 1;
    }
  }

  void ValueIfOpen(int s) {
    StockPosition& position = positions_[s];
    // Zero shares means the stock was never traded, was closed, or has already been valued under
    // an earlier listing.
    if (position.openShares == 0) return;
    OpenPosition p;
    p.stock = s;
    p.side = position.openShares > 0 ? TradeSide::kLong : TradeSide::kShort;
    p.openWeek = position.openWeek;
    p.openRecord = position.openRecord;
    p.openShares = position.openShares;
    p.openCost = position.openCost;
    position = StockPosition{};  // a stock listed twice is valued once
    const int lastWeek = inputs_.summary.lastWeek;
    const WeeklyRecord now = db_.Weekly(lastWeek, s);
    p.splitAtOpen = db_.Weekly(p.openWeek, s).splitDivisor;
    p.splitNow = now.splitDivisor;
    p.currentPrice = Ratio(now.close, p.splitNow) * 10;
    // A split since the opening changes the share count: 100 shares with the divisor going from 10
    // to 20 become 200. A zero divisor at the last week makes price, shares and value 0, so the
    // whole cost shows as a loss.
    p.currentShares = Ratio(static_cast<double>(p.openShares) * p.splitNow, p.splitAtOpen);
    p.currentValue = DollarsToMoney(p.currentPrice * p.currentShares);
    // The signs make this work for both sides: a short with a cost of -$4,690 and a value now of
    // -$4,500 gains $190.
    p.unrealised = p.currentValue - p.openCost;
    const TransactionRecord& opening = inputs_.transactions[p.openRecord - 1];
    p.openingCommission = StoredMoney(opening.commission);
    // Restates the opening price per present share so it compares with currentPrice: $20 with the
    // divisor going from 10 to 20 becomes $10.
    p.adjustedOpenPrice = Ratio(p.splitAtOpen, p.splitNow) * StoredPrice(opening.price);
    // Divides by the signed cost, so a short that gains shows a negative change: 190 against -4690
    // is -4.1%. The index comparison below uses the size of the cost instead and sees +4.1%.
    p.percentChange = MoneyRatio(p.unrealised, p.openCost, 100);

    const int g = GroupOf(s);
    const Money invested = Abs(p.openCost);
    r_.stockNetProfit[s] += p.unrealised;
    r_.stockTradeCount[s] += 1;
    r_.industryNetProfit[g] += p.unrealised;
    Tally& cell = r_.tally(p.side, TradeStatus::kOpen);
    cell.netProfit += p.unrealised;
    cell.invested += invested;
    cell.count += 1;
    cell.commissions += p.openingCommission;
    // Takes back what Replay booked as closed, so that the all-trades total counts this commission
    // once.
    r_.tally(p.side, TradeStatus::kClosed).commissions -= p.openingCommission;
    AddTrade(r_.byYearOpened[YearIndex(r_, db_, p.openWeek)](p.side, TradeStatus::kOpen),
             p.unrealised, invested);
    AddTrade(r_.byIndustry[g](p.side, TradeStatus::kOpen), p.unrealised, invested);
    if (p.unrealised.IsProfit()) AddProfitable(cell, p.unrealised, invested);
    if (invested.cents != 0 && 100 / invested.Dollars() * p.unrealised.Dollars() >
                                   IndexChange(db_, p.openWeek, lastWeek)) {
      cell.beatIndexCount += 1;
    }
    r_.openPositions.push_back(p);
  }

  void AccountFigures() {
    const TestSummaryRecord& s = inputs_.summary;
    const AccountMoney& a = r_.account = AccountMoneyOf(s);
    r_.percentProfit = MoneyRatio(a.netProfit, a.cashInvested, 100);
    r_.sp500EquivalentPercent = MoneyRatio(a.sp500Balance - a.cashInvested, a.cashInvested, 100);
    // The 52.0 keeps the division in floating point, so part years count: 58 weeks are about 1.115
    // years.
    r_.yearsTested = (s.lastWeek - s.firstWeek) / 52.0;
    // The growth is compounded on the size of the gain or loss and the sign put back, so that
    // a gain and a loss of the same size give annual figures of the same size. A test shorter
    // than a week has no annual figure.
    if (r_.yearsTested > 0) {
      // A gain of 44% over 104 weeks gives 1.44 ^ (1 / 2) - 1 = 20%, and a loss of 44% gives -20%.
      const double sign = r_.percentProfit > 0 ? 1 : r_.percentProfit < 0 ? -1 : 0;
      r_.annualizedPercent =
          sign * (std::pow(1 + std::fabs(r_.percentProfit) * 0.01, 1 / r_.yearsTested) - 1) * 100;
    }
    r_.firstDate = FormatWeekDate(db_, s.firstWeek);
    r_.lastDate = FormatWeekDate(db_, s.lastWeek);
    r_.highestBalanceDate = FormatWeekDate(db_, s.highestBalanceWeek);
    r_.lowestBalanceDate = FormatWeekDate(db_, s.lowestBalanceWeek);
    r_.minimumCashDate = FormatWeekDate(db_, s.minimumCashWeek);
    r_.maximumCashDate = FormatWeekDate(db_, s.maximumCashWeek);
    r_.maximumStockDate = FormatWeekDate(db_, s.maximumStockWeek);
    r_.minimumStockDate = FormatWeekDate(db_, s.minimumStockWeek);
  }

  const MarketDatabase& db_;
  const ReportInputs& inputs_;
  ReportSummaries& r_;
  std::vector<StockPosition> positions_;  // by stock number
  int lossRun_ = 0;
};

}  // namespace

ReportSummaries PrepareSummaries(const MarketDatabase& db, const ReportInputs& inputs) {
  ReportSummaries r;
  SummaryPass(db, inputs, r).Run();
  // These trades are already in the tallies as ordinary closings; here they are only counted
  // apart. An empty list still sets delistingsKept, which tells it from results that hold no list.
  if (inputs.delistings) {
    r.delistingsKept = true;
    for (const int32_t record : *inputs.delistings) {
      // Record numbers count from 1, and those outside the transactions are passed over without
      // being counted.
      if (record < 1 || static_cast<std::size_t>(record) > inputs.transactions.size()) continue;
      ++r.delistingCount;
      r.delistingNetProfit +=
          StoredMoney(inputs.transactions[static_cast<std::size_t>(record - 1)].netProfit);
    }
  }
  return r;
}

}  // namespace vt
