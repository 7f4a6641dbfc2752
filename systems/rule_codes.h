// The codes of the rules: the calculation a rule makes (RuleKind), its direction (Sense),
// whether it compares with a previous high or low (HighLow) and the length of its periods
// (Period), with the data codes they refer to (DataObject, DataVariable, data/market_codes.h).
// The class of a rule is the RuleAction of data/system_records.h (it indexes ruleCount). The
// stored Rule record keeps int16 fields; read them through KindOf(), ObjectOf(), ... and store
// an enum back with ToStored().
#pragma once

#include <cstdint>
#include <iterator>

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

// What a kind of rule is to every part that handles rules: the family of its calculation (which
// sets the fields it reads and the running figures it keeps), the figures it keeps, how far
// back it reads (the tester's warm-up), the sentence it is written as and the numbers the
// builder accepts for it. One row per kind; a new kind is one more row.
enum class RuleFamily : uint8_t {
  kUnknown,        // not a kind of rule: it never holds
  kExit,           // looks at the open position, not at a data value
  kPointBack,      // the value against a point off its value N periods back
  kAveragePoint,   // the value against (or crossing) its moving average or a point off it
  kTwoAverages,    // a first moving average crossing a second
  kWindowExtreme,  // a new high or low of a window, or the value against a point off it
  kRange,          // the window's low within a percent of its high (lack of trend)
  kVariability,    // the variability of a window against a percent of the value
  kConsecutive,    // consecutive changes in one direction within a limit
  kTarget,         // the value against a fixed target in the variable's unit
};

// How far before the evaluation week W a kind reads, at most (N = length, s = weeks per period,
// M = length2). The window rules read one period further back when their figure moves out of
// the window, and the crossing rules read W − s.
enum class RuleLookback : uint8_t {
  kNone,              // reads no history: the exits and the plain comparisons with a target
  kLength,            // N
  kLengthOrPeriod,    // max(N, s): a crossing of a point N back also reads W − s
  kLengthLessPeriod,  // N − s: the average ends at W
  kLongerLength,      // max(N, M): the longer of two moving averages
  kWindowBeforeWeek,  // N + s weekly, N quarterly: a window ending the week before W, or a
                      // weekly sum that removes the change into its oldest value
  kWindowAtWeek,      // N weekly, N − s quarterly: a window ending at W
  kPeriod,            // s: a crossing of a target reads W − s
};

// The sentence a kind is written as (systems/rule_text.cpp). The kinds that come in fours share
// one sentence and take its comparison words from their place in the four.
enum class RuleSentence : uint8_t {
  kNone,                 // not a kind of rule: no sentence
  kHoldWeeks,            // "... if position remains open for N weeks."
  kDollarExit,           // "Take PROFIT when position has reached a PROFIT of $x"
  kPercentExit,          // "Take LOSS when stock has DECREASED by x% from original price"
  kTrailingDollars,      // "... of $x below its highest profit"
  kTrailingPercent,      // "... from highest price reached during position"
  kCrossesAverage,       // "Current V of O crosses UP thru its N week moving avg"
  kAveragesCross,        // "N week moving avg of V of O crosses Up thru its M week moving avg"
  kNewHighLow,           // "V of O Achieves new N week HI"
  kLackOfTrend,          // "V of O's range between the high and low values ..."
  kVariability,          // "V of O VARIABILITY (...) ... averages MORE than x% ..."
  kConsecutive,          // "V of O changes in UP direction N consecutive weeks ..."
  kPointBack,            // "V of O is MORE THAN a point x% ABOVE N weeks previous"
  kAveragePoint,         // "V of O is MORE THAN a point x% ABOVE its N week moving avg"
  kAgainstHighLowPoint,  // "Closing V of O is MORE THAN x% ABOVE its N week HI"
  kCrossesHighLowPoint,  // "Closing V of O CROSSES UP thru a point x% ABOVE its N week HI"
  kTarget,               // "Current V U of O is MORE THAN x"
};

// The window extremes a kind keeps (highSlot, lowSlot and their rings) and which of them it
// compares with (the rule's highLow).
enum class RuleExtremes : uint8_t {
  kNone,
  kChosen,  // the high or the low, as the rule's highLow says (a new high or low)
  kHigh,    // the previous high
  kLow,     // the previous low
  kBoth,    // the high and the low of one window, as the rule's own pair (highLow is kHigh)
};

