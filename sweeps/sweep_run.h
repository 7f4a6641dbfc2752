// Runs the tests of a sweep on all cores of one process. The database is opened once and read
// by every worker; each worker owns its engine state (its copy of the system variant, its
// results in memory). Each test's line is written as soon as it and every test before it are
// done, so the output is in run order and the same whatever the number of workers; a worker
// waits before running far ahead of the oldest unfinished test, so memory does not grow with
// the number of tests.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/fetch.h"
#include "data/market_database.h"
#include "data/settings_records.h"
#include "data/status.h"
#include "sweeps/sweep_plan.h"
#include "sweeps/sweep_variants.h"
#include "tester/backtest_run.h"
#include "tester/result_sink.h"

namespace vt {

struct SweepSystemPlan {
  int number = 0;  // stored system number
  SystemVariants variants;
};

struct SweepUniversePlan {
  nlohmann::ordered_json given;  // as written in the sweep file
  int universeMode = 0;
  std::vector<int16_t> testStocks;
  std::string label;
  // A working copy built once for all tests of this universe (nullptr: each test builds its own).
  const WorkingCopy* shared = nullptr;
  // The weekly columns of the universe's records in memory, decoded once for all its tests
  // (nullptr: each test decodes its own).
  const WeeklyColumns* columns = nullptr;
};

struct SweepTimeFramePlan {
  nlohmann::ordered_json given;
  int firstWeek = 1;
  int lastWeek = 0;
};

struct SweepSetup {
  const MarketDatabase* db = nullptr;
  std::vector<SweepSystemPlan> systems;
  std::vector<SweepUniversePlan> universes;
  std::vector<SweepTimeFramePlan> timeframes;
  AccountSettings account;
  TestSettings settings;  // the folder's vttest.json, as the batch run reads it
};

// What one finished test hands to the result object.
struct FinishedTest {
  const SystemRules* system = nullptr;
  const SweepUniversePlan* universe = nullptr;
  const TestOutcome* outcome = nullptr;
  const MemorySink* results = nullptr;  // transactions and the weekly account series
  int positions = 0;
};
// The object `simrun --json` prints for a single test.
using ResultObjectFunction =
    std::function<nlohmann::ordered_json(const MarketDatabase&, const FinishedTest&)>;

struct SweepRunOptions {
  int jobs = 1;
  RunRange runs;                            // the tests to run (a shard, or all)
  std::FILE* out = nullptr;                 // one JSON line per test, in run order (nullptr: none)
  std::string outName = "standard output";  // what out is, for a message when it fails
  std::FILE* progress = nullptr;            // a progress bar (nullptr: none)
  std::string progressLabel = "Sweep";
  const std::atomic<bool>* interrupted = nullptr;  // set from outside to stop the sweep
  std::string workDirectory;  // where each worker's wkqtr.tmp may go ("" = none needed)
  // Called for each line in run order, on the thread that writes it.
  std::function<void(const SweepRun&, const nlohmann::ordered_json& line)> onLine;
};

struct SweepRunReport {
  uint64_t done = 0;    // lines written
  uint64_t failed = 0;  // tests that could not run (their line holds "error")
  bool interrupted = false;
  double seconds = 0;
};

// A JSON line (without its newline); text that is not UTF-8 (a title in code page 437) is
// written as U+FFFD.
std::string JsonLine(const nlohmann::ordered_json& line);

// The number of cores this process may run on.
int AvailableCores();

// Runs options.runs of the sweep. Errors are the output's (a write that failed).
Status RunSweep(const SweepSetup& setup, const ResultObjectFunction& resultObject,
                const SweepRunOptions& options, SweepRunReport& report);

}  // namespace vt
