// The book of one back-test: the positions, the simulated account and the terms it trades on,
// with the counts of what it booked. Only the account's procedures (tester/account.h) and the
// classes that decide a trade change it.
#pragma once

#include <cstdint>
#include <vector>

#include "data/settings_records.h"
#include "data/test_settings.h"

namespace vt {

struct PositionState {
  int32_t shares = 0;   // at the share basis of the opening week: + long, − short, 0 flat
  float costBasis = 0;  // cash flow of the opening trade net of its commission
  int lastTradeWeek = 0;
  float peakValue = 0;     // dollar trailing stop reference, 0 = not started
  float extremePrice = 0;  // percent trailing stop reference, 0 = not started
  // Bit c set: the running figures of exit class c stand reset for this position (nothing but
  // an evaluation of that class changes them, so a reset need not be repeated).
  uint8_t figuresReset = 0;
};

// The highest (or lowest) value a figure of the account reached and the first week it reached it.
enum class ExtremeSide : uint8_t { kHighest, kLowest };
template <ExtremeSide kSide>
struct ExtremeValue {
  float value = 0;
  int week = 0;

  // Starts the extreme at a value.
  void Start(float x, int w) {
    value = x;
    week = w;
  }
  // Takes x of week w when it goes beyond the extreme (a tie keeps the earlier week); true when
  // it did.
  bool Track(float x, int w) {
    if (kSide == ExtremeSide::kHighest ? !(x > value) : !(x < value)) return false;
    value = x;
    week = w;
    return true;
  }
};
using Highest = ExtremeValue<ExtremeSide::kHighest>;
using Lowest = ExtremeValue<ExtremeSide::kLowest>;

// The account's figures without its weekly histories.
struct AccountFigures {
  float cash = 0;
  float longValue = 0;
  float shortValue = 0;
  float shortProceeds = 0;
  float netStockValue = 0;
  float totalBalance = 0;
  float totalInvested = 0;
  float netProfit = 0;
  float closedProfit = 0;
  int winningTrades = 0;
  int losingTrades = 0;
  float weekDividends = 0;
  float dividendsTotal = 0;
  float interestEarned = 0;
  float interestPaid = 0;
  Highest highestBalance;
  Lowest lowestBalance;
  Highest maximumCash;
  Lowest minimumCash;
  Highest maximumStock;  // net stock value
  Lowest minimumStock;
  float sp500Units = 0;
  float sp500Borrowed = 0;
  // Money of the S&P 500 equivalent waiting for a week with an index value to buy units (the
  // start, weekly investments and borrowing of weeks whose index is 0), and the last index value
  // that units were valued at (0 before the first).
  float sp500Waiting = 0;
  float sp500LastIndex = 0;
  // The costs beyond the flat commission, totalled only when extended costs are in force.
  float commissionsPaid = 0;
  float slippagePaid = 0;  // shares × the distance of each fill from its price
  float borrowFeesPaid = 0;
};

struct AccountState : AccountFigures {
  std::vector<float> sp500Equivalent;  // per calendar week, [0 .. weekCount]
  std::vector<float> balanceHistory;   // per calendar week, [0 .. weekCount]
};

// The account settings as the test uses them.
struct TradingTerms {
  AccountSettings settings;    // as entered (written into the summary)
  float commission = 0;        // rounded to a whole dollar
  float earnFactor = 1;        // 1 + cashRate / 52
  float payFactor = 1;         // 1 + borrowRate / 52
  CostSettings costs;          // of the test settings
  bool extendedCosts = false;  // costs differ from the flat commission alone
  // Sizing, limits and ranking of the test settings; sizedOrders when an order is sized by
  // them rather than by the account's target alone.
  SizingSettings sizing;
  PositionLimits limits;
  CandidateChoice ranking;
  bool sizedOrders = false;
};

// The figures of the last trade.
struct TradeFigures {
  int week = 0;
  int position = 0;
  int action = 0;
  int32_t shares = 0;         // shares traded (positive)
  float price = 0;            // P
  float value = 0;            // V
  float cashFlow = 0;         // F
  float commission = 0;       // C
  float slippage = 0;         // shares × |fill − price of the week|, extended costs only
  float netProfit = 0;        // of a close
  float percentProfit = 0;    // of a close
  float investedAmount = 0;   // of a close: |costBasis|
  int openWeek = 0;           // of a close
  int32_t openingShares = 0;  // of a close: the shares at the opening week's basis
  bool closing = false;
};

// Entry signals the test could not take.
struct SkippedSignals {
  int64_t forCash = 0;   // the account's limit on new positions, or an order sized to nothing
  int64_t forSlots = 0;  // every slot the position limits allow was taken
};

// Why the entry classes cannot open a position: the account's limit on new positions.
enum class AccountLimit : uint8_t {
  kNone,             // none: a position can be opened
  kOutOfCash,        // no borrowing, and the cash less the target investment is $1,000 short
  kNotEnoughMargin,  // 50 % margin, and the margin does not cover the target investment
};

struct Book {
  TradingTerms terms;
  AccountState account;
  std::vector<PositionState> positions;  // [1 .. n]; [0] unused
  int openPositions = 0;  // positions holding shares at the close of the week being tested
  TradeFigures lastTrade;
  // Carried into the opening records: the fields of the previous closing record.
  float lastClosingNetProfit = 0;
  int lastClosingOpenWeek = 0;
  int64_t transactions = 0;
  int64_t delistings = 0;  // positions closed because their stock stopped being listed
  SkippedSignals skipped;  // with sizing, limits or a ranking in force
};

}  // namespace vt
