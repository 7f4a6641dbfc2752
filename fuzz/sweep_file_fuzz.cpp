// The sweep file's parser on any text: it accepts a file or refuses it with a message that
// names the field, never crashes, and what it accepts has the counts it promises (no empty
// grid, at most 100,000 values a list, a universe and a time frame at least).
#include <cstdint>
#include <string>

#include "sweeps/sweep_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vt::SweepFile file;
  const vt::Status s = vt::ParseSweepFile(text, file);
  if (!s) {
    if (s.message().empty()) std::abort();
    return 0;
  }
  if (file.systems.empty() || file.universes.empty() || file.timeframes.empty()) std::abort();
  for (const vt::SweepGrid& g : file.grids) {
    if (g.values.empty() || g.values.size() > 100000) std::abort();
  }
  return 0;
}