struct RuleKindRow {
  RuleKind kind;
  RuleFamily family;
  bool keepsAverage;      // a moving-average sum (averageSlot)
  RuleExtremes extremes;  // a window high and/or low (highSlot, lowSlot, rings)
  RuleLookback lookback;  // the weeks read before the evaluation week
  bool needLessPeriod;    // the history it needs is one period less than lag + length
  RuleSentence sentence;  // how a rule of the kind is written
  // The numbers the builder accepts for the kind's lengths (both lengths of a two-average
  // rule) and for its value, as the user enters them (periods; dollars, percent or the
  // variable's unit, without the sign that a later answer gives); 0 .. 0 when not asked.
  int16_t lengthLow, lengthHigh;
  int32_t valueLow, valueHigh;
};

inline constexpr RuleKindRow kRuleKindRows[] = {
    {RuleKind::kHoldWeeks, RuleFamily::kExit, false, RuleExtremes::kNone, RuleLookback::kNone,
     false, RuleSentence::kHoldWeeks, 0, 0, 1, 999},
    {RuleKind::kDollarExit, RuleFamily::kExit, false, RuleExtremes::kNone, RuleLookback::kNone,
     false, RuleSentence::kDollarExit, 0, 0, 100, 99999},
    {RuleKind::kPercentExit, RuleFamily::kExit, false, RuleExtremes::kNone, RuleLookback::kNone,
     false, RuleSentence::kPercentExit, 0, 0, 0, 999},
    {RuleKind::kTrailingDollars, RuleFamily::kExit, false, RuleExtremes::kNone, RuleLookback::kNone,
     false, RuleSentence::kTrailingDollars, 0, 0, 100, 99999},
    {RuleKind::kTrailingPercent, RuleFamily::kExit, false, RuleExtremes::kNone, RuleLookback::kNone,
     false, RuleSentence::kTrailingPercent, 0, 0, 0, 999},
    {RuleKind::kCrossesAverage, RuleFamily::kAveragePoint, true, RuleExtremes::kNone,
     RuleLookback::kLength, false, RuleSentence::kCrossesAverage, 2, 999, 0, 0},
    {RuleKind::kAveragesCross, RuleFamily::kTwoAverages, true, RuleExtremes::kNone,
     RuleLookback::kLongerLength, false, RuleSentence::kAveragesCross, 1, 999, 0, 0},
    {RuleKind::kNewHighLow, RuleFamily::kWindowExtreme, false, RuleExtremes::kChosen,
     RuleLookback::kWindowBeforeWeek, false, RuleSentence::kNewHighLow, 1, 999, 0, 0},
    {RuleKind::kLackOfTrend, RuleFamily::kRange, false, RuleExtremes::kBoth,
     RuleLookback::kWindowAtWeek, true, RuleSentence::kLackOfTrend, 1, 999, 0, 99},
    {RuleKind::kVariability, RuleFamily::kVariability, false, RuleExtremes::kNone,
     RuleLookback::kWindowBeforeWeek, false, RuleSentence::kVariability, 1, 999, 0, 99},
    {RuleKind::kConsecutive, RuleFamily::kConsecutive, false, RuleExtremes::kNone,
     RuleLookback::kLength, false, RuleSentence::kConsecutive, 1, 999, 0, 999},
    {RuleKind::kMoreThanPointBack, RuleFamily::kPointBack, false, RuleExtremes::kNone,
     RuleLookback::kLength, false, RuleSentence::kPointBack, 1, 999, 0, 999},
    {RuleKind::kLessThanPointBack, RuleFamily::kPointBack, false, RuleExtremes::kNone,
     RuleLookback::kLength, false, RuleSentence::kPointBack, 1, 999, 0, 999},
    {RuleKind::kCrossesUpPointBack, RuleFamily::kPointBack, false, RuleExtremes::kNone,
     RuleLookback::kLengthOrPeriod, false, RuleSentence::kPointBack, 1, 999, 0, 999},
    {RuleKind::kCrossesDownPointBack, RuleFamily::kPointBack, false, RuleExtremes::kNone,
     RuleLookback::kLengthOrPeriod, false, RuleSentence::kPointBack, 1, 999, 0, 999},
    {RuleKind::kMoreThanAveragePoint, RuleFamily::kAveragePoint, true, RuleExtremes::kNone,
     RuleLookback::kLengthLessPeriod, true, RuleSentence::kAveragePoint, 1, 999, 0, 999},
    {RuleKind::kLessThanAveragePoint, RuleFamily::kAveragePoint, true, RuleExtremes::kNone,
     RuleLookback::kLengthLessPeriod, true, RuleSentence::kAveragePoint, 1, 999, 0, 999},
    {RuleKind::kCrossesUpAveragePoint, RuleFamily::kAveragePoint, true, RuleExtremes::kNone,
     RuleLookback::kLength, false, RuleSentence::kAveragePoint, 1, 999, 0, 999},
    {RuleKind::kCrossesDownAveragePoint, RuleFamily::kAveragePoint, true, RuleExtremes::kNone,
     RuleLookback::kLength, false, RuleSentence::kAveragePoint, 1, 999, 0, 999},
    {RuleKind::kAgainstHighPoint, RuleFamily::kWindowExtreme, false, RuleExtremes::kHigh,
     RuleLookback::kWindowBeforeWeek, false, RuleSentence::kAgainstHighLowPoint, 2, 999, 0, 999},
    {RuleKind::kAgainstLowPoint, RuleFamily::kWindowExtreme, false, RuleExtremes::kLow,
     RuleLookback::kWindowBeforeWeek, false, RuleSentence::kAgainstHighLowPoint, 2, 999, 0, 999},
    {RuleKind::kCrossesHighPoint, RuleFamily::kWindowExtreme, false, RuleExtremes::kHigh,
     RuleLookback::kWindowBeforeWeek, false, RuleSentence::kCrossesHighLowPoint, 2, 999, 0, 999},
    {RuleKind::kCrossesLowPoint, RuleFamily::kWindowExtreme, false, RuleExtremes::kLow,
     RuleLookback::kWindowBeforeWeek, false, RuleSentence::kCrossesHighLowPoint, 2, 999, 0, 999},
    {RuleKind::kMoreThanTarget, RuleFamily::kTarget, false, RuleExtremes::kNone,
     RuleLookback::kNone, false, RuleSentence::kTarget, 0, 0, -9999, 9999},
    {RuleKind::kLessThanTarget, RuleFamily::kTarget, false, RuleExtremes::kNone,
     RuleLookback::kNone, false, RuleSentence::kTarget, 0, 0, -9999, 9999},
    {RuleKind::kCrossesUpTarget, RuleFamily::kTarget, false, RuleExtremes::kNone,
     RuleLookback::kPeriod, false, RuleSentence::kTarget, 0, 0, -9999, 9999},
    {RuleKind::kCrossesDownTarget, RuleFamily::kTarget, false, RuleExtremes::kNone,
     RuleLookback::kPeriod, false, RuleSentence::kTarget, 0, 0, -9999, 9999},
};

