// BuildWorkingCopy: the stock-weeks of a listed universe, from the first week of history to the
// last week of the test, in a table in memory or, when the table is larger than its budget (or
// cannot be allocated), in the working file wkqtr.tmp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/fetch.h"
#include "data/market_database.h"
#include "data/status.h"
#include "tester/observer.h"

namespace vt {

struct WorkingCopyRequest {
  const std::vector<int16_t>* testStocks = nullptr;  // database stock of each position
  int baseWeek = 1;
  int lastWeek = 0;
  std::size_t tableBudget = 0;  // bytes the table may take
  std::string directory;        // where wkqtr.tmp goes
};

// Fills `copy` and reports the source it gives (kSourceTable or kSourceFile). Between weeks the
// observer is asked whether to stop: a stop ends the building with interrupted = true. The
// working file is created empty (an old one is deleted first).
Status BuildWorkingCopy(const MarketDatabase& db, const WorkingCopyRequest& request,
                        TestObserver& observer, WorkingCopy& copy, int16_t& sourceMode,
                        bool& interrupted);

// Closes the working file of a copy (the file stays in place).
void CloseWorkingCopy(WorkingCopy& copy);

}  // namespace vt
