/*
 * Maps test numbers to combinations and cuts the numbering into shards by arithmetic alone,
 * without storing a list of tests. The constructor of SweepCombinations adds up where each
 * system's tests start, and At searches those starts and splits the remainder.
 */
#include "sweeps/sweep_plan.h"

#include <algorithm>
#include <cstdio>

namespace vt {

SweepCombinations::SweepCombinations(std::vector<uint64_t> variantCounts, std::size_t universes,
                                     std::size_t timeframes)
    : universes_(universes), timeframes_(timeframes) {
  const uint64_t perVariant = static_cast<uint64_t>(universes) * timeframes;
  for (uint64_t variants : variantCounts) {
    firstOfSystem_.push_back(count_);
    count_ += variants * perVariant;
  }
}

SweepRun SweepCombinations::At(uint64_t run) const {
  SweepRun r;
  r.run = run;
  const uint64_t index = run - 1;
  // The last system whose first test is at or before this one.
  const auto after = std::upper_bound(firstOfSystem_.begin(), firstOfSystem_.end(), index);
  // A system without variants shares its start with the next one; taking the last match passes
  // over it.
  r.system = static_cast<std::size_t>(after - firstOfSystem_.begin()) - 1;
  // With variant counts 2 and 3, 2 universes and 3 time frames, the systems start at 0 and 12. Run
  // 18 has index 17, so system 1 and within 5: time frame 2, universe 1, variant 0.
  uint64_t within = index - firstOfSystem_[r.system];
  r.timeframe = static_cast<std::size_t>(within % timeframes_);
  within /= timeframes_;
  r.universe = static_cast<std::size_t>(within % universes_);
  r.variant = within / universes_;
  return r;
}

Status ParseShard(const std::string& text, Shard& out) {
  int k = 0;
  int n = 0;
  char slash = 0;
  char extra = 0;
  // The fourth conversion catches trailing text: "2/4x" yields 4 instead of 3 and is refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &k, &slash, &n, &extra) != 3 || slash != '/' || n < 1 ||
      k < 1 || k > n) {
    return Status::Error("--shard " + text + ": expected K/N with 1 <= K <= N (for example 2/4)");
  }
  out = Shard{k, n};
  return Status::Ok();
}

RunRange RunsOfShard(uint64_t count, const Shard& shard) {
  // Slice boundaries at floor(count × K / N): sizes differ by at most one test.
  // Written without count × K, which could pass 64 bits.
  const uint64_t n = static_cast<uint64_t>(shard.count);
  // For 10 tests in 4 shards the boundaries are 0, 2, 5, 7 and 10.
  const auto boundary = [&](uint64_t k) { return count / n * k + count % n * k / n; };
  return RunRange{boundary(static_cast<uint64_t>(shard.index) - 1) + 1,
                  boundary(static_cast<uint64_t>(shard.index))};
}

}  // namespace vt
