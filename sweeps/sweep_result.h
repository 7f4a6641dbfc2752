// The result object of one test of a sweep: exactly what simrun --json prints for the same
// single test.
#pragma once

#include <nlohmann/json.hpp>

#include "data/market_database.h"
#include "sweeps/sweep_run.h"
#include "sweeps/sweep_setup.h"

namespace vt {

nlohmann::ordered_json SweepResultObject(const MarketDatabase& db, const FinishedTest& test);

// The object of a test that ran no week and made no trade: the keys every result holds, so that
// the rank figure can be checked before anything runs.
nlohmann::ordered_json SweepSampleResult(const SweepWorkspace& w);

}  // namespace vt
