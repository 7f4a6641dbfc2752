/*
 * Runs a sweep or a walk-forward test from the command line. SweepMain parses the options, reads
 * and checks the sweep file, prepares a workspace and a temporary directory, and hands over to one
 * of two commands. Both commands open the output, run the tests while the stop signals set a
 * shared flag, and then close the output, which either puts the finished file in place or drops
 * it. Problems found in the arguments or the sweep file give status 2, later failures and
 * interruptions status 1.
 */
#include "simrun/batch/sweep_main.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "data/record_file.h"
#include "simrun/batch/heatmap_picture.h"
#include "simrun/batch/option_checks.h"
#include "simrun/stop_signals.h"
#include "sweeps/sweep_file.h"
#include "sweeps/sweep_html.h"
#include "sweeps/sweep_rank.h"
#include "sweeps/sweep_result.h"
#include "sweeps/sweep_setup.h"
#include "sweeps/sweep_size.h"
#include "sweeps/walk_forward.h"
#include "text/cp437.h"

namespace vt {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

// The runs get a pointer to this flag through their options. Nothing sets it back to false, so it
// serves one run per process.
std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);  // set from the signal handler
void OnInterrupt(int) {
  gInterrupted.store(true);
}

// While a sweep or a walk-forward test runs, Ctrl-C, SIGTERM and SIGHUP stop it: the tests under
// way finish, the output file is not written and its temporary is removed.
class InterruptSignals {
 public:
  InterruptSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
      // std::signal returns the handler it replaces; it is kept under the same index so that the
      // destructor can put it back.
      previous_[i] = std::signal(kStopSignals[i], OnInterrupt);
    }
  }
  ~InterruptSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
      std::signal(kStopSignals[i], previous_[i]);
    }
  }
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

 private:
  void (*previous_[std::size(kStopSignals)])(int) = {};
};

// A message on standard error. What came from outside (file names, arguments) is shown with its
// control characters as glyphs, so that nothing in it reaches the terminal as a command.
void Say(const std::string& message) {
  std::fprintf(stderr, "simrun: %s\n", VisibleUtf8(message).c_str());
}

struct SweepOptions {
  std::string sweepFile;
  std::string walkForwardFile;
  int jobs = 0;  // 0 = every core
  std::string shard;
  std::string out;
  // 0 = no table is printed.
  int top = 0;
  std::string heatmap;
  std::string html;
  int train = 0;
  int test = 0;
  int step = 0;  // 0 = the test weeks
  uint64_t maxTests = kDefaultMostTests;
  bool quiet = false;
};

const char* kDescription =
    "simrun --sweep FILE: runs every combination of the stored systems (and the variants of their\n"
    "varied rule fields), universes and time frames that FILE (JSON) names, on all cores, and\n"
    "prints one JSON line per test in the order of the run numbers; its \"result\" is what\n"
    "simrun --json prints for the same single test. No results file is written.\n"
    "simrun --walk-forward FILE --train WEEKS --test WEEKS: for each window, the grid of FILE on\n"
    "the training weeks, the best variant by \"rank\" tested on the weeks that follow; one JSON\n"
    "line per window, then the out-of-sample tests joined beside the in-sample figures.\n"
    "Exit status: 0 done, 1 a test failed or the run was stopped, 2 a bad command line or sweep\n"
    "file (nothing ran).";

