// WindowCalc: the running figures of the rules (moving-average sums, window highs and lows with
// their ring buffers, variability sums), kept per position and brought up to date cheaply.
//
// A running figure is always the figure over its current window. It is updated from the
// previous period's figure (remove the value that leaves, add the one that enters) only when it
// was brought up to date at the previous period; a figure that missed a period (its class was
// skipped, another class of the stock traded first, its rule's outcome was reused) is rebuilt
// over its window, as at its start (a quarterly window high or low catches up instead, below).
//
// Quarterly variables (periodWeeks 13): a window of N weeks holds K = N / 13 quarterly values,
// taken at W − N + 13, W − N + 26, ..., W. Its figure moves once a quarter: within a quarter it
// keeps the figure of the quarter's first evaluation, and a moving average is the sum over the
// K values divided by K (for a weekly variable K = N), so the start, the update and the average
// agree with one another. A quarterly window high or low is started over the window of its
// first evaluation, in any week of a quarter, and then moves on by one value at each quarter's
// first week (the anchor's quarter has 14 weeks); it reads no week before the window it was
// started over, and without a ring it gives the ring's figure (WindowExtremeGeneral).
#pragma once

#include <algorithm>

#include "tester/engine_state.h"

namespace vt {

enum WindowMode { kMovingAverage = 0, kWindowHigh = 1, kWindowLow = 2 };

// The window figure a rule compares with a previous high or low by.
inline WindowMode ExtremeMode(HighLow highLow) {
  return highLow == HighLow::kHigh ? kWindowHigh : kWindowLow;
}

// The week, or for a quarterly rule the quarter, that a figure at `week` belongs to.
int FigurePeriod(int anchorWeek, const TestRule& rule, int week);

// Column of the figure tables: 0 for a market-wide rule (one figure for every stock).
inline int FigureColumn(const TestRule& rule, int p) {
  return rule.marketWide ? 0 : p;
}

// Each figure is computed from v, the values of the rule for one position (its figure column
// is FigureColumn(v.r, v.p)). The functions below handle the common step inline: a weekly figure
// that is already current, or one week behind and moved on by one value. Every other case (a
// figure to rebuild, a quarterly figure) goes to the general function, which handles any case.

// K: the values of a window of `length` weeks (length / s; the rule's own lengths are counted
// once by PrepareRules).
inline int ValuesInWindow(const TestRule& r, int length) {
  if (length == r.stored.length) return r.windowCount;
  if (length == r.stored.length2) return r.windowCount2;
  return std::max(1, length / r.periodWeeks);
}

// The moving average of `length` weeks at `week`, updating figure f.
float WindowAverageGeneral(const RuleValues& v, RunningFigure& f, int length, int week);
VT_HOT_INLINE inline float WindowAverage(const RuleValues& v, RunningFigure& f, int length,
                                         int week) {
  if (v.r.periodWeeks == 1 && (f.period == week || f.period == week - 1)) {
    const float count = static_cast<float>(ValuesInWindow(v.r, length));
    if (f.period == week - 1) {
      const float x0 = v(week);
      f.value = f.value - v(week - length);
      f.value = f.value + x0;
      f.period = week;
    }
    return f.value / count;
  }
  return WindowAverageGeneral(v, f, length, week);
}

// The moving average at `week` as a "previous average": the stored figure when it is the one of
// that week (or quarter), else computed there (stored for a weekly rule).
float PreviousAverageGeneral(const RuleValues& v, RunningFigure& f, int length, int week);
VT_HOT_INLINE inline float PreviousAverage(const RuleValues& v, RunningFigure& f, int length,
                                           int week) {
  if (v.r.periodWeeks == 1) return WindowAverage(v, f, length, week);
  return PreviousAverageGeneral(v, f, length, week);
}

// The window high (high = true) or low at `week`, updating figure f and ring `ring` (0 = none).
float WindowExtremeGeneral(const RuleValues& v, RunningFigure& f, int ring, bool high, int week);

// The extreme of a ring's K values, the newest first.
float RingExtreme(const float* ring, int32_t head, int k, bool high);

// One period on for a ring's figure h (the extreme of the ring's K values): x0 takes the place
// of the oldest value, and h is worked out again over the ring when the oldest was the extreme.
VT_HOT_INLINE inline float MoveRingOn(float* ring, int32_t& head, int k, bool high, float h,
                                      float x0) {
  // The oldest value stands just before the newest, round the circle.
  const int oldest = head == 0 ? k - 1 : head - 1;
  const bool oldestWasExtreme = ring[oldest] == h;
  ring[oldest] = x0;
  head = oldest;
  if (oldestWasExtreme) return RingExtreme(ring, head, k, high);
  return high ? std::max(h, x0) : std::min(h, x0);
}

VT_HOT_INLINE inline float WindowExtreme(const RuleValues& v, RunningFigure& f, int ring, bool high,
                                         int week) {
  if (v.r.periodWeeks == 1 && ring != 0 && (f.period == week || f.period == week - 1)) {
    if (f.period == week - 1) {
      const float x0 = v(week);
      const int column = FigureColumn(v.r, v.p);
      f.value = MoveRingOn(v.figures.Ring(ring, column), v.figures.RingHead(ring, column),
                           v.r.windowCount, high, f.value, x0);
      f.period = week;
    }
    return f.value;
  }
  return WindowExtremeGeneral(v, f, ring, high, week);
}

// WindowCalc(mode) at `week` with the rule's own slot (mode 1 uses its high slot and ring,
// mode 2 its low slot; for kind 121 the low ring is ringIndex − 1).
VT_HOT_INLINE inline float WindowCalc(const RuleValues& v, WindowMode mode, int week) {
  const TestRule& r = v.r;
  const int column = FigureColumn(r, v.p);
  FigureTables& t = v.figures;
  switch (mode) {
    case kMovingAverage:
      return WindowAverage(v, t.At(t.averages, r.averageSlot, column), r.stored.length, week);
    case kWindowHigh:
      return WindowExtreme(v, t.At(t.highs, r.highSlot, column), r.ringIndex, true, week);
    default: {
      const int ring = KindOf(r.stored) == RuleKind::kLackOfTrend && r.ringIndex > 0
                           ? r.ringIndex - 1
                           : r.ringIndex;
      return WindowExtreme(v, t.At(t.lows, r.lowSlot, column), ring, false, week);
    }
  }
}
inline float WindowCalc(EngineState& e, const TestRule& rule, WindowMode mode, int week, int p) {
  const PositionRecords records(*e.market.view, p);
  return WindowCalc(RuleValues(e.market, e.figures.tables, rule, p, records), mode, week);
}

// The variability sum of a kind-122 rule at `week`: ranges (high − low) of a price, or absolute
// changes from period to period.
float VariabilitySumGeneral(const RuleValues& v, int week);

// The high − low range of the stock at a week, straight from its record in memory when it is
// there (the same values as the fetch's table entries).
float FetchedStockRange(MarketReader& m, int week, int p);  // the same through FetchStockWeek
VT_HOT_INLINE inline float StockRange(const RuleValues& v, int week) {
  constexpr DataObject kStock = DataObject::kStock;
  const PositionRecords& records = v.Records();
  if (records.HoldsColumns(week)) {
    const float* highs =
        records.Column(WeeklyColumnOf(WeeklyFieldOffset(kStock, DataVariable::kHigh)));
    const float* lows =
        records.Column(WeeklyColumnOf(WeeklyFieldOffset(kStock, DataVariable::kLow)));
    if (highs != nullptr && lows != nullptr) {
      const int at = week - records.ColumnFirstWeek();
      return highs[at] - lows[at];
    }
  }
  if (const uint8_t* record = v.Record(week)) {
    return static_cast<float>(GetInt16(record + WeeklyFieldOffset(kStock, DataVariable::kHigh))) -
           static_cast<float>(GetInt16(record + WeeklyFieldOffset(kStock, DataVariable::kLow)));
  }
  return FetchedStockRange(v.market, week, v.p);
}

VT_HOT_INLINE inline float VariabilitySum(const RuleValues& v, int week) {
  const TestRule& r = v.r;
  RunningFigure& f = v.figures.At(v.figures.variability, r.variabilitySlot, FigureColumn(r, v.p));
  if (r.periodWeeks == 1 && ObjectOf(r.stored) == DataObject::kStock &&
      VariableOf(r.stored) == DataVariable::kPrice && (f.period == week || f.period == week - 1)) {
    if (f.period == week - 1) {
      float sum = f.value - StockRange(v, week - r.stored.length);
      sum = sum + StockRange(v, week);
      f.value = sum;
      f.period = week;
    }
    return f.value;
  }
  return VariabilitySumGeneral(v, week);
}
inline float VariabilitySum(EngineState& e, const TestRule& rule, int week, int p) {
  const PositionRecords records(*e.market.view, p);
  return VariabilitySum(RuleValues(e.market, e.figures.tables, rule, p, records), week);
}

// Back to not started: the rule's moving-average, variability and window figures for position
// p (ring buffers are not cleared). Figures shared by all stocks are left as they are: they do
// not depend on the position and are always the figure of their window.
void ResetRunningFigures(FigureTables& t, const TestRule& rule, int p);

// Allocates the figure tables for the prepared slots of a test of `positions` positions.
void AllocateFigureTables(FigureTables& t, const PreparedRules& prepared, int positions);

}  // namespace vt
