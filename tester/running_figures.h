// The running figures of the rules (moving-average sums, window highs and lows with their ring
// buffers, variability sums), one column per position, and the figures each class resets for a
// position when it is disabled. WindowCalc (tester/window_calc.h) keeps them.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tester/hot_inline.h"

namespace vt {

// A running figure of one rule for one position. `period` is the week (or, for a quarterly
// average or variability sum, the quarter) the figure was last brought up to date; kNotStarted
// means the next evaluation rebuilds it over its whole window. `start` is the week a quarterly
// window high or low was started in: the weeks its window holds follow from it.
struct RunningFigure {
  static constexpr int32_t kNotStarted = INT32_MIN;
  float value = 0;
  int32_t period = kNotStarted;
  int32_t start = kNotStarted;
};

// Running-figure tables: slot × (positions + 1). Column 0 is shared by the market-wide rules,
// whose figures do not depend on the stock; columns 1 .. n belong to the positions.
struct FigureTables {
  int columns = 0;                            // positions + 1
  std::vector<RunningFigure> averages;        // averageSums
  std::vector<RunningFigure> secondAverages;  // secondAverageSums (two averages crossing)
  std::vector<RunningFigure> variability;     // variabilitySums
  std::vector<RunningFigure> highs;           // windowHighs
  std::vector<RunningFigure> lows;            // windowLows
  // The ring buffers of the window rules: ringLength values per ring and column, of which a rule
  // of K values uses the first K as a circle. ringHeads holds where the newest value stands;
  // the older ones follow it round the circle, the oldest just before it.
  std::vector<float> rings;        // ring × columns × ringLength
  std::vector<int32_t> ringHeads;  // ring × columns
  int ringLength = 0;

  VT_HOT_INLINE RunningFigure& At(std::vector<RunningFigure>& table, int slot, int column) {
    return table[static_cast<std::size_t>(slot - 1) * columns + column];
  }
  VT_HOT_INLINE float* Ring(int ring, int column) {
    return rings.data() + RingNumber(ring, column) * static_cast<std::size_t>(ringLength);
  }
  VT_HOT_INLINE int32_t& RingHead(int ring, int column) {
    return ringHeads[RingNumber(ring, column)];
  }

 private:
  std::size_t RingNumber(int ring, int column) const {
    return static_cast<std::size_t>(ring - 1) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column);
  }
};

struct RunningFigures {
  FigureTables tables;
  // The running figures a class resets for a position when it is disabled (PlanClassResets):
  // for each figure of its rules that depends on the stock, the figure of column 0, so that the
  // position's is [p].
  std::vector<RunningFigure*> classResets[5];
};

}  // namespace vt
