// The codes of the market data: which series a value belongs to (DataObject) and which figure of
// it (DataVariable). Stored records and the file formats keep them as int16; in the code they
// are these enums, converted at the record's edge with To...() and ToStored().
#pragma once

#include <cstdint>
#include <type_traits>

namespace vt {

// The rows of the table of fetched values.
enum class DataObject : int16_t {
  kNone = 0,  // load the records only
  kStock = 1,
  kGroup = 2,          // the stock's industry group
  kMarket = 3,         // the average of all stocks (the VANT 500)
  kStockVsGroup = 4,   // the stock relative to its group
  kStockVsMarket = 5,  // the stock relative to the market
  kSp500 = 6,
  kDjIndustrials = 7,
  kDjUtilities = 8,
  kDjTransports = 9,
  kStockVsSp500 = 10,  // the stock relative to each index
  kStockVsDjIndustrials = 11,
  kStockVsDjUtilities = 12,
  kStockVsDjTransports = 13,
};

// The columns: the figures of a series.
enum class DataVariable : int16_t {
  kNone = 0,
  kVolume = 1,
  kHigh = 2,
  kLow = 3,
  kPrice = 4,  // the close
  kYieldRatio = 5,
  kTotalEarnings = 6,     // quarterly
  kCapitalisation = 7,    // quarterly (the builder calls it net worth)
  kEarningsPerShare = 8,  // quarterly
  kPriceEarnings = 9,
  kDividendPaid = 10,
};

inline constexpr int kLastDataObject = 13;
inline constexpr int kLastDataVariable = 10;

// The stored int16 of any of the domain enums.
template <typename Code>
requires std::is_enum_v<Code>
constexpr int16_t ToStored(Code code) {
  return static_cast<int16_t>(code);
}
// The table index (row or column) of an object or a variable.
template <typename Code>
requires std::is_enum_v<Code>
constexpr int Index(Code code) {
  return static_cast<int>(code);
}

// A stored code as its enum. Values outside the known codes are kept as they are (a damaged or
// hand-made file may hold them); IsKnown() tells them apart.
constexpr DataObject ToDataObject(int stored) {
  return static_cast<DataObject>(stored);
}
constexpr DataVariable ToDataVariable(int stored) {
  return static_cast<DataVariable>(stored);
}

constexpr bool IsKnown(DataObject o) {
  return Index(o) >= Index(DataObject::kStock) && Index(o) <= kLastDataObject;
}
constexpr bool IsKnown(DataVariable v) {
  return Index(v) >= Index(DataVariable::kVolume) && Index(v) <= kLastDataVariable;
}

// The three indexes and the stock relative to each (objects 6 .. 13).
constexpr bool IsIndexOrRelative(DataObject o) {
  return Index(o) >= Index(DataObject::kSp500);
}
// The stock relative to an index (objects 10 .. 13).
constexpr bool IsStockVsIndex(DataObject o) {
  return Index(o) >= Index(DataObject::kStockVsSp500);
}
// The index a stock is compared with (object 10 → 6, ..., 13 → 9).
constexpr DataObject ComparedIndex(DataObject o) {
  return ToDataObject(Index(o) - 4);
}
// Objects that read the group average of the stock.
constexpr bool NeedsGroupRow(DataObject o) {
  return o == DataObject::kGroup || o == DataObject::kStockVsGroup;
}
// A value of these objects is the same for every stock in a week.
constexpr bool IsMarketWide(DataObject o) {
  return o == DataObject::kMarket ||
         (Index(o) >= Index(DataObject::kSp500) && Index(o) <= Index(DataObject::kDjTransports));
}

// Variables that change once a quarter (total earnings, capitalisation, earnings per share):
// fetching one of them, or the P/E and dividend paid after them, reads the quarterly record.
constexpr bool IsQuarterly(DataVariable v) {
  return v == DataVariable::kTotalEarnings || v == DataVariable::kCapitalisation ||
         v == DataVariable::kEarningsPerShare;
}
constexpr bool ReadsQuarterlyRecord(DataVariable v) {
  return Index(v) >= Index(DataVariable::kTotalEarnings);
}

}  // namespace vt
