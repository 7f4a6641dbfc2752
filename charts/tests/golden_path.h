// Golden pictures of the chart tests, named from the repository root.
#pragma once

#include <string>

namespace vt::charts {

inline std::string GoldenPath(const std::string& name) {
  return std::string(VT_SOURCE_DIR) + "/charts/tests/golden/" + name;
}

}  // namespace vt::charts
