#include "data/fetch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vt {

// A zero denominator (a zero close, earnings per share, split divisor or index value) is not
// expected in the database. Wherever a division meets one, the entry it would fill keeps the
// value it had, exactly as the ratio rows do for a zero group or market value; the fetch never
// divides by zero and never stops.

namespace {

using Row = float[13];

// The product of two stored integers as a 32-bit integer, then as a single.
float Product32(int16_t a, int16_t b) {
  return static_cast<float>(static_cast<int32_t>(a) * static_cast<int32_t>(b));
}

void DivideInto(float& entry, float numerator, float denominator) {
  if (denominator != 0) entry = numerator / denominator;
}

void SplitWorkingRecord(const StockWeekRecord& r, FetchState& state) {
  state.weekly = r.weekly;
  state.group = r.group;
  state.quarterly.sharesOutstanding = r.sharesOutstanding;
  state.quarterly.earningsPerShare = r.earningsPerShare;
  state.quarterly.splitDivisor = r.splitDivisor;
}

// Source 1: element (week − baseWeek + 1, position) of the table.
void LoadFromTable(FetchState& state, int week, int position) {
  static const uint8_t kZero[StockWeekRecord::kSize] = {};
  // The table counts weeks from its own first week, which the fetch state's baseWeek is set to.
  const uint8_t* r =
      state.working != nullptr ? state.working->TableRecord(week, position) : nullptr;
  SplitWorkingRecord(StockWeekRecord::Decode(r != nullptr ? r : kZero), state);
}

// Source 2: record positions × (week − baseWeek) + position of the working file.
void LoadFromFile(FetchState& state, int week, int position) {
  const WorkingCopy* w = state.working;
  uint8_t bytes[StockWeekRecord::kSize] = {};
  bool ok = false;
  if (w != nullptr && w->fileDescriptor >= 0 && w->positions > 0 && position >= 1 &&
      position <= w->positions && week >= state.baseWeek) {
    const int64_t record = static_cast<int64_t>(w->positions) * (week - state.baseWeek) + position;
    const off_t offset =
        static_cast<off_t>((record - 1) * static_cast<int64_t>(StockWeekRecord::kSize));
    std::size_t done = 0;
    while (done < sizeof bytes) {
      const ssize_t n = ::pread(w->fileDescriptor, bytes + done, sizeof bytes - done,
                                offset + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ok = done == sizeof bytes;
  }
  if (!ok) {
    state.readFailed = true;
    for (auto& b : bytes) b = 0;
  }
  SplitWorkingRecord(StockWeekRecord::Decode(bytes), state);
}

using V = DataVariable;
using O = DataObject;

float& At(Row& row, DataVariable v) {
  return row[Index(v)];
}
Row& RowOf(FetchState& state, DataObject o) {
  return state.table[Index(o)];
}

// The stock's row from the weekly and quarterly buffers.
void FillStockRow(FetchState& state, DataVariable variable) {
  Row& t = RowOf(state, O::kStock);
  const WeeklyRecord& w = state.weekly;
  const QuarterlyRecord& q = state.quarterly;
  At(t, V::kVolume) = w.volume;
  At(t, V::kHigh) = w.high;
  At(t, V::kLow) = w.low;
  At(t, V::kPrice) = w.close;
  DivideInto(At(t, V::kYieldRatio), w.annualDividend, w.close);
  At(t, V::kTotalEarnings) = Product32(q.sharesOutstanding, q.earningsPerShare);
  if (w.splitDivisor != 0) {
    const float basis = static_cast<float>(q.splitDivisor) / static_cast<float>(w.splitDivisor);
    At(t, V::kCapitalisation) = Product32(w.close, q.sharesOutstanding) * basis;
  }
  At(t, V::kEarningsPerShare) = q.earningsPerShare;
  At(t, V::kDividendPaid) = w.dividendPaid;
  if (variable == V::kPriceEarnings) {
    if (At(t, V::kTotalEarnings) <= 0) {
      At(t, V::kPriceEarnings) = 99999;
    } else if (w.splitDivisor != 0) {
      // Total earnings above 0 means earnings per share is not 0.
      const float basis = static_cast<float>(q.splitDivisor) / static_cast<float>(w.splitDivisor);
      At(t, V::kPriceEarnings) =
          static_cast<float>(w.close) / static_cast<float>(q.earningsPerShare) * basis;
    }
  }
}

// The figures of an average (a group's, or the VANT 500's): their rows are filled alike.
struct AverageFigures {
  int16_t volume, high, low, close, annualDividend, earningsPerShare, sharesOutstanding;
};

void FillAverageRow(Row& t, const AverageFigures& a, DataVariable variable) {
  At(t, V::kVolume) = a.volume;
  At(t, V::kHigh) = a.high;
  At(t, V::kLow) = a.low;
  At(t, V::kPrice) = a.close;
  DivideInto(At(t, V::kYieldRatio), a.annualDividend, a.close);
  At(t, V::kTotalEarnings) = Product32(a.earningsPerShare, a.sharesOutstanding);
  At(t, V::kCapitalisation) = Product32(a.sharesOutstanding, a.close);
  At(t, V::kEarningsPerShare) = a.earningsPerShare;
  if (variable == V::kPriceEarnings) {
    if (At(t, V::kTotalEarnings) <= 0) {
      At(t, V::kPriceEarnings) = 99999;
    } else {
      DivideInto(At(t, V::kPriceEarnings), a.close, a.earningsPerShare);
    }
  }
}

// The group's row from the group-average buffer.
void FillGroupRow(FetchState& state, DataVariable variable) {
  const IndustryAverageRecord& g = state.group;
  FillAverageRow(
      RowOf(state, O::kGroup),
      {g.volume, g.high, g.low, g.close, g.annualDividend, g.earningsPerShare, g.sharesOutstanding},
      variable);
}

// The market's row from the calendar buffer.
void FillMarketRow(FetchState& state, DataVariable variable) {
  const CalendarRecord& c = state.calendar;
  FillAverageRow(RowOf(state, O::kMarket),
                 {c.marketVolume, c.marketHigh, c.marketLow, c.marketClose, c.marketAnnualDividend,
                  c.marketEarningsPerShare, c.marketShares},
                 variable);
}

// The stock relative to the row of `base` (the group or the market), into the row of `into`.
void FillRatioRow(FetchState& state, DataObject base, DataObject into, DataVariable variable) {
  const Row& stock = RowOf(state, O::kStock);
  const Row& denominator = RowOf(state, base);
  Row& t = RowOf(state, into);
  for (int i = Index(V::kVolume); i <= Index(V::kPriceEarnings); ++i) {
    DivideInto(t[i], stock[i], denominator[i]);
  }
  // A ratio of total earnings or earnings per share means nothing when either side is negative.
  if ((variable == V::kTotalEarnings || variable == V::kEarningsPerShare) &&
      (denominator[Index(variable)] < 0 || t[Index(variable)] < 0)) {
    t[Index(variable)] = 0;
  }
}

// The calendar record of a week; a week outside the calendar reads as an all-zero record.
const CalendarRecord& CalendarOfWeek(const MarketDatabase& db, int week) {
  static const CalendarRecord kZero{};
  return week >= 1 && week <= db.weekCount ? db.Calendar(week) : kZero;
}

// The indexes from the calendar buffer, and the stock relative to the one of `object`.
void FillIndexRows(FetchState& state, DataObject object, DataVariable variable) {
  At(RowOf(state, O::kSp500), V::kPrice) = state.calendar.sp500;
  At(RowOf(state, O::kDjIndustrials), V::kPrice) = state.calendar.djIndustrials;
  At(RowOf(state, O::kDjUtilities), V::kPrice) = state.calendar.djUtilities;
  At(RowOf(state, O::kDjTransports), V::kPrice) = state.calendar.djTransports;
  if (IsStockVsIndex(object)) {
    DivideInto(At(RowOf(state, object), variable), At(RowOf(state, O::kStock), variable),
               At(RowOf(state, ComparedIndex(object)), V::kPrice));
  }
}

}  // namespace

void FetchStockWeek(const MarketDatabase& db, FetchState& state, int week, int stock,
                    DataObject object, DataVariable variable) {
  if (Index(object) < 0 || Index(object) > kLastDataObject) object = O::kNone;
  if (Index(variable) < 0 || Index(variable) > 12) variable = V::kNone;

  // The records of the week into the buffers, from the working copy or the database.
  if (state.sourceMode == kSourceTable) {
    LoadFromTable(state, week, stock);
  } else if (state.sourceMode == kSourceFile) {
    LoadFromFile(state, week, stock);
  } else {
    state.weekly = db.Weekly(week, stock);
    if (ReadsQuarterlyRecord(variable)) {
      const QuarterlyRecord q = db.Quarterly(db.QuarterOf(week), stock);
      state.quarterly.sharesOutstanding = q.sharesOutstanding;
      state.quarterly.earningsPerShare = q.earningsPerShare;
      state.quarterly.splitDivisor = q.splitDivisor;
    }
    if (NeedsGroupRow(object)) {
      state.group = db.GroupAverage(week, db.Stock(stock).industryIndex);
    }
  }

  // The rows the object needs, the stock's first: the ratio rows divide by it.
  switch (object) {
    case O::kNone:
      break;
    case O::kStock:
      FillStockRow(state, variable);
      break;
    case O::kGroup:
      FillGroupRow(state, variable);
      break;
    case O::kStockVsGroup:
      FillStockRow(state, variable);
      FillGroupRow(state, variable);
      FillRatioRow(state, O::kGroup, O::kStockVsGroup, variable);
      break;
    case O::kMarket:
      state.calendar = CalendarOfWeek(db, week);
      FillMarketRow(state, variable);
      break;
    case O::kStockVsMarket:
      FillStockRow(state, variable);
      state.calendar = CalendarOfWeek(db, week);
      FillMarketRow(state, variable);
      FillRatioRow(state, O::kMarket, O::kStockVsMarket, variable);
      break;
    default:  // the indexes, and the stock relative to one of them
      if (IsStockVsIndex(object)) FillStockRow(state, variable);
      state.calendar = CalendarOfWeek(db, week);
      FillIndexRows(state, object, variable);
      break;
  }
}

StockWeekRecord LoadStockWeek(const MarketDatabase& db, int week, int stock) {
  StockWeekRecord r;
  r.weekly = db.Weekly(week, stock);
  const QuarterlyRecord q = db.Quarterly(db.QuarterOf(week), stock);
  r.sharesOutstanding = q.sharesOutstanding;
  r.earningsPerShare = q.earningsPerShare;
  r.splitDivisor = q.splitDivisor;
  r.group = db.GroupAverage(week, db.Stock(stock).industryIndex);
  return r;
}

void CopyStockWeek(const MarketDatabase& db, int week, int stock, uint8_t* out) {
  AssembleStockWeek(db.WeeklyBytes(week, stock),
                    db.GroupAverageBytes(week, db.Stock(stock).industryIndex),
                    db.QuarterlyBytes(db.QuarterOf(week), stock), out);
}

}  // namespace vt
