#include "tester/window_calc.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

constexpr float kHighStart = -99999.0f;
constexpr float kLowStart = 100000000.0f;

float V(EngineState& e, const TestRule& r, int week, int p) { return RuleValue(e, r, week, p); }

float Extreme(bool high, float a, float b) { return high ? std::max(a, b) : std::min(a, b); }

// Σ v(w) over w = week − length + s .. week (in steps of s), the latest value added last.
float SumOverWindow(EngineState& e, const TestRule& r, int length, int week, int p) {
  const int s = r.periodWeeks;
  const float x0 = V(e, r, week, p);
  float sum = 0;
  for (int w = week - length + s; w <= week - s; w += s) sum += V(e, r, w, p);
  return sum + x0;
}

// K: the values of a window of `length` weeks (length / s; the rule's own lengths are counted
// once by PrepareRules).
int ValuesInWindow(const TestRule& r, int length) {
  if (length == r.stored.length) return r.windowCount;
  if (length == r.stored.length2) return r.windowCount2;
  return std::max(1, length / r.periodWeeks);
}

}  // namespace

int FigurePeriod(const EngineState& e, const TestRule& r, int week) {
  return r.periodWeeks == 13 ? QuarterOfWeek(week, e.db->anchorWeek) : week;
}

float WindowAverage(EngineState& e, const TestRule& r, RunningFigure& f, int length, int week,
                    int p) {
  const int period = FigurePeriod(e, r, week);
  const float count = static_cast<float>(ValuesInWindow(r, length));
  if (f.period == period) return f.value / count;
  if (r.periodWeeks == 1 && f.period == period - 1) {
    const float x0 = V(e, r, week, p);
    f.value = f.value - V(e, r, week - length, p);
    f.value = f.value + x0;
  } else {
    f.value = SumOverWindow(e, r, length, week, p);
  }
  f.period = period;
  return f.value / count;
}

float PreviousAverage(EngineState& e, const TestRule& r, RunningFigure& f, int length, int week,
                      int p) {
  if (f.period == FigurePeriod(e, r, week)) {
    return f.value / static_cast<float>(ValuesInWindow(r, length));
  }
  if (r.periodWeeks == 1) return WindowAverage(e, r, f, length, week, p);
  // A quarterly figure already moved on to the current quarter: compute the previous one aside.
  return SumOverWindow(e, r, length, week, p) / static_cast<float>(ValuesInWindow(r, length));
}

float WindowExtreme(EngineState& e, const TestRule& r, RunningFigure& f, int ring, bool high,
                    int week, int p) {
  const int period = FigurePeriod(e, r, week);
  if (f.period == period) return f.value;
  const int n = r.stored.length;
  const int s = r.periodWeeks;
  const float start = high ? kHighStart : kLowStart;
  const bool follows = f.period == period - 1;
  const float x0 = V(e, r, week, p);
  float h = f.value;
  if (ring == 0) {
    // Without a ring: recompute over the window when the value leaving it was the extreme.
    const bool recompute = !follows || s != 1 || V(e, r, week - n, p) == h;
    if (recompute) {
      h = start;
      for (int w = week - n + s; w <= week - s; w += s) h = Extreme(high, h, V(e, r, w, p));
    }
    h = Extreme(high, h, x0);
  } else {
    // The ring holds the window's K values, newest first: value j (1 = the newest) stands at
    // R[(head + j − 1) mod K].
    const int column = FigureColumn(r, p);
    float* R = e.figures.Ring(ring, column);
    int32_t& head = e.figures.RingHead(ring, column);
    const int k = r.windowCount;
    const auto slot = [&](int j) { return (head + j - 1) % k; };
    if (!follows) {
      h = start;
      int index = k;
      for (int w = week - n + s; w <= week - s; w += s, --index) {
        const float v = V(e, r, w, p);
        R[slot(index)] = v;
        h = Extreme(high, h, v);
      }
      h = Extreme(high, h, x0);
      R[slot(1)] = x0;
    } else {
      // The oldest value leaves the window and the new one takes its place as the newest.
      const int oldest = slot(k);
      const bool oldestWasExtreme = R[oldest] == h;
      R[oldest] = x0;
      head = oldest;
      if (oldestWasExtreme) {
        h = start;
        for (int i = head; i < k; ++i) h = Extreme(high, h, R[i]);  // newest to oldest
        for (int i = 0; i < head; ++i) h = Extreme(high, h, R[i]);
      } else {
        h = Extreme(high, h, x0);
      }
    }
  }
  f.value = h;
  f.period = period;
  return h;
}

