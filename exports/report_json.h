// The figures of the report program as one JSON document (`reportgn --json`): the tested system
// and account, the overall summary and the final account statement, the tallies by side and
// status, the year-by-year and industry-group tables, every tested stock, the positions still
// open, and the risk statistics. The layout is in docs/exports.md.
#pragma once

#include <nlohmann/json.hpp>

#include "exports/export_data.h"

namespace vt {

nlohmann::ordered_json ReportJson(const ExportData& data);

// The document as text: two-space indents, code-page-437 text already converted, and "</"
// written "<\/" so that the text can stand inside an HTML script element.
std::string ReportJsonText(const nlohmann::ordered_json& document, int indent = 2);

}  // namespace vt