// Returns nothing when the program should go on, otherwise the status to end with. On success
// exactly one of sweepFile and walkForwardFile is set, which SweepMain relies on to choose the
// command.
std::optional<int> Parse(int argc, char** argv, SweepOptions& o) {
  CLI::App app(kDescription, "simrun");
  app.option_defaults()->always_capture_default(false);
  auto* sweep = app.add_option("--sweep", o.sweepFile, "the sweep file (JSON)");
  auto* walk = app.add_option("--walk-forward", o.walkForwardFile,
                              "walk-forward testing of the grid of this sweep file")
                   ->excludes(sweep);
  app.add_option("--jobs", o.jobs, "tests run at once (default: every core)")
      ->transform(WholeNumberFromOne());
  app.add_option("--shard", o.shard, "K/N: only the K-th of N equal slices of the tests")
      ->excludes(walk);
  app.add_option("--out", o.out,
                 "write the lines to FILE (in run order) instead of standard output");
  app.add_option("--top", o.top, "print a table of the N best tests by the rank figure at the end")
      ->transform(WholeNumberFromOne())
      ->excludes(walk);
  app.add_option("--heatmap", o.heatmap,
                 "a PNG picture of the rank figure over a grid of two fields")
      ->excludes(walk);
  app.add_option("--html", o.html,
                 "write DIR/index.html: the best tests (--top N, else 100) and the heatmap")
      ->excludes(walk);
  auto* train = app.add_option("--train", o.train, "walk-forward: training weeks of a window")
                    ->transform(WholeNumberFromOne())
                    ->needs(walk);
  auto* test = app.add_option("--test", o.test, "walk-forward: test weeks that follow them")
                   ->transform(WholeNumberFromOne())
                   ->needs(walk);
  app.add_option("--step", o.step,
                 "walk-forward: weeks from one window to the next (default: --test)")
      ->transform(WholeNumberFromOne())
      ->needs(walk);
  app.add_option("--max-tests", o.maxTests,
                 "run a sweep of more than 1000000 tests (up to N); without it a larger sweep is "
                 "refused before it starts")
      ->transform(WholeNumberFromOne());
  app.add_flag("--quiet", o.quiet, "no progress bar");
  // --help anywhere, also where --sweep takes it for its file (simrun --sweep --help).
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(app.help().c_str(), stdout);
      return kExitDone;
    }
  }
  try {
    app.parse(argc, argv);
    // Has to come before the checks below: --sweep '' leaves sweepFile empty and would otherwise
    // be reported as if neither option had been given.
    RefuseEmptyValues(app, {"--sweep", "--walk-forward", "--jobs", "--shard", "--out", "--top",
                            "--heatmap", "--html", "--train", "--test", "--step", "--max-tests"});
    RefuseDirectory("--out", o.out);
    RefuseDirectory("--heatmap", o.heatmap);
    if (o.sweepFile.empty() && o.walkForwardFile.empty()) {
      throw CLI::ValidationError("--sweep", "give --sweep FILE or --walk-forward FILE");
    }
    // The needs declared above work one way only: --train needs --walk-forward, but --walk-forward
    // alone parses, so the other direction is checked here.
    if (!o.walkForwardFile.empty() && (train->count() == 0 || test->count() == 0)) {
      throw CLI::ValidationError("--walk-forward", "needs --train WEEKS and --test WEEKS");
    }
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    Say(std::string(e.what()) + " (simrun --help lists the options)");
    return kExitBadArguments;
  }
  return std::nullopt;
}

// Where the lines go: standard output, or FILE written through FILE.part and a rename when the
// run has finished, so an interrupted or failed run leaves no half-written file. The run holds
// an flock on FILE.part while it writes it: a FILE.part left by a killed run (its lock is gone
// with it) is taken over and emptied by the next run, one that another run is writing is not.
class LineOutput {
 public:
  LineOutput() = default;
  ~LineOutput() {
    if (lockFd_ >= 0) ::close(lockFd_);
  }
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;

