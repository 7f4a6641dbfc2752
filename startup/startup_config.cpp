/*
 * Loads the configuration record, or defaults in its place, and saves it so that the caller goes
 * on with what the file holds.
 */
#include "startup/startup_config.h"

#include <vector>

#include "data/record_file.h"
#include "data/settings_files.h"

namespace vt {

Status OpenStartupConfig(const std::string& path, ConfigRecord& config) {
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(path, bytes, true);
  if (!s) return s;
  // The defaults exist only in memory until SaveStartupConfig runs.
  if (bytes.size() < ConfigRecord::kSize) {
    config = DefaultConfig();
    return Status::Ok();
  }
  return ReadConfig(path, config);
}

Status SaveStartupConfig(const std::string& path, ConfigRecord& config) {
  Status s = WriteConfig(path, config);
  if (!s) return s;
  return ReadConfig(path, config);
}

}  // namespace vt
