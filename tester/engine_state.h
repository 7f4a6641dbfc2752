// The state of one back-test: positions, the simulated account, the running figures of the rules
// and the fetch state, held in one record that the engine's procedures work on.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "data/bytes.h"
#include "data/fetch.h"
#include "data/market_database.h"
#include "data/settings_records.h"
#include "data/test_settings.h"
#include "tester/backtest_rules.h"
#include "tester/candidate_choice.h"

namespace vt {

class TestObserver;
class ResultSink;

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

// A running figure of one rule for one position. `period` is the week (or, for a quarterly
// average or variability sum, the quarter) the figure was last brought up to date; kNotStarted
// means the next evaluation rebuilds it over its whole window. `start` is the week a quarterly
// window high or low was started in: the weeks its window holds follow from it.
struct RunningFigure {
  static constexpr int32_t kNotStarted = INT32_MIN;
  float value = 0;
  int32_t period = kNotStarted;
  int32_t start = kNotStarted;
};

// Running-figure tables: slot × (positions + 1). Column 0 is shared by the market-wide rules,
// whose figures do not depend on the stock; columns 1 .. n belong to the positions.
struct FigureTables {
  int columns = 0;                            // positions + 1
  std::vector<RunningFigure> averages;        // averageSums
  std::vector<RunningFigure> secondAverages;  // secondAverageSums (two averages crossing)
  std::vector<RunningFigure> variability;     // variabilitySums
  std::vector<RunningFigure> highs;           // windowHighs
  std::vector<RunningFigure> lows;            // windowLows
  // The ring buffers of the window rules: ringLength values per ring and column, of which a rule
  // of K values uses the first K as a circle. ringHeads holds where the newest value stands;
  // the older ones follow it round the circle, the oldest just before it.
  std::vector<float> rings;        // ring × columns × ringLength
  std::vector<int32_t> ringHeads;  // ring × columns
  int ringLength = 0;

  RunningFigure& At(std::vector<RunningFigure>& table, int slot, int column) {
    return table[static_cast<std::size_t>(slot - 1) * columns + column];
  }
  float* Ring(int ring, int column) {
    return rings.data() + RingNumber(ring, column) * static_cast<std::size_t>(ringLength);
  }
  int32_t& RingHead(int ring, int column) { return ringHeads[RingNumber(ring, column)]; }

 private:
  std::size_t RingNumber(int ring, int column) const {
    return static_cast<std::size_t>(ring - 1) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column);
  }
};

// The stock-weeks in memory that the engine reads the stock's own weekly fields from: wkly.vtd
// of the database for every stock, or the working table for a list. Each stored record begins
// with the stock's weekly record. No bytes for the working file (or before AttachStockWeekSource):
// every read then goes through FetchStockWeek.
struct StockWeekSource {
  const uint8_t* bytes = nullptr;  // the record of position 1 in the first week held
  std::size_t recordSize = 0;
  std::size_t weekStride = 0;  // bytes from a week's record of a position to the next week's
  int positions = 0;           // records per week
  int firstWeek = 1;
  unsigned weeks = 0;  // weeks held

  // The record of position p at a week, nullptr outside the weeks and positions held.
  const uint8_t* Record(int week, int p) const {
    // Weeks before the first wrap round to large unsigned offsets: one compare covers both ends.
    if (static_cast<unsigned>(week - firstWeek) >= weeks || p < 1 || p > positions) return nullptr;
    return bytes + static_cast<std::size_t>(week - firstWeek) * weekStride +
           static_cast<std::size_t>(p - 1) * recordSize;
  }
};

// Why the entry classes cannot open a position: the account's limit on new positions.
enum class AccountLimit : uint8_t {
  kNone,             // none: a position can be opened
  kOutOfCash,        // no borrowing, and the cash less the target investment is $1,000 short
  kNotEnoughMargin,  // 50 % margin, and the margin does not cover the target investment
};

struct EngineState {
  const MarketDatabase* db = nullptr;
  FetchState fetch;
  StockWeekSource inMemory;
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
  int openPositions = 0;  // positions holding shares at the close of the week being tested
  bool marketRulesSettled[5] = {};
  TradeFigures lastTrade;
  // Carried into the opening records: the fields of the previous closing record.
  float lastClosingNetProfit = 0;
  int lastClosingOpenWeek = 0;
  AccountLimit limit = AccountLimit::kNone;  // as the observer was last told
  bool limitTold = false;                    // whether it was told any yet
  int64_t ruleEvaluations = 0;
  int64_t transactions = 0;
  TestObserver* observer = nullptr;
  bool observerFollowsStocks = true;  // the observer's FollowsEachStock
  // The running figures a class resets for a position when it is disabled (PlanClassResets):
  // for each figure of its rules that depends on the stock, the figure of column 0, so that the
  // position's is [p].
  std::vector<RunningFigure*> classResets[5];
  ResultSink* sink = nullptr;
  // The listing span of each position's stock, [1 .. n]; empty when every stock is listed in
  // every week (a database without spans). Outside its span a stock is neither tested nor
  // valued; a position open at its last listed week is closed there (a delisting).
  std::vector<int16_t> listedFrom;
  std::vector<int16_t> listedTo;
  int64_t delistings = 0;  // positions closed because their stock stopped being listed
  ChoiceState choice;      // the week's entry signals, when the test chooses among them
};

