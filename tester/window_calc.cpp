#include "tester/window_calc.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

constexpr float kHighStart = -99999.0f;
constexpr float kLowStart = 100000000.0f;

float Extreme(bool high, float a, float b) {
  return high ? std::max(a, b) : std::min(a, b);
}

// Σ v(w) over w = week − length + s .. week (in steps of s), the latest value added last.
float SumOverWindow(const RuleValues& v, int length, int week) {
  const int s = v.r.periodWeeks;
  const float x0 = v(week);
  float sum = 0;
  for (int w = week - length + s; w <= week - s; w += s) sum += v(w);
  return sum + x0;
}

}  // namespace

float RuleValues::Fetch(int week) const {
  return FetchValueWithRecords(e, week, p, ObjectOf(r.stored), VariableOf(r.stored));
}

int FigurePeriod(const EngineState& e, const TestRule& r, int week) {
  return r.periodWeeks == kWeeksPerQuarter ? QuarterOfWeek(week, e.db->anchorWeek) : week;
}

float WindowAverageGeneral(const RuleValues& v, RunningFigure& f, int length, int week) {
  const TestRule& r = v.r;
  const int period = FigurePeriod(v.e, r, week);
  const float count = static_cast<float>(ValuesInWindow(r, length));
  if (f.period == period) return f.value / count;
  if (r.periodWeeks == 1 && f.period == period - 1) {
    const float x0 = v(week);
    f.value = f.value - v(week - length);
    f.value = f.value + x0;
  } else {
    f.value = SumOverWindow(v, length, week);
  }
  f.period = period;
  return f.value / count;
}

float PreviousAverageGeneral(const RuleValues& v, RunningFigure& f, int length, int week) {
  const TestRule& r = v.r;
  if (f.period == FigurePeriod(v.e, r, week)) {
    return f.value / static_cast<float>(ValuesInWindow(r, length));
  }
  if (r.periodWeeks == 1) return WindowAverage(v, f, length, week);
  // A quarterly figure already moved on to the current quarter: compute the previous one aside.
  return SumOverWindow(v, length, week) / static_cast<float>(ValuesInWindow(r, length));
}

// The extreme of R[0 .. k) and the start value, read in four interleaved runs (the runs do not
// wait on one another). A value that is not a number is passed over, as in the scan newest first.
template <bool kHigh>
float FourRunExtreme(const float* R, int k) {
  const auto pick = [](float a, float b) { return kHigh ? std::max(a, b) : std::min(a, b); };
  const float start = kHigh ? kHighStart : kLowStart;
  float h0 = start, h1 = start, h2 = start, h3 = start;
  int i = 0;
  for (; i + 4 <= k; i += 4) {
    h0 = pick(h0, R[i]);
    h1 = pick(h1, R[i + 1]);
    h2 = pick(h2, R[i + 2]);
    h3 = pick(h3, R[i + 3]);
  }
  for (; i < k; ++i) h0 = pick(h0, R[i]);
  return pick(pick(h0, h1), pick(h2, h3));
}

float RingExtreme(const float* R, int32_t head, int k, bool high) {
  // Values equal to a non-zero extreme are the same bits, so the order of reading does not
  // change the figure; only a zero extreme (+0 or -0, whichever comes first) is read again in
  // the ring's own order.
  const float h = high ? FourRunExtreme<true>(R, k) : FourRunExtreme<false>(R, k);
  if (h != 0) return h;
  float first = high ? kHighStart : kLowStart;
  for (int i = head; i < k; ++i) first = Extreme(high, first, R[i]);  // newest to oldest
  for (int i = 0; i < head; ++i) first = Extreme(high, first, R[i]);
  return first;
}

float FetchedStockRange(EngineState& e, int week, int p) {
  return FetchValue(e, week, p, DataObject::kStock, DataVariable::kHigh) -
         FetchValue(e, week, p, DataObject::kStock, DataVariable::kLow);
}

float WindowExtremeGeneral(const RuleValues& v, RunningFigure& f, int ring, bool high, int week) {
  const TestRule& r = v.r;
  const int n = r.stored.length;
  const int s = r.periodWeeks;
  // The figure remembers the week it last moved in. A weekly one moves every week; a quarterly
  // one once a quarter, at its first evaluation there. The window of the new week continues the
  // old one's values only when it moved exactly one period before; otherwise (a figure not yet
  // started or reset, a quarter whose first weeks were not evaluated, the longer quarter of the
  // anchor week) it is read again, so that a ring and a recomputation always hold the same
  // weeks and give the same figure.
  const bool started = f.period != RunningFigure::kNotStarted;
  const bool quarterly = s != 1;
  if (started && (quarterly ? FigurePeriod(v.e, r, f.period) == FigurePeriod(v.e, r, week)
                            : f.period == week)) {
    return f.value;
  }
  const float start = high ? kHighStart : kLowStart;
  const bool follows = started && week - f.period == s;
  const float x0 = v(week);
  float h = f.value;
  if (ring == 0) {
    // Without a ring: a quarterly window is read again whenever it moves; a weekly one when the
    // value leaving it (the week just before it) was the extreme.
    const bool recompute = !follows || quarterly || v(week - n) == h;
    if (recompute) {
      h = start;
      for (int w = week - n + s; w <= week - s; w += s) h = Extreme(high, h, v(w));
    }
    h = Extreme(high, h, x0);
  } else {
    // The ring holds the window's K values, newest first: value j (1 = the newest) stands at
    // R[(head + j − 1) mod K].
    const int column = FigureColumn(r, v.p);
    float* R = v.e.figures.Ring(ring, column);
    int32_t& head = v.e.figures.RingHead(ring, column);
    const int k = r.windowCount;
    const auto slot = [&](int j) { return (head + j - 1) % k; };
    if (!follows) {
      h = start;
      int index = k;
      for (int w = week - n + s; w <= week - s; w += s, --index) {
        const float x = v(w);
        R[slot(index)] = x;
        h = Extreme(high, h, x);
      }
      h = Extreme(high, h, x0);
      R[slot(1)] = x0;
    } else {
      h = MoveRingOn(R, head, k, high, h, x0);
    }
  }
  f.value = h;
  f.period = week;
  return h;
}

float VariabilitySumGeneral(const RuleValues& v, int week) {
  EngineState& e = v.e;
  const TestRule& r = v.r;
  const int p = v.p;
  RunningFigure& f = e.figures.At(e.figures.variability, r.variabilitySlot, FigureColumn(r, p));
  const int period = FigurePeriod(e, r, week);
  if (f.period == period) return f.value;
  const int n = r.stored.length;
  const int s = r.periodWeeks;
  const DataObject object = ObjectOf(r.stored);
  const bool follows = s == 1 && f.period == period - 1;
  float sum = 0;
  if (!IsIndexOrRelative(object) && VariableOf(r.stored) == DataVariable::kPrice) {
    // The week's high − low range of the object (the fetch of a price fills both entries).
    auto range = [&](int w) {
      if (object == DataObject::kStock) return StockRange(v, w);
      FetchStockWeek(*e.db, e.fetch, w, p, object, DataVariable::kPrice);
      const float* row = e.fetch.table[Index(object)];
      return row[Index(DataVariable::kHigh)] - row[Index(DataVariable::kLow)];
    };
    if (follows) {
      sum = f.value - range(week - n);
      sum = sum + range(week);
    } else {
      for (int w = week - n + s; w <= week; w += s) sum += range(w);
    }
  } else {
    auto change = [&](int w) { return std::fabs(v(w) - v(w - s)); };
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
