// The pseudo-random generator of the stock draw: splitmix64, the same sequence for the same seed
// on every machine (the platform's generator uses the same algorithm; the engine keeps its own
// copy so that it links no platform code). Seed 234 gives the Standard list.
#pragma once

#include <cstdint>

namespace vt {

inline constexpr uint32_t kStandardListSeed = 234;
// Where the generator stands when a program starts (before any reseeding).
inline constexpr uint32_t kProgramStartSeed = 1;

class StockDrawRandom {
 public:
  explicit StockDrawRandom(uint32_t seed = kProgramStartSeed) { Seed(seed); }
  void Seed(uint32_t seed) { state_ = 0x9E3779B97F4A7C15ull ^ seed; }
  // Uniform in [0, 1).
  double Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
  }

 private:
  uint64_t state_ = 0;
};

}  // namespace vt
