// The report program reportgn: the results of the last test as summary and detail reports on
// the screen and the printer. "reportgn D" is the report stage of the quick tour.
#pragma once

#include <string>

#include "platform/console.h"
#include "reports/report_session.h"

namespace vt {

// Runs the program on a console; returns the exit status (1 when it could not start: the
// reason was shown).
int RunReportProgram(Console& console, const ReportOptions& options);

// Where reportgn.hlp is: the current directory first, then the directory of the program
// (programPath is argv[0], or /proc/self/exe). "" when neither has it.
std::string FindReportHelpFile(const std::string& programPath);

}  // namespace vt
