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

// The weekly record of position p at a week straight from the source in memory (the database
// or the working table), without a call: nullptr for the working file or a week or position
// outside the source, which take the full fetch.
inline const WeeklyRecord* DirectWeekly(const EngineState& e, int week, int p) {
  const FetchState& f = e.fetch;
  if (f.sourceMode == kSourceDatabase) {
    const MarketDatabase& db = *e.db;
    if (week < 1 || week > db.weekCount || p < 1 || p > db.stockCount) return nullptr;
    const std::size_t i = static_cast<std::size_t>(week - 1) * static_cast<std::size_t>(db.stockCount) +
                          static_cast<std::size_t>(p - 1);
    return i < db.weekly.size() ? &db.weekly[i] : nullptr;
  }
  if (f.sourceMode == kSourceTable && f.working != nullptr) {
    const WorkingCopy& w = *f.working;
    if (week < f.baseWeek || p < 1 || p > w.positions) return nullptr;
    const std::size_t i = static_cast<std::size_t>(week - f.baseWeek) * static_cast<std::size_t>(w.positions) +
                          static_cast<std::size_t>(p - 1);
    return i < w.table.size() ? &w.table[i].weekly : nullptr;
  }
  return nullptr;
}

// v(w): the rule's value for position p at week w, in stored units (FetchStockWeek and the
// DataValueTable entry). p is the database stock number for the all-stocks universe and the
// working-copy position otherwise: the fetch source decides which. The stock's own weekly
// fields (volume, high, low, close, dividend paid) are read straight from the record in memory,
// which gives the same value as the fetch's table entry; everything else goes through
// FetchStockWeek. The record buffers are then those of an earlier fetch: a caller that needs
// them (ToDisplayUnits) uses FetchValueWithRecords.
inline float FetchValue(EngineState& e, int week, int p, int object, int variable) {
  if (object == kObjectStock && (variable <= kPrice || variable == kDividendPaid)) {
    if (const WeeklyRecord* w = DirectWeekly(e, week, p)) {
      switch (variable) {
        case kVolume: return w->volume;
        case kHigh: return w->high;
        case kLow: return w->low;
        case kPrice: return w->close;
        default: return w->dividendPaid;
      }
    }
  }
  FetchStockWeek(*e.db, e.fetch, week, p, object, variable);
  return e.fetch.table[object][variable];
}

// v(w) through FetchStockWeek, leaving the week's records in the fetch buffers.
inline float FetchValueWithRecords(EngineState& e, int week, int p, int object, int variable) {
  FetchStockWeek(*e.db, e.fetch, week, p, object, variable);
  return e.fetch.table[object][variable];
}

// Loads the weekly record of position p at a week (no table entry).
inline const WeeklyRecord& FetchWeekly(EngineState& e, int week, int p) {
  if (const WeeklyRecord* w = DirectWeekly(e, week, p)) {
    e.fetch.weekly = *w;
    return e.fetch.weekly;
  }
  FetchStockWeek(*e.db, e.fetch, week, p, 0, 0);
  return e.fetch.weekly;
}

}  // namespace vt