namespace rule_kind_detail {
inline constexpr int kLastCode = 204;  // the largest stored kind code of a row
struct RowIndex {
  int16_t row[kLastCode + 1];  // the row of each stored code, −1 for none
};
constexpr RowIndex MakeRowIndex() {
  RowIndex index{};
  for (int code = 0; code <= kLastCode; ++code) index.row[code] = -1;
  for (int i = 0; i < static_cast<int>(std::size(kRuleKindRows)); ++i) {
    index.row[ToStored(kRuleKindRows[i].kind)] = static_cast<int16_t>(i);
  }
  return index;
}
inline constexpr RowIndex kRowIndex = MakeRowIndex();
}  // namespace rule_kind_detail

// Every kind has one row.
constexpr bool EveryKindOnce() {
  for (int i = 0; i < static_cast<int>(std::size(kRuleKindRows)); ++i) {
    if (rule_kind_detail::kRowIndex.row[ToStored(kRuleKindRows[i].kind)] != i) return false;
  }
  return true;
}
static_assert(EveryKindOnce(), "a kind of rule has two rows");

// The row of a kind; nullptr for a stored code that is no kind.
constexpr const RuleKindRow* RowOf(RuleKind kind) {
  const int code = ToStored(kind);
  if (code < 0 || code > rule_kind_detail::kLastCode) return nullptr;
  const int row = rule_kind_detail::kRowIndex.row[code];
  return row < 0 ? nullptr : &kRuleKindRows[row];
}
constexpr RuleFamily FamilyOf(RuleKind kind) {
  const RuleKindRow* row = RowOf(kind);
  return row == nullptr ? RuleFamily::kUnknown : row->family;
}