  // Sets file_ to one of three things: standard output for an empty path, the special file itself,
  // or the locked temporary beside the target. An error means there is nothing to write to, and
  // the callers then return without calling Close.
  Status Open(const std::string& path) {
    path_ = path;
    if (path.empty()) {
      file_ = stdout;
      return Status::Ok();
    }
    // A device or a pipe (/dev/null, a FIFO) takes the lines as they come.
    direct_ = IsSpecialFile(path);
    if (direct_) {
      file_ = std::fopen(path.c_str(), "wb");
      if (file_ == nullptr) return Status::Error(path + ": " + std::strerror(errno));
      return Status::Ok();
    }
    const std::string part = path + ".part";
    // Opened without O_TRUNC on purpose: another run may be writing this file, so it is emptied
    // only by the ftruncate below, once the lock is held.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Status::Error(part + ": " + std::strerror(errno));
    // LOCK_NB makes a lock held elsewhere an error at once instead of a wait for the other run to
    // end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return Status::Error(path + ": being written by another program; try again when it ends");
    }
    // An flock belongs to the open file, which both descriptors share. fclose in Close closes only
    // the first, so the lock lasts through the rename until the destructor closes this one.
    lockFd_ = ::dup(fd);  // holds the lock until the file is in place or removed
    if (lockFd_ < 0 || ::ftruncate(fd, 0) != 0 || (file_ = ::fdopen(fd, "wb")) == nullptr) {
      // The message is built before the clean-up, since close and the removal may change errno.
      const Status failed = Status::Error(part + ": " + std::strerror(errno));
      ::close(fd);
      (void)RemoveFileIfPresent(part);
      return failed;
    }
    return Status::Ok();
  }
  std::FILE* File() const { return file_; }
  // The file the lines are written to, as a message names it.
  std::string Name() const {
    if (path_.empty()) return "standard output";
    return direct_ ? path_ : path_ + ".part";
  }
  // keep false: the temporary is removed and the target left as it was.
  Status Close(bool keep) {
    // Reads errno when it is called, so it has to be called before anything else that may change
    // errno.
    auto failed = [&] {
      return Status::Error(Name() + ": cannot write the results: " + std::strerror(errno));
    };
    // Standard output is flushed but not closed, because the table of the best tests may still be
    // printed to it.
    if (path_.empty()) return std::fflush(stdout) == 0 ? Status::Ok() : failed();
    // fclose writes out what is still buffered, so its result decides whether the file is whole.
    const bool written = std::fclose(file_) == 0;
    file_ = nullptr;
    // Lines sent to a device or pipe are already gone, so keep has no effect and there is nothing
    // to rename or remove.
    if (direct_) return written ? Status::Ok() : failed();
    const std::string part = path_ + ".part";
    if (!keep || !written) {
      // The status is taken before the removal, while errno still belongs to fclose. A run that is
      // dropped although its file was written well is no error here.
      const Status s = written ? Status::Ok() : failed();
      (void)RemoveFileIfPresent(part);
      return s;
    }
    return ReplaceFile(part, path_);
  }

 private:
  std::string path_;
  bool direct_ = false;
  std::FILE* file_ = nullptr;
  int lockFd_ = -1;
};