float WindowCalc(EngineState& e, const TestRule& r, int mode, int week, int p) {
  const int column = FigureColumn(r, p);
  FigureTables& t = e.figures;
  switch (mode) {
    case kMovingAverage:
      return WindowAverage(e, r, t.At(t.averages, r.averageSlot, column), r.stored.length, week,
                           p);
    case kWindowHigh:
      return WindowExtreme(e, r, t.At(t.highs, r.highSlot, column), r.ringIndex, true, week, p);
    default: {
      const int ring = r.stored.kind == 121 && r.ringIndex > 0 ? r.ringIndex - 1 : r.ringIndex;
      return WindowExtreme(e, r, t.At(t.lows, r.lowSlot, column), ring, false, week, p);
    }
  }
}

float VariabilitySum(EngineState& e, const TestRule& r, int week, int p) {
  RunningFigure& f = e.figures.At(e.figures.variability, r.variabilitySlot, FigureColumn(r, p));
  const int period = FigurePeriod(e, r, week);
  if (f.period == period) return f.value;
  const int n = r.stored.length;
  const int s = r.periodWeeks;
  const int object = r.stored.object;
  const bool follows = s == 1 && f.period == period - 1;
  float sum = 0;
  if (object < 6 && r.stored.variable == 4) {
    // The week's high − low range of the object (the fetch of a price fills both entries).
    auto range = [&](int w) {
      if (object == kObjectStock) {
        return FetchValue(e, w, p, kObjectStock, kHigh) - FetchValue(e, w, p, kObjectStock, kLow);
      }
      FetchStockWeek(*e.db, e.fetch, w, p, object, 4);
      return e.fetch.table[object][2] - e.fetch.table[object][3];
    };
    if (follows) {
      sum = f.value - range(week - n);
      sum = sum + range(week);
    } else {
      for (int w = week - n + s; w <= week; w += s) sum += range(w);
    }
  } else {
    auto change = [&](int w) { return std::fabs(V(e, r, w, p) - V(e, r, w - s, p)); };
    if (follows) {
      sum = f.value - change(week - n);
      sum = sum + change(week);
    } else {
      for (int w = week - n + s; w <= week; w += s) sum += change(w);
    }
  }
  f.value = sum;
  f.period = period;
  return sum;
}

void ResetRunningFigures(EngineState& e, const TestRule& r, int p) {
  if (r.marketWide) return;
  FigureTables& t = e.figures;
  if (r.averageSlot > 0) {
    t.At(t.averages, r.averageSlot, p) = RunningFigure{};
    t.At(t.secondAverages, r.averageSlot, p) = RunningFigure{};
  }
  if (r.variabilitySlot > 0) t.At(t.variability, r.variabilitySlot, p) = RunningFigure{};
  if (r.highSlot > 0) t.At(t.highs, r.highSlot, p) = RunningFigure{};
  if (r.lowSlot > 0) t.At(t.lows, r.lowSlot, p) = RunningFigure{};
}

void AllocateFigureTables(EngineState& e) {
  FigureTables& t = e.figures;
  const PreparedRules& pr = e.prepared;
  t.columns = e.positionCount + 1;
  const auto size = [&](int slots) { return static_cast<std::size_t>(slots) * t.columns; };
  t.averages.assign(size(pr.averageSlots), RunningFigure{});
  t.secondAverages.assign(size(pr.averageSlots), RunningFigure{});
  t.variability.assign(size(pr.variabilitySlots), RunningFigure{});
  t.highs.assign(size(pr.highSlots), RunningFigure{});
  t.lows.assign(size(pr.lowSlots), RunningFigure{});
  t.ringLength = pr.ringLength;
  t.rings.assign(size(pr.ringCount) * static_cast<std::size_t>(pr.ringLength), 0.0f);
  t.ringHeads.assign(size(pr.ringCount), 0);
}

}  // namespace vt
