#include "tester/weekly_columns.h"

#include "data/bytes.h"
#include "tester/market_view.h"

namespace vt {

bool WeeklyColumns::Cover(const StockWeekSource& m, unsigned mask) const {
  if (source != m.bytes || positions != m.positions || firstWeek != m.firstWeek ||
      weeks != m.weeks) {
    return false;
  }
  for (int c = 0; c < kWeeklyColumnFields; ++c) {
    if ((mask & (1u << c)) != 0 && !Holds(c)) return false;
  }
  return true;
}

void BuildWeeklyColumns(const StockWeekSource& m, unsigned mask, WeeklyColumns& out) {
  for (int c = 0; c < kWeeklyColumnFields; ++c) {
    out.values[c].reset();
    out.slots[c + 1] = nullptr;
  }
  out.source = nullptr;
  out.positions = 0;
  out.weeks = 0;
  if (m.bytes == nullptr) return;
  out.source = m.bytes;
  out.positions = m.positions;
  out.firstWeek = m.firstWeek;
  out.weeks = m.weeks;
  const std::size_t cells = static_cast<std::size_t>(m.positions) * m.weeks;
  for (int c = 0; c < kWeeklyColumnFields; ++c) {
    if ((mask & (1u << c)) == 0) continue;
    // Every cell is written below: the memory is not cleared first.
    out.values[c].reset(new float[cells]);
    out.slots[c + 1] = out.values[c].get();
    const std::size_t field = static_cast<std::size_t>(c) * 2;
    // Position by position, each column written in order.
    float* cell = out.values[c].get();
    for (int p = 0; p < m.positions; ++p) {
      const uint8_t* record = m.bytes + static_cast<std::size_t>(p) * m.recordSize + field;
      for (unsigned w = 0; w < m.weeks; ++w) {
        *cell++ = static_cast<float>(GetInt16(record));
        record += m.weekStride;
      }
    }
  }
}

}  // namespace vt
