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
    const off_t offset = static_cast<off_t>((record - 1) * static_cast<int64_t>(StockWeekRecord::kSize));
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

// Step 2: row 1 from the weekly and quarterly buffers.
void FillStockRow(FetchState& state, int variable) {
  Row& t = state.table[kObjectStock];
  const WeeklyRecord& w = state.weekly;
  const QuarterlyRecord& q = state.quarterly;
  t[kVolume] = w.volume;
  t[kHigh] = w.high;
  t[kLow] = w.low;
  t[kPrice] = w.close;
  DivideInto(t[kYieldRatio], w.annualDividend, w.close);
  t[kTotalEarnings] = Product32(q.sharesOutstanding, q.earningsPerShare);
  if (w.splitDivisor != 0) {
    const float basis = static_cast<float>(q.splitDivisor) / static_cast<float>(w.splitDivisor);
    t[kCapitalisation] = Product32(w.close, q.sharesOutstanding) * basis;
  }
  t[kEarningsPerShare] = q.earningsPerShare;
  t[kDividendPaid] = w.dividendPaid;
  if (variable == kPriceEarnings) {
    if (t[kTotalEarnings] <= 0) {
      t[kPriceEarnings] = 99999;
    } else if (w.splitDivisor != 0) {
      // Total earnings above 0 means earnings per share is not 0.
      const float basis = static_cast<float>(q.splitDivisor) / static_cast<float>(w.splitDivisor);
      t[kPriceEarnings] = static_cast<float>(w.close) / static_cast<float>(q.earningsPerShare) * basis;
    }
  }
}

// The figures of an average (a group's, or the VANT 500's): rows 2 and 3 are filled alike.
struct AverageFigures {
  int16_t volume, high, low, close, annualDividend, earningsPerShare, sharesOutstanding;
};

void FillAverageRow(Row& t, const AverageFigures& a, int variable) {
  t[kVolume] = a.volume;
  t[kHigh] = a.high;
  t[kLow] = a.low;
  t[kPrice] = a.close;
  DivideInto(t[kYieldRatio], a.annualDividend, a.close);
  t[kTotalEarnings] = Product32(a.earningsPerShare, a.sharesOutstanding);
  t[kCapitalisation] = Product32(a.sharesOutstanding, a.close);
  t[kEarningsPerShare] = a.earningsPerShare;
  if (variable == kPriceEarnings) {
    if (t[kTotalEarnings] <= 0) {
      t[kPriceEarnings] = 99999;
    } else {
      DivideInto(t[kPriceEarnings], a.close, a.earningsPerShare);
    }
  }
}

// Step 3: row 2 from the group-average buffer.
void FillGroupRow(FetchState& state, int variable) {
  const IndustryAverageRecord& g = state.group;
  FillAverageRow(state.table[kObjectGroup],
                 {g.volume, g.high, g.low, g.close, g.annualDividend, g.earningsPerShare,
                  g.sharesOutstanding},
                 variable);
}

// Step 5: row 3 from the calendar buffer.
void FillMarketRow(FetchState& state, int variable) {
  const CalendarRecord& c = state.calendar;
  FillAverageRow(state.table[kObjectMarket],
                 {c.marketVolume, c.marketHigh, c.marketLow, c.marketClose,
                  c.marketAnnualDividend, c.marketEarningsPerShare, c.marketShares},
                 variable);
}

// Steps 4 and 6: the stock relative to row `base` (2 group, 3 market), into row `into`.
void FillRatioRow(FetchState& state, int base, int into, int variable) {
  const Row& stock = state.table[kObjectStock];
  const Row& denominator = state.table[base];
  Row& t = state.table[into];
  for (int i = kVolume; i <= kPriceEarnings; ++i) DivideInto(t[i], stock[i], denominator[i]);
  // A ratio of total earnings or earnings per share means nothing when either side is negative.
  if ((variable == kTotalEarnings || variable == kEarningsPerShare) &&
      (denominator[variable] < 0 || t[variable] < 0)) {
    t[variable] = 0;
  }
}