// Points the engine's direct reads at the stock-weeks in memory of its fetch source: wkly.vtd of
// the database, or the working table. Called once the source is set (the working copy built).
inline void AttachStockWeekSource(EngineState& e) {
  StockWeekSource& m = e.inMemory;
  m = StockWeekSource{};
  const FetchState& f = e.fetch;
  int lastWeek = 0;
  if (f.sourceMode == kSourceDatabase && e.db != nullptr && !e.db->weekly.empty()) {
    m.bytes = e.db->weekly.data();
    m.recordSize = WeeklyRecord::kSize;
    m.positions = e.db->stockCount;
    m.firstWeek = 1;
    lastWeek = e.db->weekCount;  // the file holds at least weekCount × stockCount records
  } else if (f.sourceMode == kSourceTable && f.working != nullptr && !f.working->table.empty()) {
    const WorkingCopy& w = *f.working;
    m.bytes = w.table.data();
    m.recordSize = StockWeekRecord::kSize;
    m.positions = w.positions;
    m.firstWeek = w.baseWeek;
    lastWeek = w.baseWeek +
               static_cast<int>(w.table.size() / StockWeekRecord::kSize /
                                static_cast<std::size_t>(w.positions)) -
               1;
  }
  if (m.bytes == nullptr) return;
  m.weekStride = static_cast<std::size_t>(m.positions) * m.recordSize;
  m.weeks = static_cast<unsigned>(std::max(0, lastWeek - m.firstWeek + 1));
}

// The stored weekly record of position p at a week in memory, without a call: nullptr for the
// working file or a week or position outside the source, which take the full fetch.
inline const uint8_t* InMemoryWeekly(const EngineState& e, int week, int p) {
  return e.inMemory.Record(week, p);
}

// v(w) through FetchStockWeek, leaving the week's records in the fetch buffers.
inline float FetchValueWithRecords(EngineState& e, int week, int p, DataObject object,
                                   DataVariable variable) {
  FetchStockWeek(*e.db, e.fetch, week, p, object, variable);
  return e.fetch.table[Index(object)][Index(variable)];
}

// v(w) of a variable whose weekly-record field lies at byte `field` (WeeklyFieldOffset, −1 for
// the other variables): the field is read straight from the stored record in memory, which
// gives the same value as the fetch's table entry; everything else goes through FetchStockWeek.
inline float FetchValueAt(EngineState& e, int week, int p, DataObject object, DataVariable variable,
                          int field) {
  if (field >= 0) {
    if (const uint8_t* w = InMemoryWeekly(e, week, p)) return GetInt16(w + field);
  }
  return FetchValueWithRecords(e, week, p, object, variable);
}

// v(w): the value of (object, variable) for position p at week w, in stored units
// (FetchStockWeek and the DataValueTable entry). p is the database stock number for the
// all-stocks universe and the working-copy position otherwise: the fetch source decides which.
// The record buffers are then those of an earlier fetch: a caller that needs them
// (ToDisplayUnits) uses FetchValueWithRecords.
inline float FetchValue(EngineState& e, int week, int p, DataObject object, DataVariable variable) {
  return FetchValueAt(e, week, p, object, variable, WeeklyFieldOffset(object, variable));
}

// The stored weekly records of one position in memory, week by week: its place in the source
// is worked out once. No records for the working file (or a position outside the source).
class PositionRecords {
 public:
  PositionRecords(const StockWeekSource& m, int position) {
    if (m.bytes != nullptr && position >= 1 && position <= m.positions) {
      column_ = m.bytes + static_cast<std::size_t>(position - 1) * m.recordSize;
      stride_ = m.weekStride;
      firstWeek_ = m.firstWeek;
      weeks_ = m.weeks;
    }
  }

  // The stored weekly record at a week, nullptr when it is not in memory.
  const uint8_t* Record(int week) const {
    if (static_cast<unsigned>(week - firstWeek_) >= weeks_) return nullptr;  // as in Record above
    return column_ + static_cast<std::size_t>(week - firstWeek_) * stride_;
  }

 private:
  const uint8_t* column_ = nullptr;  // the position's record in the first week held
  std::size_t stride_ = 0;           // bytes from one week's record to the next
  int firstWeek_ = 1;
  unsigned weeks_ = 0;  // weeks held (none without a source in memory)
};

// v(w) of one rule for one position, week by week. A variable that is a field of the stock's
// weekly record (the rule's weeklyField, worked out by PrepareRules) is read straight from the
// stored record in memory, which gives the same value as the fetch's table entry; every other
// variable, and any week outside the memory, goes through FetchStockWeek.
class RuleValues {
 public:
  RuleValues(EngineState& state, const TestRule& rule, int position, const PositionRecords& records)
      : e(state), r(rule), p(position), field_(rule.weeklyField), records_(records) {}

  float operator()(int week) const {
    if (field_ >= 0) {
      if (const uint8_t* w = records_.Record(week)) return GetInt16(w + field_);
    }
    return Fetch(week);
  }
  const uint8_t* Record(int week) const { return records_.Record(week); }

  EngineState& e;
  const TestRule& r;
  const int p;

 private:
  float Fetch(int week) const;  // through FetchStockWeek

  const int field_;  // the rule's weeklyField
  const PositionRecords& records_;
};

// The weekly record of position p at a week (no table entry).
inline WeeklyRecord FetchWeekly(EngineState& e, int week, int p) {
  if (const uint8_t* w = InMemoryWeekly(e, week, p)) return WeeklyRecord::Decode(w);
  FetchStockWeek(*e.db, e.fetch, week, p, DataObject::kNone, DataVariable::kNone);
  return e.fetch.weekly;
}

}  // namespace vt
