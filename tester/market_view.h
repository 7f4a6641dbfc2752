// The market as a back-test reads it: the database, the stock-weeks in memory that the stock's
// own weekly fields are read from, and the listing spans of the tested stocks. A view is built
// for a test and only read while it runs; what is not in memory goes through a MarketReader's
// fetch.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/bytes.h"
#include "data/fetch.h"
#include "data/market_database.h"
#include "tester/hot_inline.h"
#include "tester/weekly_columns.h"

namespace vt {

// The stock-weeks in memory that the engine reads the stock's own weekly fields from: wkly.vtd
// of the database for every stock, or the working table for a list. Each stored record begins
// with the stock's weekly record. No bytes for the working file (or before AttachStockWeekSource):
// every read then goes through FetchStockWeek.
struct StockWeekSource {
  const uint8_t* bytes = nullptr;  // the record of position 1 in the first week held
  std::size_t recordSize = 0;
  std::size_t weekStride = 0;  // bytes from a week's record of a position to the next week's
  int positions = 0;           // records per week
  int firstWeek = 1;
  unsigned weeks = 0;  // weeks held

  // The record of position p at a week, nullptr outside the weeks and positions held.
  const uint8_t* Record(int week, int p) const {
    // Weeks before the first wrap round to large unsigned offsets: one compare covers both ends.
    if (static_cast<unsigned>(week - firstWeek) >= weeks || p < 1 || p > positions) return nullptr;
    return bytes + static_cast<std::size_t>(week - firstWeek) * weekStride +
           static_cast<std::size_t>(p - 1) * recordSize;
  }
};

struct MarketView {
  const MarketDatabase* db = nullptr;
  StockWeekSource inMemory;
  // The rules' weekly fields of inMemory as float columns (those the test reads), or none.
  const WeeklyColumns* columns = nullptr;
  // The listing span of each position's stock, [1 .. n]; empty when every stock is listed in
  // every week (a database without spans). Outside its span a stock is neither tested nor
  // valued; a position open at its last listed week is closed there (a delisting).
  std::vector<int16_t> listedFrom;
  std::vector<int16_t> listedTo;
};

// The reads of one test: its market view and the fetch that reads what is not in memory (the
// working file, the other objects' records). The fetch's buffers change with every read.
struct MarketReader {
  const MarketView* view = nullptr;
  FetchState fetch;

  const MarketDatabase& db() const { return *view->db; }
};

// Points a view's direct reads at the stock-weeks in memory of a fetch source: wkly.vtd of the
// database, or the working table. Called once the source is set (the working copy built).
inline void AttachStockWeekSource(MarketView& view, const FetchState& f) {
  StockWeekSource& m = view.inMemory;
  m = StockWeekSource{};
  const MarketDatabase* db = view.db;
  int lastWeek = 0;
  if (f.sourceMode == kSourceDatabase && db != nullptr && !db->weekly.empty()) {
    m.bytes = db->weekly.data();
    m.recordSize = WeeklyRecord::kSize;
    m.positions = db->stockCount;
    m.firstWeek = 1;
    lastWeek = db->weekCount;  // the file holds at least weekCount × stockCount records
  } else if (f.sourceMode == kSourceTable && f.working != nullptr && !f.working->table.empty()) {
    const WorkingCopy& w = *f.working;
    m.bytes = w.table.data();
    m.recordSize = StockWeekRecord::kSize;
    m.positions = w.positions;
    m.firstWeek = w.baseWeek;
    lastWeek = w.baseWeek +
               static_cast<int>(w.table.size() / StockWeekRecord::kSize /
                                static_cast<std::size_t>(w.positions)) -
               1;
  }
  if (m.bytes == nullptr) return;
  m.weekStride = static_cast<std::size_t>(m.positions) * m.recordSize;
  m.weeks = static_cast<unsigned>(std::max(0, lastWeek - m.firstWeek + 1));
}

// The stored weekly record of position p at a week in memory, without a call: nullptr for the
// working file or a week or position outside the source, which take the full fetch.
inline const uint8_t* InMemoryWeekly(const MarketReader& m, int week, int p) {
  return m.view->inMemory.Record(week, p);
}

// v(w) through FetchStockWeek, leaving the week's records in the fetch buffers.
inline float FetchValueWithRecords(MarketReader& m, int week, int p, DataObject object,
                                   DataVariable variable) {
  FetchStockWeek(m.db(), m.fetch, week, p, object, variable);
  return m.fetch.table[Index(object)][Index(variable)];
}

// v(w) of a variable whose weekly-record field lies at byte `field` (WeeklyFieldOffset, −1 for
// the other variables): the field is read straight from the stored record in memory, which
// gives the same value as the fetch's table entry; everything else goes through FetchStockWeek.
inline float FetchValueAt(MarketReader& m, int week, int p, DataObject object,
                          DataVariable variable, int field) {
  if (field >= 0) {
    if (const uint8_t* w = InMemoryWeekly(m, week, p)) return GetInt16(w + field);
  }
  return FetchValueWithRecords(m, week, p, object, variable);
}

// v(w): the value of (object, variable) for position p at week w, in stored units
// (FetchStockWeek and the DataValueTable entry). p is the database stock number for the
// all-stocks universe and the working-copy position otherwise: the fetch source decides which.
// The record buffers are then those of an earlier fetch: a caller that needs them
// (ToDisplayUnits) uses FetchValueWithRecords.
inline float FetchValue(MarketReader& m, int week, int p, DataObject object,
                        DataVariable variable) {
  return FetchValueAt(m, week, p, object, variable, WeeklyFieldOffset(object, variable));
}

// The stored weekly records of one position in memory, week by week, and its float columns:
// its place in the source is worked out once. No records for the working file (or a position
// outside the source).
class PositionRecords {
 public:
  PositionRecords(const MarketView& view, int position) {
    const StockWeekSource& m = view.inMemory;
    if (m.bytes != nullptr && position >= 1 && position <= m.positions) {
      column_ = m.bytes + static_cast<std::size_t>(position - 1) * m.recordSize;
      recordSize_ = m.recordSize;
      stride_ = m.weekStride;
      firstWeek_ = m.firstWeek;
      weeks_ = m.weeks;
      lastColumn_ = m.bytes + static_cast<std::size_t>(m.positions - 1) * m.recordSize;
      if (view.columns != nullptr) {
        columns_ = view.columns->slots;
        columnFirstWeek_ = view.columns->firstWeek;
        columnWeeks_ = view.columns->weeks;
        offset_ = static_cast<std::size_t>(position - 1) * columnWeeks_;
      }
    }
  }

