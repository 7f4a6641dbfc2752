// One-week spikes: a close or a low that jumps by five times or more against both the row
// before it and the row after it, the mark of a decimal point slipped in published data
// (closes of 8.95, 0.9112, 8.88). Such a price is reported as a warning with its file and
// line (or record); an option of dataload turns the warnings into a refusal.
#pragma once

#include <string>
#include <vector>

#include "tools/dataload/import_report.h"
#include "tools/dataload/import_source.h"

namespace vt::dataload {

constexpr double kSpikeFactor = 5;

// True when value lies kSpikeFactor times or more above both neighbours, or as far below both.
bool IsOneWeekSpike(double before, double value, double after);

// "close 0.9112 is a one-week spike (8.9522 before it, 8.8849 after it)".
std::string SpikeText(const char* field, double before, double value, double after);

// Warns of every spike among the rows of a price file (ascending dates); lines[i] is the line
// of prices[i] in the file whose name starts each warning.
void WarnOfPriceSpikes(const std::string& fileName, const std::vector<PriceRow>& prices,
                       const std::vector<int>& lines, ImportReport& report);

}  // namespace vt::dataload
