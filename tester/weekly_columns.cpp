/*
 * Turns the int16 fields of weekly records in memory into float columns, and tells whether columns
 * decoded earlier can serve a given source and span of weeks. Building clips the requested weeks
 * to those the source holds, records the source address, positions and span in the result, then
 * allocates and fills one block of cells per requested field. The coverage check clips its request
 * the same way and compares it with that recorded state, so a result must be built before it can
 * cover a source that is in memory.
 */
#include "tester/weekly_columns.h"

#include <sys/mman.h>

#include <algorithm>

#include "data/bytes.h"
#include "tester/market_view.h"

namespace vt {

namespace {

// The weeks of [fromWeek, toWeek] that the source holds, as a first week and a count.
struct WeekSpan {
  int first = 1;
  unsigned weeks = 0;
};

// The sums are done in long long so that a week near the int limits cannot overflow. With weeks 1
// to 60 held, a request for 55 to 90 gives first 55 and 6 weeks. An empty result starts at the
// source's first week, which keeps the byte offset computed from it at zero.
WeekSpan HeldWeeks(const StockWeekSource& m, int fromWeek, int toWeek) {
  const long long lastHeld = static_cast<long long>(m.firstWeek) + m.weeks - 1;
  const long long first = std::max<long long>(fromWeek, m.firstWeek);
  const long long last = std::min<long long>(toWeek, lastHeld);
  if (m.weeks == 0 || last < first) return {m.firstWeek, 0};
  return {static_cast<int>(first), static_cast<unsigned>(last - first + 1)};
}

}  // namespace

void ColumnMemoryRelease::operator()(float* cells) const {
  if (mappedBytes == 0) {
    delete[] cells;
  } else {
    ::munmap(cells, mappedBytes);
  }
}

ColumnMemory AllocateColumnMemory(std::size_t cells) {
  // Below this the heap serves as well: a short frame's columns.
  constexpr std::size_t kMappedFrom = std::size_t{256} << 10;
  const std::size_t bytes = cells * sizeof(float);
  if (bytes >= kMappedFrom) {
    void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    // A failed mapping is not an error: control falls through to the heap, and the zero size
    // stored there makes the release use delete[].
    if (mapped != MAP_FAILED)
      return ColumnMemory(static_cast<float*>(mapped), ColumnMemoryRelease{bytes});
  }
  return ColumnMemory(new float[cells], ColumnMemoryRelease{0});
}

bool WeeklyColumns::Cover(const StockWeekSource& m, unsigned mask) const {
  return Cover(m, mask, m.firstWeek, m.firstWeek + static_cast<int>(m.weeks) - 1);
}

bool WeeklyColumns::Cover(const StockWeekSource& m, unsigned mask, int fromWeek, int toWeek) const {
  // The source is recognised by the address of its records, not by their contents.
  if (source != m.bytes || positions != m.positions) return false;
  const WeekSpan wanted = HeldWeeks(m, fromWeek, toWeek);
  // A request with no held weeks passes this check whatever span was decoded.
  if (wanted.weeks != 0 &&
      (wanted.first < firstWeek || static_cast<long long>(wanted.first) + wanted.weeks >
                                       static_cast<long long>(firstWeek) + weeks)) {
    return false;
  }
  for (int c = 0; c < kWeeklyColumnFields; ++c) {
    if ((mask & (1u << c)) != 0 && !Holds(c)) return false;
  }
  return true;
}

void BuildWeeklyColumns(const StockWeekSource& m, unsigned mask, WeeklyColumns& out) {
  BuildWeeklyColumns(m, mask, m.firstWeek, m.firstWeek + static_cast<int>(m.weeks) - 1, out);
}

void BuildWeeklyColumns(const StockWeekSource& m, unsigned mask, int fromWeek, int toWeek,
                        WeeklyColumns& out) {
  // Clearing comes before the early return, so a reused result keeps no columns from its previous
  // source.
  for (int c = 0; c < kWeeklyColumnFields; ++c) {
    out.values[c].reset();
    out.slots[c + 1] = nullptr;
  }
  out.source = nullptr;
  out.positions = 0;
  out.firstWeek = 1;
  out.weeks = 0;
  if (m.bytes == nullptr) return;
  const WeekSpan span = HeldWeeks(m, fromWeek, toWeek);
  out.source = m.bytes;
  out.positions = m.positions;
  out.firstWeek = span.first;
  out.weeks = span.weeks;
  const std::size_t cells = static_cast<std::size_t>(m.positions) * span.weeks;
  const std::size_t skipped = static_cast<std::size_t>(span.first - m.firstWeek) * m.weekStride;
  for (int c = 0; c < kWeeklyColumnFields; ++c) {
    if ((mask & (1u << c)) == 0) continue;
    // Every cell is written below: the memory is not cleared first.
    out.values[c] = AllocateColumnMemory(cells);
    // With zero cells the heap still returns a non-null pointer, so a requested column counts as
    // held over an empty span.
    out.slots[c + 1] = out.values[c].get();
    const std::size_t field = static_cast<std::size_t>(c) * 2;
    // A few neighbouring positions at a time, week by week: their records of a week lie side by
    // side, and each of their columns is written in order.
    constexpr int kBlock = 16;
    float* const column = out.values[c].get();
    for (int p0 = 0; p0 < m.positions; p0 += kBlock) {
      const int count = std::min(kBlock, m.positions - p0);
      const uint8_t* week = m.bytes + skipped + static_cast<std::size_t>(p0) * m.recordSize + field;
      float* const first = column + static_cast<std::size_t>(p0) * span.weeks;
      for (unsigned w = 0; w < span.weeks; ++w, week += m.weekStride) {
        const uint8_t* record = week;
        float* cell = first + w;
        // Moving to the next position steps one record in the source but a whole column of weeks
        // in the output. With 11 weeks, p0 = 16, j = 2 and w = 3 write cell 18 × 11 + 3 = 201.
        for (int j = 0; j < count; ++j, record += m.recordSize, cell += span.weeks) {
          *cell = static_cast<float>(GetInt16(record));
        }
      }
    }
  }
}

}  // namespace vt
