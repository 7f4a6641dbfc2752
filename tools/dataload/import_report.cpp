/*
 * Lists errors first, then warnings, clamps and notices. The cap applies to errors and to warnings
 * separately, and a closing line counts the rest: 45 errors with a cap of 40 give 40 lines and
 * "... and 5 more". Clamps and notices are listed in full, clamps sorted by kind because a
 * std::map holds them.
 */
#include "tools/dataload/import_report.h"

namespace vt::dataload {

std::vector<std::string> ImportReport::Lines(std::size_t maxErrors) const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < errors.size() && i < maxErrors; ++i)
    lines.push_back("error: " + errors[i]);
  if (errors.size() > maxErrors) {
    lines.push_back("error: ... and " + std::to_string(errors.size() - maxErrors) + " more");
  }
  for (std::size_t i = 0; i < warnings.size() && i < maxErrors; ++i)
    lines.push_back("warning: " + warnings[i]);
  if (warnings.size() > maxErrors) {
    lines.push_back("warning: ... and " + std::to_string(warnings.size() - maxErrors) + " more");
  }
  for (const auto& [kind, c] : clamps) {
    lines.push_back("clamped: " + kind + ": " + std::to_string(c.count) +
                    (c.count == 1 ? " value" : " values") + " (first: " + c.first + ")");
  }
  for (const std::string& n : notices) lines.push_back("note: " + n);
  return lines;
}

}  // namespace vt::dataload