constexpr bool IsKnown(RuleKind kind) {
  return RowOf(kind) != nullptr;
}

// Exit kinds: they look at the open position, not at a data value.
constexpr bool IsExitKind(RuleKind kind) {
  return FamilyOf(kind) == RuleFamily::kExit;
}
// The kinds that come in groups of four (more than, less than, crosses up, crosses down), by
// the first of their group.
constexpr bool InGroupOfFour(RuleKind kind, RuleKind first) {
  return ToStored(kind) >= ToStored(first) && ToStored(kind) < ToStored(first) + 4;
}
constexpr bool IsPointBackKind(RuleKind kind) {
  return FamilyOf(kind) == RuleFamily::kPointBack;
}
constexpr bool IsAveragePointKind(RuleKind kind) {
  return InGroupOfFour(kind, RuleKind::kMoreThanAveragePoint);
}
constexpr bool IsHighLowPointKind(RuleKind kind) {
  return InGroupOfFour(kind, RuleKind::kAgainstHighPoint);
}
constexpr bool IsTargetKind(RuleKind kind) {
  return FamilyOf(kind) == RuleFamily::kTarget;
}

// Kinds that keep a moving-average sum.
constexpr bool KeepsAverage(RuleKind kind) {
  const RuleKindRow* row = RowOf(kind);
  return row != nullptr && row->keepsAverage;
}
// The window extremes a kind keeps; kinds that keep a window high and/or low.
constexpr RuleExtremes ExtremesOf(RuleKind kind) {
  const RuleKindRow* row = RowOf(kind);
  return row == nullptr ? RuleExtremes::kNone : row->extremes;
}
constexpr bool KeepsWindowExtreme(RuleKind kind) {
  return ExtremesOf(kind) != RuleExtremes::kNone;
}
// Kinds that keep a variability sum (variabilitySlot), and those with a second length.
constexpr bool KeepsVariability(RuleKind kind) {
  return FamilyOf(kind) == RuleFamily::kVariability;
}
constexpr bool HasSecondLength(RuleKind kind) {
  return FamilyOf(kind) == RuleFamily::kTwoAverages;
}
// How far back a kind reads, and whether its need is one period less than lag + length.
constexpr RuleLookback LookbackOf(RuleKind kind) {
  const RuleKindRow* row = RowOf(kind);
  return row == nullptr ? RuleLookback::kNone : row->lookback;
}
constexpr bool NeedsOnePeriodLess(RuleKind kind) {
  const RuleKindRow* row = RowOf(kind);
  return row != nullptr && row->needLessPeriod;
}
constexpr RuleSentence SentenceOf(RuleKind kind) {
  const RuleKindRow* row = RowOf(kind);
  return row == nullptr ? RuleSentence::kNone : row->sentence;
}
// The numbers the builder accepts for a kind's lengths and value (all 0 for no kind).
struct RuleBounds {
  int lengthLow, lengthHigh;
  int valueLow, valueHigh;
};
constexpr RuleBounds BoundsOf(RuleKind kind) {
  const RuleKindRow* row = RowOf(kind);
  if (row == nullptr) return {0, 0, 0, 0};
  return {row->lengthLow, row->lengthHigh, row->valueLow, row->valueHigh};
}
// Kinds that look at a window of `length` weeks (and need it to hold at least one period): all
// but the exits and the fixed targets.
constexpr bool NeedsWindow(RuleKind kind) {
  const RuleFamily family = FamilyOf(kind);
  return family != RuleFamily::kUnknown && family != RuleFamily::kExit &&
         family != RuleFamily::kTarget;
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
