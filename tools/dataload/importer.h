// dataload import: an import folder converted into the six files of a market database.
#pragma once

#include <string>

#include "tools/dataload/import_report.h"

namespace vt::dataload {

// Reads the folder, builds the database and writes it into the directory ("" = current).
// Nothing is written when the input has an error; the report lists errors, clamped values
// and notices. Returns true when the database was written. The stocks' price files are read
// and converted by `workers` threads (0: one per core); the database and the report are the
// same whatever their number. A one-week spike in a price file is a warning, or with
// refuseSpikes an error (see price_spikes.h). publishedLagWeeks delays each fundamentals row
// by that many weeks from its date, to when it was published.
bool ImportMarketData(const std::string& sourceFolder, const std::string& intoDirectory,
                      ImportReport& report, int workers = 0, bool refuseSpikes = false,
                      int publishedLagWeeks = 0);

}  // namespace vt::dataload