// A private directory for working files, removed at the end.
class WorkDirectory {
 public:
  WorkDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X in place, hence the writable
    // string; if it fails, path_ stays empty, which SweepMain tests.
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/simrun-sweep-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~WorkDirectory() {
    // rmdir takes only an empty directory, so anything in it besides kWorkingFile must be gone by
    // now or the directory stays.
    if (path_.empty()) return;
    (void)RemoveFileIfPresent(JoinPath(path_, kWorkingFile));
    ::rmdir(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// What a complete sweep leaves besides its lines: the table of the best tests, the heatmap and
// the page (the heatmap is on the page whenever the grid has one).
Status WriteSweepOutputs(const SweepOptions& o, const TopTests& top, uint64_t tests,
                         const HeatmapGrid* heatmap) {
  if (o.top > 0) std::fputs(top.Table().c_str(), stdout);
  Status s = Status::Ok();
  // The pointer is not null here: with --heatmap given, RunSweepCommand has already returned if
  // the grid cannot be drawn. If this write fails, the page is not written either.
  if (!o.heatmap.empty()) s = WriteHeatmap(o.heatmap, *heatmap);
  if (s && !o.html.empty()) {
    s = WriteSweepPage(o.html, {o.sweepFile, tests, &top, heatmap},
                       heatmap != nullptr ? HeatmapPng(*heatmap) : std::vector<uint8_t>{});
  }
  return s;
}

// Opens the output, runs the tests of the shard, closes the output and only then writes the table,
// picture and page. Expects options and a shard that SweepMain has already checked.
int RunSweepCommand(const SweepOptions& o, const SweepFile& file, SweepWorkspace& w,
                    const std::string& workDirectory) {
  Shard shard;
  // The result can be ignored, as SweepMain has parsed the same text and stopped on an error.
  if (!o.shard.empty()) (void)ParseShard(o.shard, shard);
  HeatmapGrid heatmap;
  // A grid that cannot be drawn is an error only when --heatmap asks for it; with --html alone the
  // sweep goes on and the page has no picture. A shard counts as such a grid, since it would leave
  // cells unfilled.
  Status grid = HeatmapGridOf(file, heatmap);
  if (grid && !o.shard.empty())
    grid = Status::Error("--heatmap: not with --shard (it needs every cell)");
  if (!o.heatmap.empty() && !grid) {
    Say(grid.message());
    return kExitBadArguments;
  }
  // The page shows the heatmap whenever the grid has one.
  const bool drawHeatmap = grid.ok() && (!o.heatmap.empty() || !o.html.empty());
  LineOutput output;
  Status s = output.Open(o.out);
  if (!s) {
    Say(s.message());
    return kExitFailed;
  }
  constexpr int kBestOnThePage = 100;
  // --top 5 keeps 5 tests, with or without --html; --html alone keeps 100; with neither the size
  // is 0.
  TopTests top(static_cast<std::size_t>(o.top > 0 || o.html.empty() ? o.top : kBestOnThePage),
               file.rank);
  SweepRunOptions run;
  run.jobs = o.jobs > 0 ? o.jobs : AvailableCores();
  run.runs = RunsOfShard(w.tests, shard);
  run.out = output.File();
  run.outName = output.Name();
  run.progress = !o.quiet && ::isatty(STDERR_FILENO) != 0 ? stderr : nullptr;
  run.interrupted = &gInterrupted;
  run.workDirectory = workDirectory;
  // Captures locals by reference, which works because they outlive RunSweep. A line without
  // "result" is still offered to the table but sets no cell of the heatmap.
  run.onLine = [&](const SweepRun& r, const nlohmann::ordered_json& line) {
    top.Add(line);
    if (drawHeatmap && line.contains("result"))
      SetHeatmapCell(heatmap, r.variant, RankValue(line["result"], file.rank));
  };
  SweepRunReport report;
  {
    // The block limits the handlers to the run itself; the earlier ones are back before the output
    // is closed.
    const InterruptSignals interruptSignals;
    s = RunSweep(w.setup, SweepResultObject, run, report);
  }
  // Tests that could not run do not make the sweep incomplete: their lines are kept and the file
  // is put in place, though the status is 1 in the end.
  const bool complete = s && !report.interrupted;
  // Called after a failed run too, since this is what removes the temporary. If both went wrong,
  // the message of the run is the one shown.
  const Status closed = output.Close(complete);
  if (!s || !closed) {
    Say((!s ? s : closed).message());
    return kExitFailed;
  }
  if (report.interrupted) {
    std::fprintf(stderr, "simrun: stopped after %llu of %llu tests%s\n",
                 static_cast<unsigned long long>(report.done),
                 static_cast<unsigned long long>(run.runs.Size()),
                 o.out.empty() ? "" : "; the output file was not written");
    return kExitFailed;
  }
  // Reached only with the lines in place, so an error in the picture or the page leaves the --out
  // file as it is.
  s = WriteSweepOutputs(o, top, run.runs.Size(), drawHeatmap ? &heatmap : nullptr);
  if (!s) {
    Say(s.message());
    return kExitFailed;
  }
  if (report.failed > 0) {
    std::fprintf(stderr, "simrun: %llu of %llu tests could not run (see their \"error\")\n",
                 static_cast<unsigned long long>(report.failed),
                 static_cast<unsigned long long>(report.done));
    return kExitFailed;
  }
  return kExitDone;
}

// Lays the windows over the one time frame before it opens the output, so weeks that hold no
// window end with status 2 and leave the output untouched.
int RunWalkForwardCommand(const SweepOptions& o, const SweepFile& file, SweepWorkspace& w,
                          const std::string& workDirectory) {
  if (file.universes.size() != 1 || file.timeframes.size() != 1) {
    std::fprintf(stderr,
                 "simrun: %s: a walk-forward test takes one universe and at most one "
                 "time frame (the weeks its windows are laid over)\n",
                 VisibleUtf8(o.walkForwardFile).c_str());
    return kExitBadArguments;
  }
  const SweepTimeFramePlan& span = w.setup.timeframes[0];
  // With --test 26 and no --step, windows start 26 weeks apart, so the test weeks of one window
  // are followed directly by those of the next.
  const int step = o.step > 0 ? o.step : o.test;
  const std::vector<WalkWindow> windows =
      LayWalkWindows(span.firstWeek, span.lastWeek, o.train, o.test, step);
  if (windows.empty()) {
    std::fprintf(stderr, "simrun: --train %d --test %d: weeks %d to %d hold no whole window\n",
                 o.train, o.test, span.firstWeek, span.lastWeek);
    return kExitBadArguments;
  }
  LineOutput output;
  Status s = output.Open(o.out);
  if (!s) {
    Say(s.message());
    return kExitFailed;
  }
  WalkForwardOptions run;
  run.jobs = o.jobs > 0 ? o.jobs : AvailableCores();
  run.out = output.File();
  run.outName = output.Name();
  run.progress = !o.quiet && ::isatty(STDERR_FILENO) != 0 ? stderr : nullptr;
  run.interrupted = &gInterrupted;
  run.workDirectory = workDirectory;
  WalkForwardReport report;
  {
    const InterruptSignals interruptSignals;
    s = RunWalkForward(w.setup, SweepResultObject, file.rank, windows, run, report);
  }
  // An interrupted run is dropped even when some windows are done; the message below tells how
  // many.
  const Status closed = output.Close(s && !report.interrupted);
  if (!s || !closed) {
    Say((!s ? s : closed).message());
    return kExitFailed;
  }
  if (report.interrupted) {
    std::fprintf(stderr, "simrun: stopped after %zu of %zu windows\n", report.windows.size(),
                 windows.size());
    return kExitFailed;
  }
  // Without --out the lines have gone to standard output, and the table is left out so as not to
  // mix with them.
  if (!o.out.empty()) std::fputs(WalkForwardTable(report, file.rank).c_str(), stdout);
  return kExitDone;
}

}  // namespace

bool IsSweepCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    for (const char* name : {"--sweep", "--walk-forward"}) {
      // rfind from position 0 tests for a prefix: --sweep=a.json matches, --sweeps does not.
      if (a == name || a.rfind(std::string(name) + "=", 0) == 0) return true;
    }
  }
  return false;
}

