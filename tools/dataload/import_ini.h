// import.ini of an import folder: its one setting, whether the prices are already adjusted.
#pragma once

#include <string>

#include "tools/dataload/import_report.h"

namespace vt::dataload {

// Reads the folder's import.ini, when there is one, into `adjusted`; faults are reported with
// their line.
void ReadImportIni(const std::string& folder, bool& adjusted, ImportReport& report);

}  // namespace vt::dataload