  // On to the next position (none after the last).
  void Next() {
    if (column_ == nullptr) return;
    if (column_ == lastColumn_) {
      *this = PositionRecords();
      return;
    }
    column_ += recordSize_;
    offset_ += columnWeeks_;
  }

  // The stored weekly record at a week, nullptr when it is not in memory.
  VT_HOT_INLINE const uint8_t* Record(int week) const {
    if (static_cast<unsigned>(week - firstWeek_) >= weeks_) return nullptr;  // as in Record above
    return column_ + static_cast<std::size_t>(week - firstWeek_) * stride_;
  }
  // The position's float column of a weekly field (WeeklyColumnOf its offset, −1 none), to be
  // read at [week − ColumnFirstWeek()] for the weeks HoldsColumns; nullptr when it was not
  // decoded. The columns may hold fewer weeks than the records (those of the test's frame).
  VT_HOT_INLINE const float* Column(int column) const {
    const float* start = columns_[column + 1];
    return start != nullptr ? start + offset_ : nullptr;
  }
  VT_HOT_INLINE bool HoldsColumns(int week) const {
    return static_cast<unsigned>(week - columnFirstWeek_) < columnWeeks_;
  }
  VT_HOT_INLINE int ColumnFirstWeek() const { return columnFirstWeek_; }
  VT_HOT_INLINE unsigned ColumnWeeks() const { return columnWeeks_; }

 private:
  PositionRecords() = default;

  const uint8_t* column_ = nullptr;      // the position's record in the first week held
  const uint8_t* lastColumn_ = nullptr;  // that of the last position
  std::size_t recordSize_ = 0;
  std::size_t stride_ = 0;  // bytes from one week's record to the next
  int firstWeek_ = 1;
  unsigned weeks_ = 0;  // weeks held (none without a source in memory)
  static constexpr const float* kNoColumns[kWeeklyColumnFields + 1] = {};
  const float* const* columns_ = kNoColumns;  // WeeklyColumns::slots of the view's columns
  int columnFirstWeek_ = 1;
  unsigned columnWeeks_ = 0;  // weeks of each column
  std::size_t offset_ = 0;    // of the position's column in each
};

// The weekly record of position p at a week (no table entry).
inline WeeklyRecord FetchWeekly(MarketReader& m, int week, int p) {
  if (const uint8_t* w = InMemoryWeekly(m, week, p)) return WeeklyRecord::Decode(w);
  FetchStockWeek(m.db(), m.fetch, week, p, DataObject::kNone, DataVariable::kNone);
  return m.fetch.weekly;
}

}  // namespace vt
