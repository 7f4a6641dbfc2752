// Ranking the tests of a sweep by one figure of their results, and the table of the best.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/status.h"
#include "sweeps/sweep_file.h"

namespace vt {

// The rank figure of a result object: a number under its key, or under the key in its `risk`
// object; nothing when the figure is missing or not a number (a ratio without a defined value).
std::optional<double> RankValue(const nlohmann::ordered_json& result, const SweepRank& rank);

// Refuses a rank key that a result object does not hold as a number (sample: the object of a
// test, as every test of the sweep gives it).
Status CheckRankKey(const nlohmann::ordered_json& sample, const SweepRank& rank);

// True when a ranks before b: the better figure first, a test without a figure last, ties by
// the smaller run number.
struct RankedTest {
  uint64_t run = 0;
  std::optional<double> value;
};
bool RanksBefore(const RankedTest& a, const RankedTest& b, const SweepRank& rank);

// The figures kept of each of the best tests (a key of the result or of its risk object).
inline constexpr const char* kBestTestFigures[] = {"netProfit", "totalReturnPercent",
                                                   "maxDrawdownPercent", "sharpe", "transactions"};

// The N best tests seen so far: their lines without the result object, and a few figures.
class TopTests {
 public:
  struct Entry {
    RankedTest ranked;
    std::string system, variant, universe, timeframe;
    std::vector<std::optional<double>> figures;  // kBestTestFigures of its result
  };

  TopTests(std::size_t count, SweepRank rank) : count_(count), rank_(std::move(rank)) {}
  void Add(const nlohmann::ordered_json& line);
  // A text table: place, run, system, variant, universe, time frame, the rank figure and the
  // net profit (when it is not the rank figure); best first.
  std::string Table() const;
  const std::vector<Entry>& Best() const { return best_; }
  const SweepRank& Rank() const { return rank_; }

 private:
  std::size_t count_;
  SweepRank rank_;
  std::vector<Entry> best_;  // sorted, at most count_
};

// "BUY 1 length=10 SELL 2 value=4" ("as stored" when empty).
std::string VariantText(const nlohmann::ordered_json& variant);

}  // namespace vt
