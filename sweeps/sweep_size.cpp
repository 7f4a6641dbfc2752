/*
 * Refuses a sweep that asks for too many tests and words the refusal. CheckSweepSize compares the
 * counts first and builds the size estimate only when it refuses. The estimate is the length of
 * one sample line times the number of tests, made readable by RoughBytes.
 */
#include "sweeps/sweep_size.h"

#include <cstdio>
#include <string>

#include "sweeps/sweep_result.h"

namespace vt {

std::string GroupedCount(uint64_t n) {
  std::string digits = std::to_string(n);
  // Working from the right keeps the positions still to come valid: 1234567 takes a comma at 4,
  // then at 1, while 123 takes none.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

std::string RoughBytes(double bytes) {
  const char* units[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
  int unit = 0;
  while (bytes >= 1000 && unit < 6) {
    bytes /= 1000;
    ++unit;
  }
  char text[32];
  if (unit == 0) {
    std::snprintf(text, sizeof text, "%.0f %s", bytes, units[unit]);
  } else {
    std::snprintf(text, sizeof text, "%.*f %s", bytes < 10 ? 1 : 0, bytes, units[unit]);
  }
  return text;
}

uint64_t EstimatedLineBytes(const SweepWorkspace& w, const SweepFile& file) {
  nlohmann::ordered_json line;
  line["run"] = w.tests;
  line["system"] = w.setup.systems.front().number;
  line["variant"] = w.setup.systems.front().variants.Describe(0);
  line["universe"] = file.universes.front().given;
  line["timeframe"] = file.timeframes.front().given;
  line["result"] = SweepSampleResult(w);
  // A figure of a real test is written with up to eight more digits than its 0.
  const std::string text = JsonLine(line);
  // A figure shows as a colon followed by 0 or a minus sign; the 1 added below is for the newline.
  uint64_t figures = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    figures += text[i] == ':' && (text[i + 1] == '0' || text[i + 1] == '-') ? 1 : 0;
  }
  return text.size() + 1 + 8 * figures;
}

Status CheckSweepSize(const SweepWorkspace& w, const SweepFile& file, uint64_t tests,
                      uint64_t mostTests) {
  if (tests <= mostTests) return Status::Ok();
  // Multiplied as doubles, since the product could pass 64 bits.
  const double bytes =
      static_cast<double>(tests) * static_cast<double>(EstimatedLineBytes(w, file));
  return Status::Error(file.path + ": the sweep asks for " + GroupedCount(tests) +
                       " tests, about " + RoughBytes(bytes) + " of result lines; more than " +
                       GroupedCount(mostTests) + " tests run only with --max-tests " +
                       std::to_string(tests));
}

}  // namespace vt
