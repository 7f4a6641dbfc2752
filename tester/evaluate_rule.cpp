#include "tester/evaluate_rule.h"

#include <algorithm>
#include <cmath>

#include "tester/account.h"
#include "tester/observer.h"
#include "tester/result_sink.h"
#include "tester/window_calc.h"

namespace vt {

namespace {

using Kind = RuleKind;

// "crosses up": now and not before; "crosses down": before and not now.
bool Crossed(Sense sense, bool before, bool now) {
  if (sense == Sense::kUp) return now && !before;
  if (sense == Sense::kDown) return before && !now;
  return false;
}

// "more than" a point, or "less than or at" it.
bool MoreOrAtMost(Sense sense, float x, float point) {
  if (sense == Sense::kUp) return x > point;
  if (sense == Sense::kDown) return x <= point;
  return false;
}

// "more than" a value, or "less than" it.
bool MoreOrLess(Sense sense, float x, float than) {
  if (sense == Sense::kUp) return x > than;
  if (sense == Sense::kDown) return x < than;
  return false;
}

// The close of the stock of position p at a week.
float StockPrice(MarketReader& m, int week, int p) {
  return FetchValue(m, week, p, DataObject::kStock, DataVariable::kPrice);
}

bool ExitRule(Book& b, MarketReader& m, TestRule& r, int p, int week) {
  PositionState& pos = b.positions[p];
  const float value = r.stored.value;
  switch (KindOf(r.stored)) {
    case Kind::kHoldWeeks:
      return static_cast<float>(week - pos.lastTradeWeek) > value;
    case Kind::kDollarExit: {
      float proceeds = 0;
      if (!LiquidationValue(b, m, p, week, proceeds)) return false;
      const float profit = pos.costBasis + proceeds;
      if (SenseOf(r.stored) == Sense::kDown) return value >= profit;
      if (SenseOf(r.stored) == Sense::kUp) return value <= profit;
      return false;
    }
    case Kind::kPercentExit: {
      const float opening = StockPrice(m, pos.lastTradeWeek, p);
      const float now = StockPrice(m, week, p);
      const float change = PercentChange(now, opening);
      return (value < 0 && value >= change) || (value > 0 && value <= change);
    }
    case Kind::kTrailingDollars: {
      float proceeds = 0;
      if (!LiquidationValue(b, m, p, week, proceeds)) return false;
      if (pos.peakValue == 0) pos.peakValue = -pos.costBasis;
      pos.peakValue = std::max(pos.peakValue, proceeds);
      return value >= proceeds - pos.peakValue;
    }
    case Kind::kTrailingPercent: {
      if (pos.extremePrice == 0) pos.extremePrice = StockPrice(m, pos.lastTradeWeek, p);
      const float now = StockPrice(m, week, p);
      const bool sell = r.action == kSell;
      pos.extremePrice = sell ? std::max(pos.extremePrice, now) : std::min(pos.extremePrice, now);
      const float change = PercentChange(now, pos.extremePrice);
      return sell ? value >= change : value <= change;
    }
    default:
      return false;
  }
}

}  // namespace

float ToDisplayUnits(const FetchState& fetch, float x, DataObject object, DataVariable variable) {
  // Ratios and the indexes are shown as they are stored.
  if (Index(object) >= Index(DataObject::kStockVsGroup) &&
      Index(object) <= Index(DataObject::kDjTransports)) {
    return x;
  }
  // The stock's own figures are scaled by its split divisors (of the week and of the quarter), a
  // group's by the group's divisor; the market's are not scaled.
  float f = 1;
  float g = 1;
  if (object == DataObject::kStock || IsStockVsIndex(object)) {
    f = static_cast<float>(fetch.weekly.splitDivisor) * 0.01f;
    g = static_cast<float>(fetch.quarterly.splitDivisor) * 0.01f;
  } else if (object == DataObject::kGroup) {
    f = g = static_cast<float>(fetch.group.divisor) * 0.01f;
  }
  switch (variable) {
    case DataVariable::kVolume:
      return x * f;
    case DataVariable::kHigh:
    case DataVariable::kLow:
    case DataVariable::kPrice:
      return 0.1f * x / f;
    case DataVariable::kYieldRatio:
      return 20.0f * x;
    case DataVariable::kTotalEarnings:
      return 0.001f * x;
    case DataVariable::kCapitalisation:
      return 0.01f * x;
    case DataVariable::kEarningsPerShare:
      return 0.01f * x / g;
    case DataVariable::kPriceEarnings:
      return 10.0f * x;
    default:
      return x;
  }
}

namespace {

// Each family of kinds below reads only the fields it needs: the values v of the rule for one
// position, and the stored rule through v.r.

// A value against a point a percentage above or below the value N weeks earlier, or crossing it.
bool ChangeRule(const RuleValues& v, int week) {
  const Rule& st = v.r.stored;
  const int n = st.length;
  const Kind kind = KindOf(st);
  if (kind == Kind::kMoreThanPointBack || kind == Kind::kLessThanPointBack) {
    const float point = PointOf(v(week - n), st.value);
    return MoreOrAtMost(SenseOf(st), v(week), point);
  }
  const float base = v(week - n);
  if (base < 0) return false;
  const float point = PointOf(base, st.value);
  const bool before = v(week - v.r.periodWeeks) > point;
  return Crossed(SenseOf(st), before, v(week) > point);
}

// A value against a point off its moving average, or crossing the average or that point.
bool AverageRule(const RuleValues& v, int week) {
  const TestRule& r = v.r;
  const Rule& st = r.stored;
  const Kind kind = KindOf(st);
  if (kind == Kind::kMoreThanAveragePoint || kind == Kind::kLessThanAveragePoint) {
    const float point = PointOf(WindowCalc(v, kMovingAverage, week), st.value);
    return MoreOrLess(SenseOf(st), v(week), point);
  }
  const int s = r.periodWeeks;
  FigureTables& t = v.figures;
  RunningFigure& f = t.At(t.averages, r.averageSlot, FigureColumn(r, v.p));
  const float previous = PreviousAverage(v, f, st.length, week - s);
  const bool onAverage = kind == Kind::kCrossesAverage;
  const float pointBefore = onAverage ? previous : PointOf(previous, st.value);
  const bool before = v(week - s) > pointBefore;
  const float average = WindowAverage(v, f, st.length, week);
  const float point = onAverage ? average : PointOf(average, st.value);
  return Crossed(SenseOf(st), before, v(week) > point);
}

// The moving average of N weeks crossing that of N2 weeks.
bool TwoAveragesRule(const RuleValues& v, int week) {
  const TestRule& r = v.r;
  const Rule& st = r.stored;
  const int s = r.periodWeeks;
  FigureTables& t = v.figures;
  const int column = FigureColumn(r, v.p);
  RunningFigure& first = t.At(t.secondAverages, r.averageSlot, column);
  RunningFigure& second = t.At(t.averages, r.averageSlot, column);
  const float a1Before = PreviousAverage(v, first, st.length, week - s);
  const float a2Before = PreviousAverage(v, second, st.length2, week - s);
  const float a1 = WindowAverage(v, first, st.length, week);
  const float a2 = WindowAverage(v, second, st.length2, week);
  return Crossed(SenseOf(st), a1Before > a2Before, a1 > a2);
}

// A new high or low of the window, or a value against or crossing a point off it.
bool WindowRule(const RuleValues& v, int week) {
  const Rule& st = v.r.stored;
  const int s = v.r.periodWeeks;
  const Kind kind = KindOf(st);
  const HighLow highLow = HighLowOf(st);
  if (kind == Kind::kNewHighLow) {
    if (highLow != HighLow::kHigh && highLow != HighLow::kLow) return false;
    const float h = WindowCalc(v, ExtremeMode(highLow), week - s);
    const float x = v(week);
    return highLow == HighLow::kHigh ? x > h : x < h;
  }
  const float point = PointOf(WindowCalc(v, ExtremeMode(highLow), week - s), st.value);
  if (kind == Kind::kAgainstHighPoint || kind == Kind::kAgainstLowPoint) {
    return MoreOrAtMost(SenseOf(st), v(week), point);
  }
  const bool before = v(week - s) > point;
  return Crossed(SenseOf(st), before, v(week) > point);
}

// The window's low within a percentage of its high.
bool RangeRule(const RuleValues& v, int week) {
  const float high = WindowCalc(v, kWindowHigh, week);
  const float point = high - std::fabs(high) * v.r.stored.value * 0.01f;
  const float low = WindowCalc(v, kWindowLow, week);
  return low >= point;
}

// The variability over the window as a percentage of the current value.
bool VariabilityRule(const RuleValues& v, int week) {
  const Rule& st = v.r.stored;
  const float sum = VariabilitySum(v, week);
  const float x = v(week);
  // The percentage of a current value of 0 (or below) is undefined: the rule does not hold,
  // and nothing is divided by it.
  if (x <= 0) return false;
  const float percent = sum / (static_cast<float>(v.r.windowCount) * x) * 100.0f;
  return MoreOrLess(SenseOf(st), percent, st.value);
}

// Rising (or falling) from period to period over the window, by no more than a percentage.
bool TrendRule(const RuleValues& v, int week) {
  const Rule& st = v.r.stored;
  const int n = st.length;
  const int s = v.r.periodWeeks;
  const Sense sense = SenseOf(st);
  if (sense != Sense::kUp && sense != Sense::kDown) return false;
  const bool rising = sense == Sense::kUp;
  float previous = rising ? -9999.0f : 9999999.0f;
  float first = 0;
  for (int w = week - n; w <= week; w += s) {
    const float x = v(w);
    if (rising ? !(x > previous) : !(x < previous)) return false;
    if (w == week - n) first = x;
    previous = x;
  }
  // The total change from the first point to the last (the first is the reference).
  const float change = PercentChange(previous, first);
  return std::fabs(change) <= std::fabs(st.value);
}

// A value in its entered units against, or crossing, a fixed target.
bool TargetRule(MarketReader& m, const TestRule& r, int p, int week) {
  const Rule& st = r.stored;
  const DataObject object = ObjectOf(st);
  const DataVariable variable = VariableOf(st);
  const auto units = [&](int w) {
    return ToDisplayUnits(m.fetch, FetchValueWithRecords(m, w, p, object, variable), object,
                          variable);
  };
  const Kind kind = KindOf(st);
  if (kind == Kind::kMoreThanTarget || kind == Kind::kLessThanTarget) {
    return MoreOrLess(SenseOf(st), units(week), st.value);
  }
  const bool before = units(week - r.periodWeeks) > st.value;
  const bool now = units(week) > st.value;
  return Crossed(SenseOf(st), before, now);
}

// The functions marked VT_HOT_INLINE below are taken into the class loop without a call in an
// optimised build: they run for every stock in every week.

// The values of rule r for position p, with its running figures.
VT_HOT_INLINE inline RuleValues ValuesOf(EngineState& e, const TestRule& r, int p,
                                         const PositionRecords& records) {
  return RuleValues(e.market, e.figures.tables, r, p, records);
}

// EvaluateRule.
VT_HOT_INLINE inline bool RuleHolds(EngineState& e, TestRule& r, const PositionRecords& records,
                                    int p, int week) {
  ++e.rules.ruleEvaluations;
  if (!r.usable) return false;
  switch (KindOf(r.stored)) {
    case Kind::kMoreThanPointBack:
    case Kind::kLessThanPointBack:
    case Kind::kCrossesUpPointBack:
    case Kind::kCrossesDownPointBack:
      return ChangeRule(ValuesOf(e, r, p, records), week);
    case Kind::kMoreThanAveragePoint:
    case Kind::kLessThanAveragePoint:
    case Kind::kCrossesAverage:
    case Kind::kCrossesUpAveragePoint:
    case Kind::kCrossesDownAveragePoint:
      return AverageRule(ValuesOf(e, r, p, records), week);
    case Kind::kAveragesCross:
      return TwoAveragesRule(ValuesOf(e, r, p, records), week);
    case Kind::kNewHighLow:
    case Kind::kAgainstHighPoint:
    case Kind::kAgainstLowPoint:
    case Kind::kCrossesHighPoint:
    case Kind::kCrossesLowPoint:
      return WindowRule(ValuesOf(e, r, p, records), week);
    case Kind::kLackOfTrend:
      return RangeRule(ValuesOf(e, r, p, records), week);
    case Kind::kVariability:
      return VariabilityRule(ValuesOf(e, r, p, records), week);
    case Kind::kConsecutive:
      return TrendRule(ValuesOf(e, r, p, records), week);
    case Kind::kMoreThanTarget:
    case Kind::kLessThanTarget:
    case Kind::kCrossesUpTarget:
    case Kind::kCrossesDownTarget:
      return TargetRule(e.market, r, p, week);
    default:
      return IsExitKind(KindOf(r.stored)) ? ExitRule(e.book, e.market, r, p, week) : false;
  }
}

// The running figures of a rule of a disabled class: its outcome counts as false, so only the
// figure steps of its evaluation are taken, the same steps in the same order, and the
// evaluation is counted. The values its outcome would compare are not read: reading a value
// changes nothing that a later step reads.
VT_HOT_INLINE inline void KeepFiguresCurrent(EngineState& e, TestRule& r,
                                             const PositionRecords& records, int p, int week) {
  const Rule& st = r.stored;
  const int s = r.periodWeeks;
  FigureTables& t = e.figures.tables;
  const int column = FigureColumn(r, p);
  if (!r.usable) {
    RuleHolds(e, r, records, p, week);  // counted, and never holds
    return;
  }
  switch (KindOf(st)) {
    case Kind::kMoreThanAveragePoint:
    case Kind::kLessThanAveragePoint:
      ++e.rules.ruleEvaluations;
      WindowCalc(ValuesOf(e, r, p, records), kMovingAverage, week);
      return;
    case Kind::kCrossesAverage:
    case Kind::kCrossesUpAveragePoint:
    case Kind::kCrossesDownAveragePoint: {
      ++e.rules.ruleEvaluations;
      const RuleValues v = ValuesOf(e, r, p, records);
      RunningFigure& f = t.At(t.averages, r.averageSlot, column);
      PreviousAverage(v, f, st.length, week - s);
      WindowAverage(v, f, st.length, week);
      return;
    }
    case Kind::kAveragesCross: {
      ++e.rules.ruleEvaluations;
      const RuleValues v = ValuesOf(e, r, p, records);
      RunningFigure& first = t.At(t.secondAverages, r.averageSlot, column);
      RunningFigure& second = t.At(t.averages, r.averageSlot, column);
      PreviousAverage(v, first, st.length, week - s);
      PreviousAverage(v, second, st.length2, week - s);
      WindowAverage(v, first, st.length, week);
      WindowAverage(v, second, st.length2, week);
      return;
    }
    case Kind::kNewHighLow:
      ++e.rules.ruleEvaluations;
      if (HighLowOf(st) == HighLow::kHigh || HighLowOf(st) == HighLow::kLow)
        WindowCalc(ValuesOf(e, r, p, records), ExtremeMode(HighLowOf(st)), week - s);
      return;
    case Kind::kAgainstHighPoint:
    case Kind::kAgainstLowPoint:
    case Kind::kCrossesHighPoint:
    case Kind::kCrossesLowPoint:
      ++e.rules.ruleEvaluations;
      WindowCalc(ValuesOf(e, r, p, records), ExtremeMode(HighLowOf(st)), week - s);
      return;
    case Kind::kLackOfTrend: {
      ++e.rules.ruleEvaluations;
      const RuleValues v = ValuesOf(e, r, p, records);
      WindowCalc(v, kWindowHigh, week);
      WindowCalc(v, kWindowLow, week);
      return;
    }
    case Kind::kVariability:
      ++e.rules.ruleEvaluations;
      VariabilitySum(ValuesOf(e, r, p, records), week);
      return;
    default:
      RuleHolds(e, r, records, p, week);  // keeps no figure of its own: evaluated as it is
      return;
  }
}

// The usual step of KeepFiguresCurrent for a rule with a KeepStep of its own, taken without
// building its values or switching on its kind: the figure was brought up to date the week
// before and every value it moves by is in the position's columns. It takes the same float
// steps in the same order; the previous average of a crossing rule is then that figure,
// unchanged. False in every other case, which KeepFiguresCurrent takes.
VT_HOT_INLINE inline bool MoveAverageOn(EngineState& e, const TestRule& r,
                                        const PositionRecords& records, int p, int week) {
  FigureTables& t = e.figures.tables;
  RunningFigure& f = t.At(t.averages, r.averageSlot, p);
  const int leaving = week - r.stored.length;
  if (f.period != week - 1 || !records.HoldsColumns(week) || !records.HoldsColumns(leaving)) {
    return false;
  }
  const float* column = records.Column(r.weeklyColumn);
  if (column == nullptr) return false;
  const int first = records.ColumnFirstWeek();
  ++e.rules.ruleEvaluations;
  const float x0 = column[week - first];
  f.value = f.value - column[leaving - first];
  f.value = f.value + x0;
  f.period = week;
  return true;
}

inline bool MoveRangeSumOn(EngineState& e, const TestRule& r, const PositionRecords& records, int p,
                           int week) {
  FigureTables& t = e.figures.tables;
  RunningFigure& f = t.At(t.variability, r.variabilitySlot, p);
  const int leaving = week - r.stored.length;
  if (f.period != week - 1 || !records.HoldsColumns(week) || !records.HoldsColumns(leaving)) {
    return false;
  }
  const float* highs =
      records.Column(WeeklyColumnOf(WeeklyFieldOffset(DataObject::kStock, DataVariable::kHigh)));
  const float* lows =
      records.Column(WeeklyColumnOf(WeeklyFieldOffset(DataObject::kStock, DataVariable::kLow)));
  if (highs == nullptr || lows == nullptr) return false;
  const int first = records.ColumnFirstWeek();
  ++e.rules.ruleEvaluations;
  float sum = f.value - (highs[leaving - first] - lows[leaving - first]);
  sum = sum + (highs[week - first] - lows[week - first]);
  f.value = sum;
  f.period = week;
  return true;
}

// The window's figure at the week before the rule's week.
inline bool MoveRingFigureOn(EngineState& e, const TestRule& r, const PositionRecords& records,
                             int p, int week) {
  FigureTables& t = e.figures.tables;
  const int at = week - r.periodWeeks;
  const bool high = r.keepStep == KeepStep::kRingHigh;
  RunningFigure& f = high ? t.At(t.highs, r.highSlot, p) : t.At(t.lows, r.lowSlot, p);
  if (f.period != at - 1 || !records.HoldsColumns(at)) return false;
  const float* column = records.Column(r.weeklyColumn);
  if (column == nullptr) return false;
  ++e.rules.ruleEvaluations;
  f.value = MoveRingOn(t.Ring(r.ringIndex, p), t.RingHead(r.ringIndex, p), r.windowCount, high,
                       f.value, column[at - records.ColumnFirstWeek()]);
  f.period = at;
  return true;
}

VT_HOT_INLINE inline bool MoveFigureOn(EngineState& e, const TestRule& r,
                                       const PositionRecords& records, int p, int week) {
  if (r.keepStep == KeepStep::kAverage) return MoveAverageOn(e, r, records, p, week);
  if (r.keepStep == KeepStep::kGeneral) return false;
  if (r.keepStep == KeepStep::kRangeSum) return MoveRangeSumOn(e, r, records, p, week);
  return MoveRingFigureOn(e, r, records, p, week);
}

// Classes.

// The observer hears of the account's limit when it changes. One that does not follow the
// stocks is not told.
void TellLimit(EventOutlets& out, AccountLimit limit) {
  if (!out.observerFollowsStocks || (out.limitTold && out.limit == limit)) return;
  out.limit = limit;
  out.limitTold = true;
  if (out.observer) out.observer->OnAccountLimit(limit);
}

}  // namespace

bool EvaluateRule(EngineState& e, TestRule& r, int p, int week) {
  return RuleHolds(e, r, PositionRecords(*e.market.view, p), p, week);
}

void PlanClassResets(RunningFigures& figures, const SystemRules& system) {
  FigureTables& t = figures.tables;
  for (int c = 1; c <= 4; ++c) {
    std::vector<RunningFigure*>& resets = figures.classResets[c];
    resets.clear();
    const RuleClass& rc = system.classes[c];
    if (!rc.hasRunningFigure) continue;  // keeps nothing to reset
    for (int i = rc.first; i < rc.first + rc.count; ++i) {
      // The figures ResetRunningFigures clears, in its order; a market-wide rule keeps its own.
      const TestRule& r = system.rules[static_cast<std::size_t>(i)];
      if (r.marketWide) continue;
      if (r.averageSlot > 0) {
        resets.push_back(&t.At(t.averages, r.averageSlot, 0));
        resets.push_back(&t.At(t.secondAverages, r.averageSlot, 0));
      }
      if (r.variabilitySlot > 0) resets.push_back(&t.At(t.variability, r.variabilitySlot, 0));
      if (r.highSlot > 0) resets.push_back(&t.At(t.highs, r.highSlot, 0));
      if (r.lowSlot > 0) resets.push_back(&t.At(t.lows, r.lowSlot, 0));
    }
  }
}

namespace {

// DisableClass, taken into the class loop without a call.
VT_HOT_INLINE inline bool ClassDisabled(EngineState& e, int actionClass, int p) {
  const RuleClass& rc = e.rules.system->classes[actionClass];
  if (actionClass == kBuy || actionClass == kSellShort) {
    // An entry class without running figures has nothing to keep current: skip it.
    return !rc.hasRunningFigure;
  }
  for (RunningFigure* column : e.figures.classResets[actionClass]) column[p] = RunningFigure{};
  return true;
}

}  // namespace

bool DisableClass(EngineState& e, int actionClass, int p) {
  return ClassDisabled(e, actionClass, p);
}

namespace {

// The conditions of a class for position p before its rules: false when the class cannot hold
// and its rules need not be looked at; disabled when they are looked at only to keep their
// running figures current (the class does not hold whatever they say).
template <bool kTellLimits>
VT_HOT_INLINE inline bool ClassConditions(EngineState& e, int actionClass, int p, bool& disabled) {
  const PositionState& pos = e.book.positions[p];
  disabled = false;
  if (actionClass == kBuy || actionClass == kSellShort) {
    if constexpr (kTellLimits) TellLimit(e.events, AccountLimit::kNone);
    if (pos.shares != 0) {
      disabled = true;
      if (ClassDisabled(e, actionClass, p)) return false;
    }
    const AccountSettings& st = e.book.terms.settings;
    const AccountState& a = e.book.account;
    if (st.borrowMode == kBorrowNone && a.cash - st.targetInvestment <= -1000.0f) {
      if constexpr (kTellLimits) TellLimit(e.events, AccountLimit::kOutOfCash);
      disabled = true;
      if (ClassDisabled(e, actionClass, p)) return false;
    } else if (st.borrowMode == kBorrowMargin &&
               2.0f * a.cash - st.targetInvestment + a.netStockValue < 0) {
      if constexpr (kTellLimits) TellLimit(e.events, AccountLimit::kNotEnoughMargin);
      disabled = true;
      if (ClassDisabled(e, actionClass, p)) return false;
    }
    return true;
  }
  const bool holds = actionClass == kSell ? pos.shares > 0 : pos.shares < 0;
  const auto bit = static_cast<uint8_t>(1u << actionClass);
  PositionState& open = e.book.positions[p];
  if (!holds) {
    if ((open.figuresReset & bit) == 0 && e.rules.system->classes[actionClass].hasRunningFigure) {
      ClassDisabled(e, actionClass, p);
      open.figuresReset |= bit;
    }
    return false;
  }
  open.figuresReset &= static_cast<uint8_t>(~bit);  // its rules are evaluated now
  return true;
}

// One rule of a class: its outcome, evaluated or (for a market-wide rule once the class is
// settled in the week) reused. The last rule of the class settles its market-wide rules.
VT_HOT_INLINE inline bool RuleOutcome(EngineState& e, TestRule& r, const PositionRecords& records,
                                      bool last, bool& settled, int p, int week) {
  bool outcome;
  if (settled && r.marketWide) {
    outcome = r.lastOutcome;
  } else {
    outcome = RuleHolds(e, r, records, p, week - r.stored.lag);
    r.lastOutcome = outcome;
  }
  if (last && r.marketWide) settled = true;
  return outcome;
}

// EvaluateClass, reading the stock's weekly records through `records` (those of position p).
// kTellLimits: the observer may follow the stocks and be told of the account's limit.
template <bool kTellLimits>
VT_HOT_INLINE inline bool ClassHolds(EngineState& e, const PositionRecords& records,
                                     int actionClass, int p, int week) {
  const RuleClass& rc = e.rules.system->classes[actionClass];
  bool disabled = false;
  if (!ClassConditions<kTellLimits>(e, actionClass, p, disabled)) return false;
  if (rc.count == 0) return false;
  bool& settled = e.rules.marketRulesSettled[actionClass];
  TestRule* const first = e.rules.system->rules.data() + rc.first;
  TestRule* const last = first + rc.count - 1;
  if (disabled) {
    // The outcome is false: only the rules that keep something are looked at. A rule that
    // keeps nothing counts as false and need not be evaluated.
    for (TestRule* r = first; r <= last; ++r) {
      if (r->marketWide) {
        RuleOutcome(e, *r, records, r == last, settled, p, week);  // serves the other stocks too
      } else if (r->keepsRunningFigure) {
        const int at = week - r->stored.lag;
        if (!MoveFigureOn(e, *r, records, p, at)) KeepFiguresCurrent(e, *r, records, p, at);
      }
    }
    return false;
  }
  bool normalAllTrue = true;
  bool superTrue = false;
  bool hasNormalRule = false;
  for (TestRule* r = first; r <= last; ++r) {
    const bool outcome = RuleOutcome(e, *r, records, r == last, settled, p, week);
    if (r->stored.isSuper == 0) {
      hasNormalRule = true;
      normalAllTrue = normalAllTrue && outcome;
    } else {
      superTrue = superTrue || outcome;
    }
  }
  return superTrue || (hasNormalRule && normalAllTrue);
}

bool Trade(EngineState& e, int actionClass, int p, int week) {
  switch (actionClass) {
    case kBuy:
      return OpenLong(e.book, e.market, p, week);
    case kSell:
      return CloseLong(e.book, e.market, p, week);
    case kSellShort:
      return OpenShort(e.book, e.market, p, week);
    default:
      return CloseShort(e.book, e.market, p, week);
  }
}

}  // namespace

bool EvaluateClass(EngineState& e, int actionClass, int p, int week) {
  return ClassHolds<true>(e, PositionRecords(*e.market.view, p), actionClass, p, week);
}

namespace {

// One class of TestStock: true when it held and traded. A class that holds at a price that
// cannot be traded (a stored close or divisor of 0) makes no trade; the next classes are then
// evaluated as if it had not held.
// Classes whose bit is set in `skipped` are passed over (they can neither hold nor keep
// anything: see TestWeekStocks).
template <bool kTellLimits>
VT_HOT_INLINE inline bool ClassTrades(EngineState& e, const PositionRecords& records,
                                      int actionClass, int p, int week, unsigned skipped) {
  if ((skipped & (1u << actionClass)) != 0) return false;
  if (!ClassHolds<kTellLimits>(e, records, actionClass, p, week)) return false;
  if (e.choice.choosing && (actionClass == kBuy || actionClass == kSellShort)) {
    return GatherCandidate(e, actionClass, p, week);  // traded, if chosen, once all are in
  }
  if (!Trade(e, actionClass, p, week)) return false;
  e.book.positions[p].lastTradeWeek = week;
  RecordTransaction(e.book, e.events, p, week, actionClass);
  return true;
}

// TestStock, with the stock's records at `records`. kShorts: the short classes have rules
// (without, they are passed over as a skipped class is).
template <bool kTellLimits, bool kShorts>
VT_HOT_INLINE inline void StockClasses(EngineState& e, const PositionRecords& records, int p,
                                       int week, unsigned skipped) {
  // Each class is written out, so that what depends on the class alone is settled in advance.
  if (ClassTrades<kTellLimits>(e, records, kBuy, p, week, skipped) ||
      ClassTrades<kTellLimits>(e, records, kSell, p, week, skipped) || !kShorts) {
    return;
  }
  ClassTrades<kTellLimits>(e, records, kSellShort, p, week, skipped) ||
      ClassTrades<kTellLimits>(e, records, kCoverShort, p, week, skipped);
}

// A stock outside its listing span is not tested at all: its weeks there hold filled prices
// that were never traded. At its last listed week a position still open is closed at that
// week's close, as an ordinary SELL or COVER SHORT.
template <bool kTellLimits, bool kShorts>
VT_HOT_INLINE inline void StockWeek(EngineState& e, const PositionRecords& records, int p, int week,
                                    unsigned skipped) {
  const MarketView& view = *e.market.view;
  if (view.listedFrom.empty()) {
    StockClasses<kTellLimits, kShorts>(e, records, p, week, skipped);
    return;
  }
  const std::size_t at = static_cast<std::size_t>(p);
  if (week < view.listedFrom[at] || week > view.listedTo[at]) return;
  // A stock that listed after the database's first week has no history of its own before that:
  // its rules wait until every week they read back is a listed week, not one filled in before
  // the listing. (A stock listed from the first week keeps the test's own warm-up.)
  const int listed = view.listedFrom[at];
  if (listed <= 1 || week >= listed + e.rules.listedHistory) {
    StockClasses<kTellLimits, kShorts>(e, records, p, week, skipped);
  }
  if (week == view.listedTo[at]) CloseDelisted(e, p, week);
}

// The stocks of a week for an observer that does not follow them (TestWeekStocks), each valued
// after its classes when kValue (TestEveryStock leaves that to its caller). kSkips: some class
// taken is skipped (without, `skipped` is not looked at).
template <bool kShorts, bool kSkips, bool kValue>
void WeekStocks(EngineState& e, int week, unsigned classesSkipped) {
  const unsigned skipped = kSkips ? classesSkipped : 0u;
  const int n = e.frame.positionCount;
  // The stock's place in the records is worked out once, then moved on stock by stock.
  PositionRecords records(*e.market.view, 1);
  for (int p = 1; p <= n; ++p, records.Next()) {
    StockWeek<false, kShorts>(e, records, p, week, skipped);
    if (kValue && e.book.positions[p].shares != 0) {  // a flat position is worth 0
      ++e.book.openPositions;
      ValuePosition(e.book, e.market, p, week);
    }
  }
}

}  // namespace

bool CloseDelisted(EngineState& e, int p, int week) {
  Book& b = e.book;
  const int32_t shares = b.positions[static_cast<std::size_t>(p)].shares;
  if (shares == 0) return false;
  const int action = shares > 0 ? kSell : kCoverShort;
  if (!(shares > 0 ? CloseLong(b, e.market, p, week) : CloseShort(b, e.market, p, week))) {
    return false;
  }
  b.positions[static_cast<std::size_t>(p)].lastTradeWeek = week;
  RecordTransaction(b, e.events, p, week, action);
  if (e.events.sink) e.events.sink->MarkDelisting();
  ++b.delistings;
  return true;
}

void TestStock(EngineState& e, int p, int week) {
  StockWeek<true, true>(e, PositionRecords(*e.market.view, p), p, week, 0);
}

namespace {

// The classes a week without an observer that follows the stocks passes over: a class without
// rules never holds and keeps nothing, and what its conditions find is told only to such an
// observer.
unsigned ClassesWithoutRules(const EngineState& e) {
  unsigned skipped = 0;
  for (int c = kBuy; c <= kCoverShort; ++c) {
    if (e.rules.system->classes[c].count == 0) skipped |= 1u << c;
  }
  return skipped;
}

// The stocks of a week, with the short classes passed over when they have no rules.
template <bool kValue>
void AllStocksOfWeek(EngineState& e, int week) {
  unsigned skipped = ClassesWithoutRules(e);
  constexpr unsigned kShortClasses = (1u << kSellShort) | (1u << kCoverShort);
  if ((skipped & kShortClasses) == kShortClasses) {
    skipped &= ~kShortClasses;  // the short classes are left out
    if (skipped != 0) {
      WeekStocks<false, true, kValue>(e, week, skipped);
    } else {
      WeekStocks<false, false, kValue>(e, week, skipped);
    }
  } else if (skipped != 0) {
    WeekStocks<true, true, kValue>(e, week, skipped);
  } else {
    WeekStocks<true, false, kValue>(e, week, skipped);
  }
}

}  // namespace

void TestEveryStock(EngineState& e, int week) {
  AllStocksOfWeek<false>(e, week);
}

void TestWeekStocks(EngineState& e, int week) {
  AllStocksOfWeek<true>(e, week);
}

}  // namespace vt
