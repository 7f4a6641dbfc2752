// The check of a database: its counts, date span and anchor week, and every inconsistency
// found (file lengths, week order, group indexes, zero prices), and warnings of prices that
// look wrong (one-week spikes).
#pragma once

#include <string>
#include <vector>

namespace vt::dataload {

struct CheckResult {
  bool found = false;                 // the six files are present
  std::vector<std::string> summary;   // counts, span, anchor week
  std::vector<std::string> problems;  // empty when consistent
  std::vector<std::string> warnings;  // consistent but doubtful: one-week price spikes
};

CheckResult CheckDatabase(const std::string& directory);

}  // namespace vt::dataload
