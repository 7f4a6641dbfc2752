// Everything a sweep needs before its first test, worked out from the sweep file against the
// stored systems and the database of the current directory: the systems and their variants,
// the universes (each random list drawn once, so every test of a universe has the same stocks),
// the time frames, the account, and the working copies shared by the tests of a listed
// universe. Every refusal names the field of the sweep file it comes from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/market_database.h"
#include "data/status.h"
#include "sweeps/sweep_file.h"
#include "sweeps/sweep_run.h"

namespace vt {

struct SweepWorkspace {
  MarketDatabase db;
  SweepSetup setup;
  std::vector<std::unique_ptr<WorkingCopy>> sharedCopies;
  std::vector<std::unique_ptr<WeeklyColumns>> sharedColumns;
  uint64_t tests = 0;  // systems × variants × universes × time frames
};

// The most memory the shared working copies of a sweep may take together; a universe whose
// copy would pass it is copied by each of its tests instead.
inline constexpr std::size_t kSharedCopyBudget = std::size_t{1} << 30;

// sharded: the sweep is one of several processes, which must all draw the same stocks (a New
// list then needs its seed). directory: where the database, the systems and the account are
// ("" = current); a relative account file of the sweep file is found there.
Status PrepareSweep(const SweepFile& file, bool sharded, SweepWorkspace& w,
                    const std::string& directory = "");

// Builds the working tables shared by the tests of each listed universe (once everything is
// checked: it reads every stock-week of the universes), and the weekly columns the tests of each
// universe read (of the database, or of the universe's shared table). workDirectory: where a
// working file may be built while a table is tried.
Status ShareWorkingCopies(const std::string& workDirectory, SweepWorkspace& w);

}  // namespace vt
