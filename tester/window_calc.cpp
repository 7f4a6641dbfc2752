#include "tester/window_calc.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
  return FetchValueWithRecords(market, week, p, ObjectOf(r.stored), VariableOf(r.stored));
}

int FigurePeriod(int anchorWeek, const TestRule& r, int week) {
  return r.periodWeeks == kWeeksPerQuarter ? QuarterOfWeek(week, anchorWeek) : week;
}

float WindowAverageGeneral(const RuleValues& v, RunningFigure& f, int length, int week) {
  const TestRule& r = v.r;
  const int period = FigurePeriod(v.market.db().anchorWeek, r, week);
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
  if (f.period == FigurePeriod(v.market.db().anchorWeek, r, week)) {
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

float FetchedStockRange(MarketReader& m, int week, int p) {
  return FetchValue(m, week, p, DataObject::kStock, DataVariable::kHigh) -
         FetchValue(m, week, p, DataObject::kStock, DataVariable::kLow);
}

namespace {

// The first week of a quarter, in which a quarterly window takes its next value: with w' =
// week − 1 from the anchor week on (week itself before it), a quarter begins where w' − 1 is a
// multiple of 13. The anchor's quarter is therefore 14 weeks long.
bool IsQuarterFirstWeek(int week, int anchorWeek) {
  const int shifted = week >= anchorWeek ? week - 1 : week;
  return shifted >= 1 && (shifted - 1) % kWeeksPerQuarter == 0;
}

// The weeks a quarterly window started at week `start` holds at `week`, newest first (k of
// them, into out): the window it was started over (start, start − 13, ...), moved on by one
// value at each quarter's first week since.
void QuarterlyWindowWeeks(int start, int week, int k, int anchorWeek, std::vector<int>& out) {
  out.clear();
  for (int w = week; w > start && static_cast<int>(out.size()) < k; --w) {
    if (IsQuarterFirstWeek(w, anchorWeek)) out.push_back(w);
  }
  for (int w = start; static_cast<int>(out.size()) < k; w -= kWeeksPerQuarter) out.push_back(w);
}

// A window high or low of a weekly variable. It moves every week; it continues the values of
// the previous week's window only when it moved then, and is read again otherwise (a figure not
// yet started or reset, or one whose rule was not evaluated last week), so that a ring and a
// recomputation always hold the same weeks and give the same figure.
float WeeklyWindowExtreme(const RuleValues& v, RunningFigure& f, int ring, bool high, int week) {
  const TestRule& r = v.r;
  const int n = r.stored.length;
  const bool started = f.period != RunningFigure::kNotStarted;
  if (started && f.period == week) return f.value;
  const float start = high ? kHighStart : kLowStart;
  const bool follows = started && week - f.period == 1;
  const float x0 = v(week);
  float h = f.value;
  if (ring == 0) {
    // Without a ring the window is read again when the value leaving it was the extreme.
    if (!follows || v(week - n) == h) {
      h = start;
      for (int w = week - n + 1; w <= week - 1; ++w) h = Extreme(high, h, v(w));
    }
    h = Extreme(high, h, x0);
  } else {
    // The ring holds the window's K values, newest first: value j (1 = the newest) stands at
    // R[(head + j − 1) mod K].
    const int column = FigureColumn(r, v.p);
    float* R = v.figures.Ring(ring, column);
    int32_t& head = v.figures.RingHead(ring, column);
    const int k = r.windowCount;
    if (!follows) {
      h = start;
      int index = k;
      for (int w = week - n + 1; w <= week - 1; ++w, --index) {
        const float x = v(w);
        R[(head + index - 1) % k] = x;
        h = Extreme(high, h, x);
      }
      h = Extreme(high, h, x0);
      R[head % k] = x0;
    } else {
      h = MoveRingOn(R, head, k, high, h, x0);
    }
  }
  f.value = h;
  f.period = week;
  return h;
}

// A window high or low of a quarterly variable: K = N / 13 values. It is started over the
// window of its first evaluation (and of its first after a reset), in any week of a quarter,
// and then moves on by one value at the first week of every quarter: the oldest value leaves,
// the value of that week enters. Between those weeks it stays as it is. A first week its rule
// was not evaluated in is caught up at the next evaluation, so that the figure is always the one
// of a rule evaluated every week since the figure started. Without a ring the figure is worked
// out over the weeks the ring would hold, so the two always agree.
float QuarterlyWindowExtreme(const RuleValues& v, RunningFigure& f, int ring, bool high, int week) {
  const TestRule& r = v.r;
  const int anchor = v.market.db().anchorWeek;
  const int k = r.windowCount;
  const float start = high ? kHighStart : kLowStart;
  const bool started = f.period != RunningFigure::kNotStarted;
  if (started && f.period == week) return f.value;
  if (!started) {
    f.start = week;
  } else {
    // The first weeks of quarters since the last evaluation: the values that enter.
    int entering = 0;
    for (int w = f.period + 1; w <= week && entering <= k; ++w) {
      entering += IsQuarterFirstWeek(w, anchor) ? 1 : 0;
    }
    if (entering == 0) {
      f.period = week;
      return f.value;
    }
    if (ring != 0 && entering <= k) {
      const int column = FigureColumn(r, v.p);
      float* R = v.figures.Ring(ring, column);
      int32_t& head = v.figures.RingHead(ring, column);
      float h = f.value;
      for (int w = f.period + 1; w <= week; ++w) {
        if (IsQuarterFirstWeek(w, anchor)) h = MoveRingOn(R, head, k, high, h, v(w));
      }
      f.value = h;
      f.period = week;
      return h;
    }
  }
  // Worked out over the window's weeks (at its start, without a ring, or after more than K
  // quarters without an evaluation); a ring is filled with the values, the newest first.
  thread_local std::vector<int> weeks;
  QuarterlyWindowWeeks(f.start, week, k, anchor, weeks);
  float* R = nullptr;
  int32_t* head = nullptr;
  if (ring != 0) {
    const int column = FigureColumn(r, v.p);
    R = v.figures.Ring(ring, column);
    head = &v.figures.RingHead(ring, column);
  }
  // The oldest first, as the figure is started, and the newest last.
  float h = start;
  for (int j = k; j >= 1; --j) {
    const float x = v(weeks[static_cast<std::size_t>(j - 1)]);
    if (R != nullptr) R[(*head + j - 1) % k] = x;
    h = Extreme(high, h, x);
  }
  f.value = h;
  f.period = week;
  return h;
}

}  // namespace

float WindowExtremeGeneral(const RuleValues& v, RunningFigure& f, int ring, bool high, int week) {
  if (v.r.periodWeeks == 1) return WeeklyWindowExtreme(v, f, ring, high, week);
  return QuarterlyWindowExtreme(v, f, ring, high, week);
}

float VariabilitySumGeneral(const RuleValues& v, int week) {
  MarketReader& m = v.market;
  const TestRule& r = v.r;
  const int p = v.p;
  RunningFigure& f = v.figures.At(v.figures.variability, r.variabilitySlot, FigureColumn(r, p));
  const int period = FigurePeriod(m.db().anchorWeek, r, week);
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
      FetchStockWeek(m.db(), m.fetch, w, p, object, DataVariable::kPrice);
      const float* row = m.fetch.table[Index(object)];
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

void ResetRunningFigures(FigureTables& t, const TestRule& r, int p) {
  if (r.marketWide) return;
  if (r.averageSlot > 0) {
    t.At(t.averages, r.averageSlot, p) = RunningFigure{};
    t.At(t.secondAverages, r.averageSlot, p) = RunningFigure{};
  }
  if (r.variabilitySlot > 0) t.At(t.variability, r.variabilitySlot, p) = RunningFigure{};
  if (r.highSlot > 0) t.At(t.highs, r.highSlot, p) = RunningFigure{};
  if (r.lowSlot > 0) t.At(t.lows, r.lowSlot, p) = RunningFigure{};
}

void AllocateFigureTables(FigureTables& t, const PreparedRules& pr, int positions) {
  t.columns = positions + 1;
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
