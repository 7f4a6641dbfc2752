// The codes of the rules: the calculation a rule makes (RuleKind), its direction (Sense),
// whether it compares with a previous high or low (HighLow) and the length of its periods
// (Period), with the data codes they refer to (DataObject, DataVariable, data/market_codes.h).
// The class of a rule is the RuleAction of data/system_records.h (it indexes ruleCount). The
// stored Rule record keeps int16 fields; read them through KindOf(), ObjectOf(), ... and store
// an enum back with ToStored().
#pragma once

#include <cstdint>

#include "data/market_codes.h"
#include "data/system_records.h"

namespace vt {

// The kind of a rule: the leaf of the construction dialogue that made it.
enum class RuleKind : int16_t {
  // Exits: they look at the open position, not at a data value.
  kHoldWeeks = 44,         // hold for at most a number of weeks
  kDollarExit = 51,        // a dollar loss or profit of the position
  kPercentExit = 52,       // a percent change from the original price
  kTrailingDollars = 131,  // dollars below the highest profit of the position
  kTrailingPercent = 132,  // percent from the highest (lowest) price of the position
  // Trends.
  kCrossesAverage = 72,  // the value crosses its moving average
  kAveragesCross = 73,   // a first moving average crosses a second
  kNewHighLow = 91,      // a new high or low of the last N periods
  kLackOfTrend = 121,    // the high-low range of N periods is less than a percent
  kVariability = 122,    // the variability of N periods against a percent of the value
  kConsecutive = 142,    // N consecutive changes in one direction within a limit
  // The value against a point a percent above or below its value N periods back.
  kMoreThanPointBack = 171,
  kLessThanPointBack = 172,
  kCrossesUpPointBack = 173,
  kCrossesDownPointBack = 174,
  // The value against a point a percent above or below its N-period moving average.
  kMoreThanAveragePoint = 181,
  kLessThanAveragePoint = 182,
  kCrossesUpAveragePoint = 183,
  kCrossesDownAveragePoint = 184,
  // The close against a point a percent above or below the previous high or low of N periods.
  kAgainstHighPoint = 191,  // more or less than (by sense)
  kAgainstLowPoint = 192,   // more or less than (by sense)
  kCrossesHighPoint = 193,  // crosses up or down (by sense)
  kCrossesLowPoint = 194,   // crosses up or down (by sense)
  // The value against a fixed target in the variable's unit.
  kMoreThanTarget = 201,
  kLessThanTarget = 202,
  kCrossesUpTarget = 203,
  kCrossesDownTarget = 204,
};

// 1 up / more / above / profit, 2 down / less / below / loss, 0 when the kind has none.
enum class Sense : int16_t { kNone = 0, kUp = 1, kDown = 2 };

// A window rule compared with a previous high (1) or low (2); 0 neither.
enum class HighLow : int16_t { kNeither = 0, kHigh = 1, kLow = 2 };

// Weeks per period of a rule's data: a week, or a quarter of 13 weeks.
enum class Period : int16_t { kWeek = 1, kQuarter = 13 };
inline constexpr int kWeeksPerQuarter = 13;

constexpr RuleKind ToRuleKind(int stored) {
  return static_cast<RuleKind>(stored);
}
constexpr Sense ToSense(int stored) {
  return static_cast<Sense>(stored);
}
constexpr HighLow ToHighLow(int stored) {
  return static_cast<HighLow>(stored);
}
constexpr Period ToPeriod(int stored) {
  return static_cast<Period>(stored);
}

constexpr bool IsKnown(RuleKind kind) {
  switch (kind) {
    case RuleKind::kHoldWeeks:
    case RuleKind::kDollarExit:
    case RuleKind::kPercentExit:
    case RuleKind::kTrailingDollars:
    case RuleKind::kTrailingPercent:
    case RuleKind::kCrossesAverage:
    case RuleKind::kAveragesCross:
    case RuleKind::kNewHighLow:
    case RuleKind::kLackOfTrend:
    case RuleKind::kVariability:
    case RuleKind::kConsecutive:
    case RuleKind::kMoreThanPointBack:
    case RuleKind::kLessThanPointBack:
    case RuleKind::kCrossesUpPointBack:
    case RuleKind::kCrossesDownPointBack:
    case RuleKind::kMoreThanAveragePoint:
    case RuleKind::kLessThanAveragePoint:
    case RuleKind::kCrossesUpAveragePoint:
    case RuleKind::kCrossesDownAveragePoint:
    case RuleKind::kAgainstHighPoint:
    case RuleKind::kAgainstLowPoint:
    case RuleKind::kCrossesHighPoint:
    case RuleKind::kCrossesLowPoint:
    case RuleKind::kMoreThanTarget:
    case RuleKind::kLessThanTarget:
    case RuleKind::kCrossesUpTarget:
    case RuleKind::kCrossesDownTarget:
      return true;
  }
  return false;
}

// Exit kinds: they look at the open position, not at a data value.
constexpr bool IsExitKind(RuleKind kind) {
  return kind == RuleKind::kHoldWeeks || kind == RuleKind::kDollarExit ||
         kind == RuleKind::kPercentExit || kind == RuleKind::kTrailingDollars ||
         kind == RuleKind::kTrailingPercent;
}
// The kinds that come in groups of four (more than, less than, crosses up, crosses down), by
// the first of their group.
constexpr bool InGroupOfFour(RuleKind kind, RuleKind first) {
  return ToStored(kind) >= ToStored(first) && ToStored(kind) < ToStored(first) + 4;
}
constexpr bool IsPointBackKind(RuleKind kind) {
  return InGroupOfFour(kind, RuleKind::kMoreThanPointBack);
}
constexpr bool IsAveragePointKind(RuleKind kind) {
  return InGroupOfFour(kind, RuleKind::kMoreThanAveragePoint);
}
constexpr bool IsHighLowPointKind(RuleKind kind) {
  return InGroupOfFour(kind, RuleKind::kAgainstHighPoint);
}
constexpr bool IsTargetKind(RuleKind kind) {
  return InGroupOfFour(kind, RuleKind::kMoreThanTarget);
}

// Kinds that keep a moving-average sum.
constexpr bool KeepsAverage(RuleKind kind) {
  return kind == RuleKind::kCrossesAverage || kind == RuleKind::kAveragesCross ||
         IsAveragePointKind(kind);
}
// Kinds that keep a window high and/or low.
constexpr bool KeepsWindowExtreme(RuleKind kind) {
  return kind == RuleKind::kNewHighLow || kind == RuleKind::kLackOfTrend ||
         IsHighLowPointKind(kind);
}
// Kinds that look at a window of `length` weeks (and need it to hold at least one period).
constexpr bool NeedsWindow(RuleKind kind) {
  return KeepsAverage(kind) || KeepsWindowExtreme(kind) || kind == RuleKind::kVariability ||
         kind == RuleKind::kConsecutive || IsPointBackKind(kind);
}

// The period of a variable's data: a quarter for the quarterly variables, else a week.
constexpr Period PeriodOf(DataVariable v) {
  return IsQuarterly(v) ? Period::kQuarter : Period::kWeek;
}
constexpr int WeeksOf(Period p) {
  return ToStored(p);
}

// The fields of a stored rule as their codes.
constexpr RuleKind KindOf(const Rule& r) {
  return ToRuleKind(r.kind);
}
constexpr DataObject ObjectOf(const Rule& r) {
  return ToDataObject(r.object);
}
constexpr DataVariable VariableOf(const Rule& r) {
  return ToDataVariable(r.variable);
}
constexpr Sense SenseOf(const Rule& r) {
  return ToSense(r.sense);
}
constexpr HighLow HighLowOf(const Rule& r) {
  return ToHighLow(r.highLow);
}
constexpr Period PeriodOf(const Rule& r) {
  return ToPeriod(r.periodWeeks);
}
constexpr bool IsQuarterlyRule(const Rule& r) {
  return r.periodWeeks == kWeeksPerQuarter;
}

}  // namespace vt
