// The risk statistics as the JSON object `risk` of the exports and of `simrun --json`: one key
// per figure, in camel case, listed in docs/risk-statistics.md. A figure that does not exist
// (nothing to divide by, no recovery, no series) is null.
#pragma once

#include <nlohmann/json.hpp>

#include "analysis/risk_statistics.h"
#include "data/market_database.h"

namespace vt {

// With a database, each week figure is followed by its ISO date (`maxDrawdownStartDate`, ...).
nlohmann::ordered_json RiskJson(const RiskStatistics& risk, const MarketDatabase* db = nullptr);

}  // namespace vt
