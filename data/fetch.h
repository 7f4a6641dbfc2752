// FetchStockWeek: the values of one stock in one week, for every data object and variable,
// through the shared record buffers and the DataValueTable.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/market_codes.h"
#include "data/market_database.h"
#include "data/market_records.h"

namespace vt {

// The byte offset in the stored weekly record of a stock variable that is one of its fields
// (volume, high, low, close, dividend paid: the stock's entries copied from the record as they
// are), −1 for every other object or variable.
inline int WeeklyFieldOffset(DataObject object, DataVariable variable) {
  if (object != DataObject::kStock) return -1;
  switch (variable) {
    case DataVariable::kVolume:
      return 0;
    case DataVariable::kHigh:
      return 2;
    case DataVariable::kLow:
      return 4;
    case DataVariable::kPrice:
      return 6;
    case DataVariable::kDividendPaid:
      return 8;
    default:
      return -1;
  }
}

// The back-tester's working copy of the stock-weeks of a test: a table in memory, or the
// working file wkqtr.tmp when the table could not be had. Position p is the p-th tested stock.
// The table holds the records encoded as in the working file (StockWeekRecord::kSize bytes
// each), so that both are one image of the copy.
struct WorkingCopy {
  int positions = 0;           // number of stocks in the copy
  int baseWeek = 1;            // first week held
  int lastWeek = 0;            // last week held
  std::vector<uint8_t> table;  // record (week − baseWeek) × positions + p − 1
  int fileDescriptor = -1;     // the working file, when the table is not used