// The steps go from cheap to costly, so that bad input is refused before a temporary directory is
// made or a test runs.
int SweepMain(int argc, char** argv) {
  SweepOptions o;
  if (const std::optional<int> exit = Parse(argc, argv, o)) return *exit;
  const std::string& path = o.sweepFile.empty() ? o.walkForwardFile : o.sweepFile;
  Shard shard;
  if (!o.shard.empty()) {
    Status s = ParseShard(o.shard, shard);
    if (!s) {
      Say(s.message());
      return kExitBadArguments;
    }
  }
  SweepFile file;
  Status s = ReadSweepFile(path, file);
  if (!s) {
    Say(s.message());
    return kExitBadArguments;
  }
  SweepWorkspace w;
  s = PrepareSweep(file, !o.shard.empty(), w);
  if (s) {
    // Checks the rank key against a sample result, so a key that does not fit is refused before
    // the first test and not after a long run.
    s = CheckRankKey(SweepSampleResult(w), file.rank);
    if (!s) s = Status::Error(path + ": " + s.message());
  }
  if (s && !o.sweepFile.empty()) {
    // The size passed is that of the slice, not of the whole sweep: with 3000000 tests and --shard
    // 1/4 it is 750000.
    s = CheckSweepSize(w, file, RunsOfShard(w.tests, shard).Size(), o.maxTests);
  }
  if (!s) {
    Say(s.message());
    return kExitBadArguments;
  }
  // Each worker's working file, if a test needs one, goes to a directory of its own in here.
  WorkDirectory work;
  // From here on an error is no longer the fault of the arguments, hence status 1.
  if (work.Path().empty()) s = Status::Error("cannot create a temporary directory");
  if (s) s = ShareWorkingCopies(work.Path(), w);
  if (!s) {
    Say(s.message());
    return kExitFailed;
  }
  // The directory object lives until the command has returned, so the workers have their files for
  // the whole run.
  return o.sweepFile.empty() ? RunWalkForwardCommand(o, file, w, work.Path())
                             : RunSweepCommand(o, file, w, work.Path());
}

}  // namespace vt