// The calendar record of a week; a week outside the calendar reads as an all-zero record.
const CalendarRecord& CalendarOfWeek(const MarketDatabase& db, int week) {
  static const CalendarRecord kZero{};
  return week >= 1 && week <= db.weekCount ? db.Calendar(week) : kZero;
}

}  // namespace

void FetchStockWeek(const MarketDatabase& db, FetchState& state, int week, int stock, int object,
                    int variable) {
  if (object < 0 || object > 13) object = 0;
  if (variable < 0 || variable > 12) variable = 0;

  // 1. Load the records.
  if (state.sourceMode == kSourceTable) {
    LoadFromTable(state, week, stock);
  } else if (state.sourceMode == kSourceFile) {
    LoadFromFile(state, week, stock);
  } else {
    state.weekly = db.Weekly(week, stock);
    if (variable >= kTotalEarnings) {
      const QuarterlyRecord q = db.Quarterly(db.QuarterOf(week), stock);
      state.quarterly.sharesOutstanding = q.sharesOutstanding;
      state.quarterly.earningsPerShare = q.earningsPerShare;
      state.quarterly.splitDivisor = q.splitDivisor;
    }
    if (object == kObjectGroup || object == kObjectStockVsGroup) {
      state.group = db.GroupAverage(week, db.Stock(stock).industryIndex);
    }
  }

  // 2. The stock.
  if (object == kObjectStock || object == kObjectStockVsGroup || object == kObjectStockVsMarket ||
      object >= kObjectStockVsSp500) {
    FillStockRow(state, variable);
  }
  // 3, 4. The group and the stock relative to it.
  if (object == kObjectGroup || object == kObjectStockVsGroup) FillGroupRow(state, variable);
  if (object == kObjectStockVsGroup) FillRatioRow(state, kObjectGroup, kObjectStockVsGroup, variable);
  // 5, 6. The market and the stock relative to it.
  if (object == kObjectMarket || object == kObjectStockVsMarket) {
    state.calendar = CalendarOfWeek(db, week);
    FillMarketRow(state, variable);
  }
  if (object == kObjectStockVsMarket) {
    FillRatioRow(state, kObjectMarket, kObjectStockVsMarket, variable);
  }
  // 7. The indexes and the stock relative to them.
  if (object >= kObjectSp500) {
    state.calendar = CalendarOfWeek(db, week);
    state.table[kObjectSp500][kPrice] = state.calendar.sp500;
    state.table[kObjectDjIndustrials][kPrice] = state.calendar.djIndustrials;
    state.table[kObjectDjUtilities][kPrice] = state.calendar.djUtilities;
    state.table[kObjectDjTransports][kPrice] = state.calendar.djTransports;
    if (object >= kObjectStockVsSp500) {
      DivideInto(state.table[object][variable], state.table[kObjectStock][variable],
                 state.table[object - 4][kPrice]);
    }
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
  // The working record: the weekly record (14 bytes), the group average (16) and the quarter's
  // shares outstanding, earnings per share (its first 4 bytes) and split divisor (its last 2).
  static_assert(WeeklyRecord::kSize == 14 && IndustryAverageRecord::kSize == 16 &&
                QuarterlyRecord::kSize == 14 && StockWeekRecord::kSize == 36);
  const auto copy = [](uint8_t* to, const uint8_t* from, std::size_t n) {
    if (from != nullptr) {
      std::memcpy(to, from, n);
    } else {
      std::memset(to, 0, n);
    }
  };
  const uint8_t* q = db.QuarterlyBytes(db.QuarterOf(week), stock);
  copy(out, db.WeeklyBytes(week, stock), 14);
  copy(out + 14, db.GroupAverageBytes(week, db.Stock(stock).industryIndex), 16);
  copy(out + 30, q, 4);
  copy(out + 34, q != nullptr ? q + 12 : nullptr, 2);
}

}  // namespace vt
