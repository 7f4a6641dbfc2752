/*
 * Turns a parsed sweep file into what the workers run from: systems with their variants, stock
 * lists, week ranges, account and settings, gathered in a SweepWorkspace. PrepareSweep fills it
 * first and stops at the first refusal, settling the size of the sweep before the database is
 * opened. Universes and time frames are translated into BatchOptions, so that the batch run's own
 * choosing functions resolve them. ShareWorkingCopies then works on the filled workspace and
 * builds tables and decoded columns that many tests read. Both draw on one memory budget, and what
 * does not fit stays a null pointer.
 */
#include "sweeps/sweep_setup.h"

#include <algorithm>
#include <bit>

#include "data/record_file.h"
#include "data/settings_files.h"
#include "data/test_settings.h"
#include "sweeps/batch_choices.h"
#include "systems/system_files.h"
#include "tester/backtest_rules.h"
#include "tester/backtest_setup.h"
#include "tester/market_view.h"
#include "tester/observer.h"
#include "tester/working_copy_build.h"

namespace vt {

namespace {

// A refusal of a field of the sweep file: "grid.json: universes[2]: ...".
Status Refused(const SweepFile& file, const std::string& where, const std::string& problem) {
  return Status::Error((file.path.empty() ? "" : file.path + ": ") + where + ": " + problem);
}

// The stored systems named by the file, in its order.
Status LoadSystems(const std::string& directory, const SweepFile& file,
                   std::vector<StoredSystem>& systems) {
  Catalogue catalogue;
  Status s = ScanCatalogue(directory, catalogue);
  if (!s) return s;
  const int count = static_cast<int>(catalogue.systems.size());
  for (std::size_t i = 0; i < file.systems.size(); ++i) {
    const int number = file.systems[i];
    if (number > count) {
      return Refused(file, "systems[" + std::to_string(i) + "]",
                     "unknown system " + std::to_string(number) + " (the system list holds " +
                         std::to_string(count) + (count == 1 ? " system)" : " systems)"));
    }
    StoredSystem stored;
    s = ReadSystem(directory, number, stored);
    if (!s) return s;
    // The order is kept, and a number listed twice is read twice, because PrepareSweep pairs
    // systems[i] with file.systems[i].
    systems.push_back(std::move(stored));
  }
  return Status::Ok();
}

// The batch options that choose the same stocks as a universe of the file.
BatchOptions OptionsOf(const SweepUniverse& u) {
  BatchOptions o;
  switch (u.kind) {
    case UniverseKind::kAll:
      o.all = true;
      break;
    case UniverseKind::kTickers:
      o.tickers = u.tickers;
      break;
    case UniverseKind::kRandom:
      o.random = u.count;
      o.newSet = u.newSet;
      o.seed = u.seed;
      // The pool of a random draw is a kind of its own: 20 stocks drawn from kIncludeGroups set
      // random to 20 and includeGroups to the groups. Any other pool leaves both group lists at
      // their defaults.
      if (u.drawnFrom == UniverseKind::kIncludeGroups) o.includeGroups = u.groups;
      if (u.drawnFrom == UniverseKind::kExcludeGroups) o.excludeGroups = u.groups;
      break;
    case UniverseKind::kIncludeGroups:
      o.includeGroups = u.groups;
      break;
    case UniverseKind::kExcludeGroups:
      o.excludeGroups = u.groups;
      break;
  }
  return o;
}

// The same translation for a time frame: weeks 10 to 60 become the text "10:60", while a span or
// the exclusion of the final year is just a flag.
BatchOptions OptionsOf(const SweepTimeFrame& t) {
  BatchOptions o;
  switch (t.kind) {
    case TimeFrameKind::kSpan:
      o.span = true;
      break;
    case TimeFrameKind::kExceptFinalYear:
      o.exceptFinalYear = true;
      break;
    case TimeFrameKind::kMonths:
      o.from = t.from;
      o.to = t.to;
      break;
    case TimeFrameKind::kWeeks:
      o.weeks = std::to_string(t.firstWeek) + ":" + std::to_string(t.lastWeek);
      break;
  }
  return o;
}

// Resolves each universe to a mode and a stock list once, before any test runs, so that all tests
// of a random universe see the same draw. A refusal leaves the universes chosen so far in w.
Status ChooseUniverses(const SweepFile& file, bool sharded, SweepWorkspace& w) {
  for (const SweepUniverse& u : file.universes) {
    if (sharded && u.kind == UniverseKind::kRandom && u.newSet && !u.seed) {
      return Refused(file, u.where,
                     "a New list in a sharded sweep needs a \"seed\", so that every "
                     "shard tests the same stocks");
    }
    SweepUniversePlan plan;
    plan.given = u.given;
    TestPlan test;
    // The exception ends here and becomes a Status, so that the message can name the universe's
    // place in the sweep file.
    try {
      plan.label = ChooseUniverse(w.db, OptionsOf(u), test);
    } catch (const BadArgument& bad) {
      return Refused(file, u.where, bad.message);
    }
    plan.universeMode = test.universeMode;
    plan.testStocks = std::move(test.testStocks);
    w.setup.universes.push_back(std::move(plan));
  }
  return Status::Ok();
}

// Resolves each time frame against the open database; the TestPlan is scratch space that carries
// the two week numbers out of ChooseTimeFrame.
Status ChooseTimeFrames(const SweepFile& file, SweepWorkspace& w) {
  for (const SweepTimeFrame& t : file.timeframes) {
    TestPlan test;
    try {
      ChooseTimeFrame(w.db, OptionsOf(t), test);
    } catch (const BadArgument& bad) {
      return Refused(file, t.where, bad.message);
    }
    SweepTimeFramePlan plan;
    plan.given = t.given;
    plan.firstWeek = test.firstWeek;
    plan.lastWeek = test.lastWeek;
    w.setup.timeframes.push_back(std::move(plan));
  }
  return Status::Ok();
}

// A relative account file is found in the sweep's directory.
Status LoadAccount(const std::string& directory, const SweepFile& file, AccountSettings& account) {
  if (file.account.empty()) {
    const std::string path = JoinPath(directory, kAccountFile);
    Status s = CreateDefaultAccount(path);
    return s ? ReadAccount(path, account) : s;
  }
  // Looking at front() needs a name that is not empty, which the branch above ensures.
  const std::string path =
      file.account.front() == '/' ? file.account : JoinPath(directory, file.account);
  if (!FileExists(path)) return Refused(file, "account", file.account + ": file not found");
  Status s = ReadAccountFile(path, account);
  return s ? s : Refused(file, "account", s.message());
}

}  // namespace

namespace {

// The weekly columns of each universe whose records are in memory for every test (the
// database's, or a shared table's), of the columns any system's widest variant reads, while
// they fit beside the shared tables in kSharedCopyBudget. A test whose rules read other columns
// decodes its own.
void ShareWeeklyColumns(SweepWorkspace& w, std::size_t total) {
  // The union over all systems, so that one set of columns per universe serves every system.
  unsigned mask = 0;
  for (const SweepSystemPlan& s : w.setup.systems) {
    SystemRules widest = MakeSystemRules(s.variants.Widest(), s.number);
    PrepareRules(widest, 1, 1, 0);
    mask |= WeeklyColumnsRead(widest);
  }
  if (mask == 0) return;
  const WeeklyColumns* everyStock = nullptr;
  for (SweepUniversePlan& u : w.setup.universes) {
    // A listed universe without a shared table has no records in memory to decode.
    if (u.universeMode != 0 && u.shared == nullptr) continue;
    // The whole database is decoded once: later universes of mode 0 point at the same columns and
    // add nothing to the total.
    if (u.universeMode == 0 && everyStock != nullptr) {
      u.columns = everyStock;
      continue;
    }
    MarketView view;
    view.db = &w.db;
    FetchState fetch;
    if (u.universeMode != 0) {
      fetch.sourceMode = kSourceTable;
      fetch.working = u.shared;
    }
    AttachStockWeekSource(view, fetch);
    // One float per column, stock and week: 3 columns of 500 positions over 1000 weeks take 3 *
    // 500 * 1000 * 4 = 6,000,000 bytes.
    const std::size_t bytes = static_cast<std::size_t>(std::popcount(mask)) *
                              static_cast<std::size_t>(view.inMemory.positions) *
                              view.inMemory.weeks * sizeof(float);
    if (view.inMemory.bytes == nullptr || total + bytes > kSharedCopyBudget) continue;
    auto columns = std::make_unique<WeeklyColumns>();
    BuildWeeklyColumns(view.inMemory, mask, *columns);
    total += bytes;
    u.columns = columns.get();
    if (u.universeMode == 0) everyStock = u.columns;
    w.sharedColumns.push_back(std::move(columns));
  }
}

}  // namespace

// One working table per listed universe, from the earliest week any of its tests reads to the
// last week of its time frames, built once and read by all of them.
Status ShareWorkingCopies(const std::string& workDirectory, SweepWorkspace& w) {
  // The start values are the wrong way round so that the time frames replace them: in a database
  // of 300 weeks, frames 100-200 and 50-150 give 50 to 200.
  int firstWeek = w.db.weekCount;
  int lastWeek = 1;
  for (const SweepTimeFramePlan& t : w.setup.timeframes) {
    firstWeek = std::min(firstWeek, t.firstWeek);
    lastWeek = std::max(lastWeek, t.lastWeek);
  }
  std::size_t total = 0;
  for (SweepUniversePlan& u : w.setup.universes) {
    if (u.universeMode == 0) continue;
    const int n = static_cast<int>(u.testStocks.size());
    int baseWeek = firstWeek;
    // Rules may need weeks before the first one tested, so the table begins at the smallest
    // baseWeek of all systems. The ring budget is the default of TestPlan, which the workers'
    // plans keep too; a different one here could give another base week than the tests use.
    for (const SweepSystemPlan& s : w.setup.systems) {
      SystemRules widest = MakeSystemRules(s.variants.Widest(), s.number);
      baseWeek =
          std::min(baseWeek, PrepareRules(widest, firstWeek, n, TestPlan{}.ringBudget).baseWeek);
    }
    // Both end weeks count, hence the + 1: weeks 30 to 200 are 171 weeks, and with 10 stocks the
    // table holds 1710 records.
    const std::size_t bytes = static_cast<std::size_t>(lastWeek - baseWeek + 1) *
                              static_cast<std::size_t>(n) * StockWeekRecord::kSize;
    // Going on rather than stopping lets a smaller universe further down still use what is left of
    // the budget.
    if (total + bytes > kSharedCopyBudget) continue;
    WorkingCopyRequest request;
    request.testStocks = &u.testStocks;
    request.baseWeek = baseWeek;
    request.lastWeek = lastWeek;
    request.tableBudget = bytes;
    request.directory = workDirectory;
    auto copy = std::make_unique<WorkingCopy>();
    NullObserver quiet;
    int16_t source = kSourceDatabase;
    bool interrupted = false;
    Status s = BuildWorkingCopy(w.db, request, quiet, *copy, source, interrupted);
    if (!s) return s;
    if (source != kSourceTable) {
      // No memory for the table: the tests build their own copies.
      CloseWorkingCopy(*copy);
      (void)RemoveFileIfPresent(JoinPath(workDirectory, kWorkingFile));
      // The total is not raised, so these bytes remain for later universes.
      continue;
    }
    total += bytes;
    // The bare pointer stays good when sharedCopies grows, since only the unique_ptr moves and not
    // the copy. The workspace must outlive the tests that read it.
    u.shared = copy.get();
    w.sharedCopies.push_back(std::move(copy));
  }
  // This comes last because the columns of listed universes are decoded from the tables just
  // built.
  ShareWeeklyColumns(w, total);
  return Status::Ok();
}

Status PrepareSweep(const SweepFile& file, bool sharded, SweepWorkspace& w,
                    const std::string& directory) {
  std::vector<StoredSystem> systems;
  Status s = LoadSystems(directory, file, systems);
  if (!s) return s;
  s = CheckGrids(file, systems);
  if (!s) return Status::Error((file.path.empty() ? "" : file.path + ": ") + s.message());
  uint64_t variants = 0;
  for (std::size_t i = 0; i < systems.size(); ++i) {
    std::vector<const SweepGrid*> grids;
    for (const SweepGrid& g : file.grids) {
      // A grid over a settings field applies to every system, the others only to their own: with
      // grids for system 1, system 2 and a setting, system 1 gets the first and the third.
      if (g.system == file.systems[i] || !g.settingsField.empty()) grids.push_back(&g);
    }
    SweepSystemPlan plan;
    plan.number = file.systems[i];
    plan.variants = SystemVariants(systems[i], std::move(grids));
    // Checking each system alone lets the message name the one that is too large, and keeps each
    // term of the sum within the limit.
    if (plan.variants.Count() > kMostSweepTests) {
      return Refused(file, "vary",
                     "system " + std::to_string(plan.number) + " has too many variants");
    }
    variants += plan.variants.Count();
    w.setup.systems.push_back(std::move(plan));
  }
  // The tests are variants * universes * time frames: 1000 * 4 * 3 gives 12000. The order matters,
  // as the second product reads the w.tests that the first one wrote, and an overflow ends the
  // chain before a wrapped value is used.
  const bool tooMany =
      variants > kMostSweepTests ||
      __builtin_mul_overflow(variants, static_cast<uint64_t>(file.universes.size()), &w.tests) ||
      __builtin_mul_overflow(w.tests, static_cast<uint64_t>(file.timeframes.size()), &w.tests);
  if (tooMany || w.tests > kMostSweepTests) {
    return Status::Error("the sweep holds more than " + std::to_string(kMostSweepTests) + " tests");
  }
  s = OpenMarketDatabase(directory, w.db);
  if (!s) return s;
  // This is the address of a member of w, so w has to stay in place while the setup is in use.
  w.setup.db = &w.db;
  s = ChooseUniverses(file, sharded, w);
  if (s) s = ChooseTimeFrames(file, w);
  if (s) s = LoadAccount(directory, file, w.setup.account);
  // Settings in the sweep file replace the folder's as a whole; the two are not merged.
  if (s && file.settings) w.setup.settings = *file.settings;
  if (s && !file.settings) s = ReadFolderTestSettings(directory, w.setup.settings);
  return s;
}

}  // namespace vt
