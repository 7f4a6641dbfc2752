// Pseudo-random numbers: splitmix64, the same sequence for the same seed on every machine.
#include "platform/console.h"

namespace vt {

void Random::Seed(uint32_t seed) {
  state_ = 0x9E3779B97F4A7C15ull ^ seed;
}

double Random::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);  // 53 bits
}

}  // namespace vt
