// What an import found: errors (bad input; nothing is written when there is one), values that
// had to be clamped to fit their fields, warnings (prices that look wrong: written all the same
// unless the import refuses them) and notices.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vt::dataload {

struct ImportReport {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::vector<std::string> notices;
  // One entry per kind of clamp ("IBM: volume"), with its count and the first case.
  struct Clamp {
    int count = 0;
    std::string first;
  };
  std::map<std::string, Clamp> clamps;

  bool ok() const { return errors.empty(); }
  void Error(std::string message) { errors.push_back(std::move(message)); }
  void Warning(std::string message) { warnings.push_back(std::move(message)); }
  void Notice(std::string message) { notices.push_back(std::move(message)); }
  // The warnings become errors (an import that refuses doubtful prices).
  void RefuseWarnings() {
    errors.insert(errors.end(), warnings.begin(), warnings.end());
    warnings.clear();
  }
  void Clamped(const std::string& kind, const std::string& detail) {
    Clamp& c = clamps[kind];
    if (c.count++ == 0) c.first = detail;
  }
  int ClampCount() const {
    int n = 0;
    for (const auto& [kind, c] : clamps) n += c.count;
    return n;
  }
  // All of it as lines for the terminal; at most maxErrors errors and as many warnings are
  // listed.
  std::vector<std::string> Lines(std::size_t maxErrors = 40) const;
};

}  // namespace vt::dataload
