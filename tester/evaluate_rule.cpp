#include "tester/evaluate_rule.h"

#include <algorithm>
#include <cmath>

#include "tester/account.h"
#include "tester/rule_kinds.h"
#include "tester/window_calc.h"

namespace vt {

namespace {

// "crosses up": now and not before; "crosses down": before and not now.
bool Crossed(int sense, bool before, bool now) {
  if (sense == 1) return now && !before;
  if (sense == 2) return before && !now;
  return false;
}

bool ExitRule(EngineState& e, TestRule& r, int p, int week) {
  PositionState& pos = e.positions[p];
  const float value = r.stored.value;
  switch (r.stored.kind) {
    case 44:
      return static_cast<float>(week - pos.lastTradeWeek) > value;
    case 51: {
      float proceeds = 0;
      if (!LiquidationValue(e, p, week, proceeds)) return false;
      const float profit = pos.costBasis + proceeds;
      if (r.stored.sense == 2) return value >= profit;
      if (r.stored.sense == 1) return value <= profit;
      return false;
    }
    case 52: {
      const float opening = FetchValue(e, pos.lastTradeWeek, p, 1, 4);
      const float now = FetchValue(e, week, p, 1, 4);
      const float change = PercentChange(now, opening);
      return (value < 0 && value >= change) || (value > 0 && value <= change);
    }
    case 131: {
      float proceeds = 0;
      if (!LiquidationValue(e, p, week, proceeds)) return false;
      if (pos.peakValue == 0) pos.peakValue = -pos.costBasis;
      pos.peakValue = std::max(pos.peakValue, proceeds);
      return value >= proceeds - pos.peakValue;
    }
    case 132: {
      if (pos.extremePrice == 0) pos.extremePrice = FetchValue(e, pos.lastTradeWeek, p, 1, 4);
      const float now = FetchValue(e, week, p, 1, 4);
      const bool sell = r.action == 2;
      pos.extremePrice = sell ? std::max(pos.extremePrice, now) : std::min(pos.extremePrice, now);
      const float change = PercentChange(now, pos.extremePrice);
      return sell ? value >= change : value <= change;
    }
    default:
      return false;
  }
}

}  // namespace

float ToDisplayUnits(const FetchState& fetch, float x, int object, int variable) {
  if (object >= 4 && object <= 9) return x;
  float f = 1;
  float g = 1;
  if (object == 1 || object >= 10) {
    f = static_cast<float>(fetch.weekly.splitDivisor) * 0.01f;
    g = static_cast<float>(fetch.quarterly.splitDivisor) * 0.01f;
  } else if (object == 2) {
    f = g = static_cast<float>(fetch.group.divisor) * 0.01f;
  }
  switch (variable) {
    case 1: return x * f;
    case 2: case 3: case 4: return 0.1f * x / f;
    case 5: return 20.0f * x;
    case 6: return 0.001f * x;
    case 7: return 0.01f * x;
    case 8: return 0.01f * x / g;
    case 9: return 10.0f * x;
    default: return x;
  }
}

bool EvaluateRule(EngineState& e, TestRule& r, int p, int week) {
  ++e.ruleEvaluations;
  if (!r.usable) return false;
  const Rule& st = r.stored;
  const int object = st.object;
  const int variable = st.variable;
  const int s = r.periodWeeks;
  const int n = st.length;
  const int sense = st.sense;
  const float value = st.value;
  auto v = [&](int w) { return RuleValue(e, r, w, p); };
  FigureTables& t = e.figures;
  const int column = FigureColumn(r, p);

  switch (st.kind) {
    case 171: case 172: {
      const float point = PointOf(v(week - n), value);
      const float x = v(week);
      if (sense == 1) return x > point;
      if (sense == 2) return x <= point;
      return false;
    }
    case 173: case 174: {
      const float base = v(week - n);
      if (base < 0) return false;
      const float point = PointOf(base, value);
      const bool before = v(week - s) > point;
      return Crossed(sense, before, v(week) > point);
    }
    case 181: case 182: {
      const float point = PointOf(WindowCalc(e, r, kMovingAverage, week, p), value);
      const float x = v(week);
      if (sense == 1) return x > point;
      if (sense == 2) return x < point;
      return false;
    }
    case 72: case 183: case 184: {
      RunningFigure& f = t.At(t.averages, r.averageSlot, column);
      const float previous = PreviousAverage(e, r, f, n, week - s, p);
      const float pointBefore = st.kind == 72 ? previous : PointOf(previous, value);
      const bool before = v(week - s) > pointBefore;
      const float average = WindowAverage(e, r, f, n, week, p);
      const float point = st.kind == 72 ? average : PointOf(average, value);
      return Crossed(sense, before, v(week) > point);
    }
    case 73: {
      RunningFigure& first = t.At(t.secondAverages, r.averageSlot, column);
      RunningFigure& second = t.At(t.averages, r.averageSlot, column);
      const float a1Before = PreviousAverage(e, r, first, n, week - s, p);
      const float a2Before = PreviousAverage(e, r, second, st.length2, week - s, p);
      const float a1 = WindowAverage(e, r, first, n, week, p);
      const float a2 = WindowAverage(e, r, second, st.length2, week, p);
      return Crossed(sense, a1Before > a2Before, a1 > a2);
    }
    case 91: {
      if (st.highLow != 1 && st.highLow != 2) return false;
      const float h = WindowCalc(e, r, st.highLow, week - s, p);
      const float x = v(week);
      return st.highLow == 1 ? x > h : x < h;
    }
    case 191: case 192: case 193: case 194: {
      const int mode = st.highLow == 1 ? kWindowHigh : kWindowLow;
      const float point = PointOf(WindowCalc(e, r, mode, week - s, p), value);
      if (st.kind <= 192) {
        const float x = v(week);
        if (sense == 1) return x > point;
        if (sense == 2) return x <= point;
        return false;
      }
      const bool before = v(week - s) > point;
      return Crossed(sense, before, v(week) > point);
    }
    case 121: {
      const float high = WindowCalc(e, r, kWindowHigh, week, p);
      const float point = high - std::fabs(high) * value * 0.01f;
      const float low = WindowCalc(e, r, kWindowLow, week, p);
      return low >= point;
    }
    case 122: {
      const float sum = VariabilitySum(e, r, week, p);
      const float x = v(week);
      // The percentage of a current value of 0 (or below) is undefined: the rule does not hold,
      // and nothing is divided by it.
      if (x <= 0) return false;
      const float percent = sum / (static_cast<float>(r.windowCount) * x) * 100.0f;
      if (sense == 1) return percent > value;
      if (sense == 2) return percent < value;
      return false;
    }
    case 142: {
      if (sense != 1 && sense != 2) return false;
      float previous = sense == 1 ? -9999.0f : 9999999.0f;
      float first = 0;
      for (int w = week - n; w <= week; w += s) {
        const float x = v(w);
        if (sense == 1 ? !(x > previous) : !(x < previous)) return false;
        if (w == week - n) first = x;
        previous = x;
      }
      // The total change from the first point to the last (the first is the reference).
      const float change = PercentChange(previous, first);
      return std::fabs(change) <= std::fabs(value);
    }
    case 201: case 202: {
      const float u = ToDisplayUnits(e.fetch, FetchValueWithRecords(e, week, p, object, variable), object, variable);
      if (sense == 1) return u > value;
      if (sense == 2) return u < value;
      return false;
    }
    case 203: case 204: {
      const bool before =
          ToDisplayUnits(e.fetch, FetchValueWithRecords(e, week - s, p, object, variable), object, variable) > value;
      const bool now =
          ToDisplayUnits(e.fetch, FetchValueWithRecords(e, week, p, object, variable), object, variable) > value;
      return Crossed(sense, before, now);
    }
    default:
      return IsExitKind(st.kind) ? ExitRule(e, r, p, week) : false;
  }
}

}  // namespace vt
