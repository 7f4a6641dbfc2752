// The Monte Carlo figures of `reportgn --monte-carlo N` without --json: a text table.
#pragma once

#include <string>

#include "analysis/monte_carlo.h"

namespace vt {

std::string MonteCarloTable(const MonteCarloResult& result);

}  // namespace vt
