#include "analysis/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vt {

double Single(float x) {
  if (!std::isfinite(x)) return x;
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, x).ptr;
  double value = 0;
  std::from_chars(text, end, value);
  return value;
}

double RoundTo(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  const double scale = std::pow(10.0, decimals);
  // The scaled value cleaned to 15 significant digits, as the report screens clean theirs, so that
  // 1.005 (held a hair below) rounds up as it is written.
  char text[32];
  std::snprintf(text, sizeof text, "%.14e", x * scale);
  const double rounded = std::round(std::strtod(text, nullptr)) / scale;
  return rounded == 0 ? 0.0 : rounded;  // no −0
}

std::string PlainNumber(double x) {
  if (!std::isfinite(x)) return "";
  if (x == 0) return "0";  // no "-0"
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed).ptr;
  return std::string(text, end);
}

}  // namespace vt
