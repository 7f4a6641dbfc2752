// vant.bat, the batch file that starts the suite: its second line is the command that prepares
// the printer for screen prints. The printer screen rewrites that line; the file is written as
// vant.new and renamed over vant.bat in one step, so that an interruption leaves either the old
// file or the new one, never none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"

namespace vt {

inline constexpr const char* kStartupBatchFile = "vant.bat";
inline constexpr const char* kStartupBatchTemporary = "vant.new";

// The lines of a vant.bat made when there is none (the second one names no printer).
const std::vector<std::string>& DefaultStartupBatch();

// Replaces the second line of directory/vant.bat by printerLine and keeps the first four lines
// (lines after the fourth are dropped). A missing vant.bat is made from the default lines.
Status SetPrinterLine(const std::string& directory, std::string_view printerLine);

}  // namespace vt
