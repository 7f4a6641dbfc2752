// The stock's own weekly figures that rules read (volume, high, low, close, dividend paid),
// decoded once from the stock-weeks in memory into float columns: one column per field and
// position, its weeks in order, so that a window over a stock is read sequentially. A column
// holds each stored int16 converted to float: the value the record itself gives. Built once per
// source and only read while tests run, so that the tests of a sweep can share it. A test of its
// own decodes only the weeks it reads; any other week is read from the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vt {

struct StockWeekSource;

// The columns by the field's byte offset in the weekly record (WeeklyFieldOffset) / 2.
inline constexpr int kWeeklyColumnFields = 5;
inline constexpr unsigned kAllWeeklyColumns = (1u << kWeeklyColumnFields) - 1;
inline constexpr int WeeklyColumnOf(int fieldOffset) {
  return fieldOffset / 2;
}

// The memory of one column: a large one mapped with its pages in place at once (filled at
// once, it then takes no page fault per page), a small one from the heap.
struct ColumnMemoryRelease {
  std::size_t mappedBytes = 0;  // 0: from the heap
  void operator()(float* cells) const;
};
using ColumnMemory = std::unique_ptr<float[], ColumnMemoryRelease>;
ColumnMemory AllocateColumnMemory(std::size_t cells);

struct WeeklyColumns {
  const uint8_t* source = nullptr;  // the records decoded (the first of the source)
  int positions = 0;
  int firstWeek = 1;   // of the columns (the source's first week or later)
  unsigned weeks = 0;  // weeks of each column
  // positions × weeks each; none for a column not decoded.
  ColumnMemory values[kWeeklyColumnFields];
  // values[c].get() at [c + 1], nullptr for a column not decoded; [0] (no column) is nullptr.
  const float* slots[kWeeklyColumnFields + 1] = {};

  bool Holds(int column) const { return slots[column + 1] != nullptr; }
  // Whether the columns were decoded from `m` and hold every column of `mask` over every week
  // of the source (or, when given, every week of [fromWeek, toWeek] that the source holds).
  bool Cover(const StockWeekSource& m, unsigned mask) const;
  bool Cover(const StockWeekSource& m, unsigned mask, int fromWeek, int toWeek) const;
  // The column of position p (1 .. positions): [week − firstWeek].
  const float* Column(int column, int p) const {
    return slots[column + 1] + static_cast<std::size_t>(p - 1) * weeks;
  }
};

// Decodes the columns of `mask` (bit c: column c) of every position and week of the source;
// nothing for a source not in memory.
void BuildWeeklyColumns(const StockWeekSource& m, unsigned mask, WeeklyColumns& out);
// The same for the weeks [fromWeek, toWeek] that the source holds only (none when it holds none
// of them).
void BuildWeeklyColumns(const StockWeekSource& m, unsigned mask, int fromWeek, int toWeek,
                        WeeklyColumns& out);

}  // namespace vt