  // The bytes of the record of position p in a week, nullptr outside the table.
  const uint8_t* TableRecord(int week, int position) const {
    if (positions <= 0 || position < 1 || position > positions || week < baseWeek) return nullptr;
    const std::size_t index =
        static_cast<std::size_t>(week - baseWeek) * static_cast<std::size_t>(positions) +
        static_cast<std::size_t>(position - 1);
    return (index + 1) * StockWeekRecord::kSize <= table.size()
               ? table.data() + index * StockWeekRecord::kSize
               : nullptr;
  }
};

// Where a fetch reads: the database files, or the working copy (table or file).
enum SourceMode : int16_t { kSourceDatabase = 0, kSourceTable = 1, kSourceFile = 2 };

// The shared state of fetching: record buffers, the DataValueTable and the source.
struct FetchState {
  WeeklyRecord weekly;
  QuarterlyRecord quarterly;  // only sharesOutstanding, earningsPerShare, splitDivisor
  IndustryAverageRecord group;
  CalendarRecord calendar;
  float table[14][13] = {};  // [Index(object)][Index(variable)], stored units
  int16_t sourceMode = kSourceDatabase;
  // The first week held in the working copy (set with working->baseWeek): week w of position p
  // is table element (w − baseWeek) × positions + p − 1, or working-file record
  // positions × (w − baseWeek) + p. Weeks or positions outside the copy read all-zero records.
  int16_t baseWeek = 0;
  const WorkingCopy* working = nullptr;
  // Set (and left set) when a working-file record could not be read whole; the fetch then
  // used an all-zero record.
  bool readFailed = false;
};

// Loads the records of one stock in one week and fills the table entries the object needs.
// Sources 0 and 1 make no system call and allocate nothing; source 2 reads one 36-byte record
// with pread. A zero denominator leaves the entry it would fill as it was.
// stock is a database stock number, or a working-copy position when the copy is the source.
// DataObject::kNone loads the records only; DataVariable::kNone fills none. Total earnings and
// the variables after it load the quarterly record too; only the P/E request computes P/E. Only
// entry (object, variable) is defined afterwards. Weeks or stocks outside the data read
// all-zero records.
void FetchStockWeek(const MarketDatabase& db, FetchState& state, int week, int stock,
                    DataObject object, DataVariable variable);
// The same with the stored codes of a record (any int16: unknown codes fill nothing).
inline void FetchStockWeek(const MarketDatabase& db, FetchState& state, int week, int stock,
                           int object, int variable) {
  FetchStockWeek(db, state, week, stock, ToDataObject(object), ToDataVariable(variable));
}

// The StockWeekRecord of a database stock in a week (weekly record, group average, quarter).
StockWeekRecord LoadStockWeek(const MarketDatabase& db, int week, int stock);

// A StockWeekRecord encoded into out from the stored bytes of its parts, without decoding: the
// weekly record, the group average and the quarterly record (a missing part, nullptr, gives
// zeros).
inline void AssembleStockWeek(const uint8_t* weekly, const uint8_t* group, const uint8_t* quarterly,
                              uint8_t* out) {
  using R = StockWeekRecord;
  using Q = QuarterlyRecord;
  const auto put = [](uint8_t* to, const uint8_t* from, std::size_t n) {
    if (from != nullptr) {
      std::memcpy(to, from, n);
    } else {
      std::memset(to, 0, n);
    }
  };
  put(out + R::kWeeklyAt, weekly, WeeklyRecord::kSize);
  put(out + R::kGroupAt, group, IndustryAverageRecord::kSize);
  // Shares outstanding and earnings per share lie side by side in both records.
  static_assert(Q::kEarningsPerShareAt == Q::kSharesOutstandingAt + 2 &&
                R::kEarningsPerShareAt == R::kSharesOutstandingAt + 2);
  put(out + R::kSharesOutstandingAt,
      quarterly != nullptr ? quarterly + Q::kSharesOutstandingAt : nullptr, 4);
  put(out + R::kSplitDivisorAt, quarterly != nullptr ? quarterly + Q::kSplitDivisorAt : nullptr, 2);
}

// LoadStockWeek(db, week, stock).Encode(out), copied from the stored bytes.
void CopyStockWeek(const MarketDatabase& db, int week, int stock, uint8_t* out);

// The same for many stocks of one week: the week's rows of the stored files are found once.
class StockWeekRows {
 public:
  StockWeekRows(const MarketDatabase& db, int week)
      : stocks_(db.stockCount),
        groups_(db.industryCount),
        weekly_(db.WeeklyBytes(week, 1)),
        group_(db.GroupAverageBytes(week, 1)),
        quarterly_(db.QuarterlyBytes(db.QuarterOf(week), 1)) {
    // wkly.vtd and igavg.vtd hold whole weeks (OpenMarketDatabase checks them); the last
    // quarter of qtrly.vtd may hold fewer stocks.
    if (quarterly_ != nullptr) {
      const std::size_t left =
          static_cast<std::size_t>(db.quarterly.data() + db.quarterly.size() - quarterly_) /
          QuarterlyRecord::kSize;
      quarterStocks_ =
          static_cast<int>(std::min<std::size_t>(left, static_cast<std::size_t>(stocks_)));
    }
  }

  // CopyStockWeek(db, week, stock, out) for a stock whose group (its industryIndex) is given.
  void Copy(int stock, int group, uint8_t* out) const {
    const bool stockHeld = stock >= 1 && stock <= stocks_;
    const auto at = [](const uint8_t* first, int n, std::size_t size) {
      return first + static_cast<std::size_t>(n - 1) * size;
    };
    AssembleStockWeek(
        weekly_ != nullptr && stockHeld ? at(weekly_, stock, WeeklyRecord::kSize) : nullptr,
        group_ != nullptr && group >= 1 && group <= groups_
            ? at(group_, group, IndustryAverageRecord::kSize)
            : nullptr,
        stockHeld && stock <= quarterStocks_ ? at(quarterly_, stock, QuarterlyRecord::kSize)
                                             : nullptr,
        out);
  }

 private:
  int stocks_;
  int groups_;
  const uint8_t* weekly_;     // the week's record of stock 1, nullptr outside the calendar
  const uint8_t* group_;      // of group 1
  const uint8_t* quarterly_;  // the quarter's record of stock 1, nullptr outside the quarters
  int quarterStocks_ = 0;     // stocks the quarter's row holds
};

}  // namespace vt
