// How the tests of a sweep are numbered and sliced: every combination of system variant,
// universe and time frame is one test, numbered from 1 in the order systems × variants ×
// universes × time frames; shard K of N is the K-th of N consecutive slices of those numbers,
// so the slices in order are exactly the whole sweep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"

namespace vt {

// One test of the sweep.
struct SweepRun {
  uint64_t run = 0;          // from 1
  std::size_t system = 0;    // index into the sweep file's systems
  uint64_t variant = 0;      // of that system, from 0
  std::size_t universe = 0;  // index into the universes
  std::size_t timeframe = 0;
};

class SweepCombinations {
 public:
  SweepCombinations(std::vector<uint64_t> variantCounts, std::size_t universes,
                    std::size_t timeframes);
  uint64_t Count() const { return count_; }
  // The test with this number (1 .. Count()).
  SweepRun At(uint64_t run) const;

 private:
  std::vector<uint64_t> firstOfSystem_;  // tests before each system's first
  std::size_t universes_;
  std::size_t timeframes_;
  uint64_t count_ = 0;
};

// The most tests one sweep may hold.
inline constexpr uint64_t kMostSweepTests = uint64_t{1} << 40;

// "K/N" with 1 ≤ K ≤ N.
struct Shard {
  int index = 1;  // K
  int count = 1;  // N
};
Status ParseShard(const std::string& text, Shard& out);

// The runs of a shard: first .. last (none when first > last).
struct RunRange {
  uint64_t first = 1;
  uint64_t last = 0;
  uint64_t Size() const { return last >= first ? last - first + 1 : 0; }
};
RunRange RunsOfShard(uint64_t count, const Shard& shard);

}  // namespace vt
