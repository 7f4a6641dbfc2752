// A directory of a test's own under the temporary directory, for the files a test writes: the
// same test run at the same time by another build's suite on the machine never shares them.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vt {

inline std::filesystem::path MakePrivateDirectory(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a directory like " + pattern);
  return pattern;
}

}  // namespace vt
