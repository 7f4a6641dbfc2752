// The figures of the last test, worked out once per run of the report program: every trade
// tallied by side and status, by the year it closed and the year it opened, by industry group
// and by stock; the positions still open valued at the last week of the test; and the account
// figures of the summary record. Every report page and every export reads them from here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/market_database.h"
#include "data/money.h"
#include "results/report_inputs.h"

namespace vt {

enum class TradeSide : int { kBoth = 0, kLong = 1, kShort = 2 };
// kOpen: still open at the last week of the test.
enum class TradeStatus : int { kAll = 0, kOpen = 1, kClosed = 2 };

// The trade action of a transaction record, and what follows from it.
enum class TradeAction : int { kBuy = 1, kSell = 2, kShort = 3, kCover = 4 };
inline TradeSide SideOf(TradeAction action) {
  return action == TradeAction::kBuy || action == TradeAction::kSell ? TradeSide::kLong
                                                                     : TradeSide::kShort;
}
inline bool IsOpening(TradeAction action) {
  return action == TradeAction::kBuy || action == TradeAction::kShort;
}
// The five-character column text: "Buy  ", "Sell ", "Short", "Cover".
const char* ActionName(TradeAction action);

// One cell of trades: counted, summed in cents, and the figures derived from the sums (a figure
// whose divisor is zero is 0; averages and percentages in double from the cents).
struct Tally {
  int count = 0;
  int profitableCount = 0;  // net profit above 0 cents
  Money netProfit;
  Money profitableProfit;
  Money invested;
  Money profitableInvested;
  int beatIndexCount = 0;  // percent profit above the S&P 500's change over the same weeks
  Money commissions;

  int losingCount = 0;
  Money losingProfit;
  Money losingInvested;
  double averageProfit = 0;
  double averageProfitable = 0;
  double averageLoss = 0;
  double percentProfit = 0;  // of the amount invested
  double percentProfitable = 0;
  double percentLoss = 0;
  double percentOfTradesProfitable = 0;  // 100 × profitableCount / count
  double percentBeatIndex = 0;           // 100 × beatIndexCount / count
};

// The smaller cell of the year and group tables.
struct PeriodTally {
  int count = 0;
  Money netProfit;
  Money invested;
  double averageProfit = 0;
  double percentProfit = 0;
};

// Nine cells, one per side and status.
template <class Cell>
class SideStatusTable {
 public:
  Cell& operator()(TradeSide side, TradeStatus status) { return cells_[Index(side, status)]; }
  const Cell& operator()(TradeSide side, TradeStatus status) const {
    return cells_[Index(side, status)];
  }

 private:
  static std::size_t Index(TradeSide side, TradeStatus status) {
    return static_cast<std::size_t>(side) * 3 + static_cast<std::size_t>(status);
  }
  std::array<Cell, 9> cells_{};
};

// The stocks and groups of the test. Position k (1-based) of the transactions is stock
// stocks[k − 1].
struct ReportUniverse {
  std::vector<int> stocks;
  // The groups of the tested stocks, ascending (every group of the database for a test of all
  // stocks).
  std::vector<int> industries;
  int StockAt(int position) const {
    return position >= 1 && position <= static_cast<int>(stocks.size()) ? stocks[position - 1] : 0;
  }
};

// A position still open at the last week of the test, valued at that week's close.
struct OpenPosition {
  int stock = 0;
  TradeSide side = TradeSide::kLong;
  int openWeek = 0;
  int openRecord = 0;   // 1-based record of the opening transaction
  int openShares = 0;   // signed: + long, − short
  Money openCost;       // signed: shares × price + commission of the opening
  int splitAtOpen = 0;  // the week's split divisor at the opening and at the last week
  int splitNow = 0;
  double currentPrice = 0;   // the last week's close in dollars as traded
  double currentShares = 0;  // signed, adjusted for splits since the opening
  Money currentValue;        // current price × current shares
  Money unrealised;          // currentValue − openCost
  Money openingCommission;
  // The opening price brought to today's share basis, and the change since then in percent of
  // the signed cost (so a short that gained shows a negative change).
  double adjustedOpenPrice = 0;
  double percentChange = 0;
};

// The money of the summary record, each figure its single rounded to the cent.
struct AccountMoney {
  Money closedProfit, netProfit, finalCash, cashInvested, initialBalance, finalBalance,
      sp500Balance, finalStockValue, highestBalance, lowestBalance, minimumCash, maximumCash,
      maximumStock, minimumStock, interestEarned, interestPaid, dividendsReceived;
};
AccountMoney AccountMoneyOf(const TestSummaryRecord& summary);

struct ReportSummaries {
  ReportUniverse universe;
  AccountMoney account;

  SideStatusTable<Tally> tally;

  // Calendar years with four digits: the year of the first and last week of the test, and the
  // years the tables span (the test's years and those of every transaction, so no trade falls
  // outside them).
  int startYear = 0;
  int endYear = 0;
  int firstTableYear = 0;
  int lastTableYear = 0;
  // Index year − firstTableYear.
  std::vector<SideStatusTable<PeriodTally>> byYearClosed;
  std::vector<SideStatusTable<PeriodTally>> byYearOpened;
  int YearCount() const { return lastTableYear - firstTableYear + 1; }

  // Index by group record number (0 unused; sized for every group a stock names).
  std::vector<SideStatusTable<PeriodTally>> byIndustry;
  std::vector<Money> industryNetProfit;
  // Index by stock number (0 unused).
  std::vector<Money> stockNetProfit;
  std::vector<int> stockTradeCount;

  std::vector<OpenPosition> openPositions;  // in universe order

  // The positions closed because their stock stopped being listed, and their net profit; only
  // results of a database with listing spans keep them (delistingsKept).
  bool delistingsKept = false;
  int delistingCount = 0;
  Money delistingNetProfit;

  int maxConsecutiveLosses = 0;
  double percentProfit = 0;  // of the cash invested
  double sp500EquivalentPercent = 0;
  double yearsTested = 0;
  double annualizedPercent = 0;

  std::string firstDate, lastDate;
  std::string highestBalanceDate, lowestBalanceDate, minimumCashDate, maximumCashDate,
      maximumStockDate, minimumStockDate;
};

// The whole statistics pass over checked inputs (CheckReportInputs).
ReportSummaries PrepareSummaries(const MarketDatabase& db, const ReportInputs& inputs);

// The year index of a week in the year tables.
int YearIndex(const ReportSummaries& summaries, const MarketDatabase& db, int week);

// a / b, or 0 when b is 0.
inline double Ratio(double a, double b) {
  return b != 0 ? a / b : 0.0;
}

}  // namespace vt
