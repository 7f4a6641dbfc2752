// vtcnfg.ini as the start-up program keeps it: read (or made new), the display mode stored,
// written and read back.
#pragma once

#include <string>

#include "data/settings_records.h"
#include "data/status.h"

namespace vt {

// Reads record 1 of vtcnfg.ini. A missing or empty file, or one too short to hold a record,
// gives a new record (the monochrome colours, blank reserved text, every other field 0).
Status OpenStartupConfig(const std::string& path, ConfigRecord& config);

// Writes record 1 and reads it back into `config`.
Status SaveStartupConfig(const std::string& path, ConfigRecord& config);

}  // namespace vt
