// The state of one back-test: positions, the simulated account, the running figures of the rules
// and the fetch state, held in one record that the engine's procedures work on.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "data/fetch.h"
#include "data/market_database.h"
#include "data/settings_records.h"
#include "tester/test_rules.h"

namespace vt {

class TestObserver;
class ResultSink;

struct PositionState {
  int32_t shares = 0;   // at the share basis of the opening week: + long, − short, 0 flat
  float costBasis = 0;  // cash flow of the opening trade net of its commission
  int lastTradeWeek = 0;
  float peakValue = 0;     // dollar trailing stop reference, 0 = not started
  float extremePrice = 0;  // percent trailing stop reference, 0 = not started
};

struct AccountState {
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
  float highestBalance = 0;
  int highestBalanceWeek = 0;
  float lowestBalance = 0;
  int lowestBalanceWeek = 0;
  float maximumCash = 0;
  int maximumCashWeek = 0;
  float minimumCash = 0;
  int minimumCashWeek = 0;
  float maximumStock = 0;
  int maximumStockWeek = 0;
  float minimumStock = 0;
  int minimumStockWeek = 0;
  float sp500Units = 0;
  float sp500Borrowed = 0;
  std::vector<float> sp500Equivalent;  // per calendar week, [0 .. weekCount]
  std::vector<float> balanceHistory;   // per calendar week, [0 .. weekCount]
};

// The account settings as the test uses them.
struct TradingTerms {
  AccountSettings settings;  // as entered (written into the summary)
  float commission = 0;      // rounded to a whole dollar
  float earnFactor = 1;      // 1 + cashRate / 52
  float payFactor = 1;       // 1 + borrowRate / 52
};

// The figures of the last trade.
struct TradeFigures {
  int week = 0;
  int position = 0;
  int action = 0;
  int32_t shares = 0;       // shares traded (positive)
  float price = 0;          // P
  float value = 0;          // V
  float cashFlow = 0;       // F
  float commission = 0;     // C
  float netProfit = 0;      // of a close
  float percentProfit = 0;  // of a close
  float investedAmount = 0;  // of a close: |costBasis|
  int openWeek = 0;          // of a close
  int32_t openingShares = 0;  // of a close: the shares at the opening week's basis
  bool closing = false;
};

// A running figure of one rule for one position. `period` is the week (or, for a quarterly
// variable, the quarter) the figure was last brought up to date; kNotStarted means the next
// evaluation rebuilds it over its whole window.
struct RunningFigure {
  static constexpr int32_t kNotStarted = INT32_MIN;
  float value = 0;
  int32_t period = kNotStarted;
};

// Running-figure tables: slot × (positions + 1). Column 0 is shared by the market-wide rules,
// whose figures do not depend on the stock; columns 1 .. n belong to the positions.
struct FigureTables {
  int columns = 0;  // positions + 1
  std::vector<RunningFigure> averages;        // averageSums
  std::vector<RunningFigure> secondAverages;  // secondAverageSums (kind 73)
  std::vector<RunningFigure> variability;     // variabilitySums
  std::vector<RunningFigure> highs;           // windowHighs
  std::vector<RunningFigure> lows;            // windowLows
  std::vector<float> rings;                   // ring × columns × (ringLength + 1)
  int ringLength = 0;

  RunningFigure& At(std::vector<RunningFigure>& table, int slot, int column) {
    return table[static_cast<std::size_t>(slot - 1) * columns + column];
  }
  float* Ring(int ring, int column) {
    return rings.data() + (static_cast<std::size_t>(ring - 1) * columns + column) *
                              (static_cast<std::size_t>(ringLength) + 1);
  }
};

struct EngineState {
  const MarketDatabase* db = nullptr;
  FetchState fetch;
  SystemRules* system = nullptr;
  PreparedRules prepared;
  FigureTables figures;
  TradingTerms terms;
  AccountState account;
  std::vector<PositionState> positions;  // [1 .. n]; [0] unused
  int positionCount = 0;
  int firstWeek = 0;
  int lastWeek = 0;
  int firstTradingWeek = 0;
  bool marketRulesSettled[5] = {};
  TradeFigures lastTrade;
  // Carried into the opening records: the fields of the previous closing record.
  float lastClosingNetProfit = 0;
  int lastClosingOpenWeek = 0;
  const char* message = nullptr;  // the message row as last shown
  bool pauseAfterTrade = false;
  int64_t ruleEvaluations = 0;
  int64_t transactions = 0;
  TestObserver* observer = nullptr;
  ResultSink* sink = nullptr;
};

// v(w): the rule's value for position p at week w, in stored units (FetchStockWeek and the
// DataValueTable entry). p is the database stock number for the all-stocks universe and the
// working-copy position otherwise: the fetch source decides which.
inline float FetchValue(EngineState& e, int week, int p, int object, int variable) {
  FetchStockWeek(*e.db, e.fetch, week, p, object, variable);
  return e.fetch.table[object][variable];
}

// Loads the weekly record of position p at a week (no table entry).
inline const WeeklyRecord& FetchWeekly(EngineState& e, int week, int p) {
  FetchStockWeek(*e.db, e.fetch, week, p, 0, 0);
  return e.fetch.weekly;
}

}  // namespace vt
