#include "sweeps/sweep_run.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "data/record_file.h"
#include "tester/backtest_rules.h"
#include "tester/observer.h"
#include "text/activity.h"

namespace vt {

namespace {

using Clock = std::chrono::steady_clock;

// How far (in tests) a worker may run ahead of the oldest test still running, per worker.
constexpr uint64_t kLeadPerWorker = 32;
constexpr int kBarWidth = 30;

// Stops a running test when the sweep is interrupted.
class InterruptObserver final : public TestObserver {
 public:
  explicit InterruptObserver(const std::atomic<bool>* flag) : flag_(flag) {}
  bool StopRequested() override {
    return flag_ != nullptr && flag_->load(std::memory_order_relaxed);
  }
  // An interrupted test is abandoned: a look once a week is soon enough.
  bool FollowsEachStock() const override { return false; }

 private:
  const std::atomic<bool>* flag_;
};

// Hands out the tests in order and writes the finished lines in order.
class SweepQueue {
 public:
  SweepQueue(const SweepRunOptions& o, uint64_t lead)
      : o_(o), lead_(lead), next_(o.runs.first), written_(o.runs.first), start_(Clock::now()) {}

  // The next test to run, or 0 when there is none left (or the sweep was interrupted).
  uint64_t Take() {
    std::unique_lock lock(mutex_);
    // A worker waits while the oldest unfinished test is far behind, so the lines waiting to be
    // written stay few however long one test takes.
    // The interruption flag is set from outside without the lock: it is looked at again every
    // few milliseconds rather than waited for.
    while (!Stopping() && next_ - written_ >= lead_) {
      advanced_.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (Stopping() || next_ > o_.runs.last) return 0;
    return next_++;
  }

  // A finished test's line (empty when the test was abandoned by an interruption).
  void Put(const SweepRun& run, nlohmann::ordered_json line, bool failed) {
    std::unique_lock lock(mutex_);
    pending_.emplace(run.run, Pending{run, std::move(line), failed});
    bool moved = false;
    while (!pending_.empty() && pending_.begin()->first == written_ && writeError_.ok()) {
      Pending& p = pending_.begin()->second;
      if (p.line.is_null()) break;  // abandoned: nothing after it is written either
      Write(p);
      pending_.erase(pending_.begin());
      ++written_;
      moved = true;
    }
    if (moved) {
      DrawProgress(false);
      advanced_.notify_all();
    }
  }

  void Finish(SweepRunReport& report) {
    std::unique_lock lock(mutex_);
    report.seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    report.done = report_.done;
    report.failed = report_.failed;
    report.interrupted = Interrupted() && written_ <= o_.runs.last;
    DrawProgress(true);
  }
  Status WriteError() {
    std::unique_lock lock(mutex_);
    return writeError_;
  }
  // Stops the sweep with this error: no test is handed out and no line written after it.
  void Fail(const Status& error) {
    std::unique_lock lock(mutex_);
    if (writeError_.ok()) writeError_ = error;
    advanced_.notify_all();
  }

 private:
  struct Pending {
    SweepRun run;
    nlohmann::ordered_json line;
    bool failed = false;
  };

  bool Interrupted() const {
    return o_.interrupted != nullptr && o_.interrupted->load(std::memory_order_relaxed);
  }
  bool Stopping() const { return Interrupted() || !writeError_.ok(); }

  void Write(const Pending& p) {
    if (o_.out != nullptr) {
      const std::string text = JsonLine(p.line) + "\n";
      if (std::fwrite(text.data(), 1, text.size(), o_.out) != text.size()) {
        writeError_ =
            Status::Error(o_.outName + ": cannot write the results: " + std::strerror(errno));
        return;
      }
    }
    ++report_.done;
    if (p.failed) ++report_.failed;
    if (o_.onLine) o_.onLine(p.run, p.line);
  }

  // count/total, a bar and the time left, redrawn at most ten times a second.
  void DrawProgress(bool last) {
    if (o_.progress == nullptr) return;
    const Clock::time_point now = Clock::now();
    if (!last && now - drawn_ < std::chrono::milliseconds(100)) return;
    drawn_ = now;
    const uint64_t total = o_.runs.Size();
    const uint64_t done = report_.done;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    char bar[kBarWidth + 1];
    const int filled = total > 0 ? static_cast<int>(done * kBarWidth / total) : kBarWidth;
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    const double left =
        done > 0 ? elapsed / static_cast<double>(done) * static_cast<double>(total - done) : 0;
    const long seconds = static_cast<long>(left + 0.5);
    std::fprintf(o_.progress, "\r%s [%s] %llu/%llu tests  %ld:%02ld left ",
                 o_.progressLabel.c_str(), bar, static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total), seconds / 60, seconds % 60);
    if (last) std::fputc('\n', o_.progress);
    std::fflush(o_.progress);
  }

  const SweepRunOptions& o_;
  const uint64_t lead_;
  std::mutex mutex_;
  std::condition_variable advanced_;
  uint64_t next_;     // the next test to hand out
  uint64_t written_;  // the next line to write
  std::map<uint64_t, Pending> pending_;
  SweepRunReport report_;
  Status writeError_;
  Clock::time_point start_;
  Clock::time_point drawn_{};
};

// One worker: its own system copy, results in memory and observer; the database is shared.
class SweepWorker {
 public:
  SweepWorker(const SweepSetup& setup, const ResultObjectFunction& resultObject,
              const SweepCombinations& combinations, const SweepRunOptions& options,
              std::string directory)
      : setup_(setup),
        resultObject_(resultObject),
        combinations_(combinations),
        observer_(options.interrupted),
        directory_(std::move(directory)) {}

  // Memory that runs out in a test stops the whole sweep with that message (a line missing in
  // the middle would leave every later line unwritten anyway).
  void Run(SweepQueue& queue) {
    Activity doing("the sweep's tests");
    try {
      while (const uint64_t number = queue.Take()) {
        const SweepRun run = combinations_.At(number);
        bool failed = false;
        nlohmann::ordered_json line = Test(run, failed);
        queue.Put(run, std::move(line), failed);
      }
    } catch (const std::bad_alloc& e) {
      queue.Fail(Status::Error(EndingMessage(e)));
    }
  }

 private:
  nlohmann::ordered_json Test(const SweepRun& run, bool& failed) {
    const SweepSystemPlan& system = setup_.systems[run.system];
    const SweepUniversePlan& universe = setup_.universes[run.universe];
    const SweepTimeFramePlan& frame = setup_.timeframes[run.timeframe];
    SystemRules rules = MakeSystemRules(system.variants.Make(run.variant), system.number);
    TestPlan plan;
    plan.system = &rules;
    plan.universeMode = universe.universeMode;
    plan.testStocks = universe.testStocks;
    plan.firstWeek = frame.firstWeek;
    plan.lastWeek = frame.lastWeek;
    plan.account = setup_.account;
    // The settings of a variant whose values do not go together fail that test alone.
    Status s = system.variants.Settings(setup_.settings, run.variant, plan.settings);
    plan.sharedCopy = universe.shared;
    plan.sharedColumns = universe.columns;
    plan.directory = directory_;
    sink_.transactions.clear();
    sink_.weeks.clear();
    sink_.written = false;
    TestOutcome outcome;
    if (s) s = RunBackTest(*setup_.db, plan, observer_, sink_, outcome);

    nlohmann::ordered_json line;
    if (observer_.StopRequested()) return line;  // abandoned
    line["run"] = run.run;
    line["system"] = system.number;
    line["variant"] = system.variants.Describe(run.variant);
    line["universe"] = universe.given;
    line["timeframe"] = frame.given;
    if (!s || outcome.retrievalInterrupted) {
      failed = true;
      line["error"] = s ? "the test did not run" : s.message();
      return line;
    }
    FinishedTest finished;
    finished.system = &rules;
    finished.universe = &universe;
    finished.outcome = &outcome;
    finished.results = &sink_;
    finished.positions = universe.universeMode == 0 ? setup_.db->stockCount
                                                    : static_cast<int>(universe.testStocks.size());
    line["result"] = resultObject_(*setup_.db, finished);
    return line;
  }

  const SweepSetup& setup_;
  const ResultObjectFunction& resultObject_;
  const SweepCombinations& combinations_;
  InterruptObserver observer_;
  std::string directory_;
  MemorySink sink_;
};

}  // namespace

std::string JsonLine(const nlohmann::ordered_json& line) {
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

Status RunSweep(const SweepSetup& setup, const ResultObjectFunction& resultObject,
                const SweepRunOptions& options, SweepRunReport& report) {
  report = SweepRunReport{};
  std::vector<uint64_t> variantCounts;
  for (const SweepSystemPlan& s : setup.systems) variantCounts.push_back(s.variants.Count());
  const SweepCombinations combinations(variantCounts, setup.universes.size(),
                                       setup.timeframes.size());
  const int jobs = static_cast<int>(
      std::max<uint64_t>(1, std::min<uint64_t>(options.jobs, options.runs.Size())));

  // Each worker's own directory for a working file, so that no two tests share one.
  std::vector<std::string> directories(static_cast<std::size_t>(jobs));
  if (!options.workDirectory.empty()) {
    for (int w = 0; w < jobs; ++w) {
      directories[w] = JoinPath(options.workDirectory, "worker" + std::to_string(w + 1));
      if (::mkdir(directories[w].c_str(), 0700) != 0 && errno != EEXIST) {
        return Status::Error(directories[w] + ": cannot be created");
      }
    }
  }

  SweepQueue queue(options, kLeadPerWorker * static_cast<uint64_t>(jobs));
  std::vector<std::thread> threads;
  std::vector<std::unique_ptr<SweepWorker>> workers;
  for (int w = 0; w < jobs; ++w) {
    workers.push_back(
        std::make_unique<SweepWorker>(setup, resultObject, combinations, options, directories[w]));
  }
  for (int w = 1; w < jobs; ++w) {
    try {
      threads.emplace_back([&, w] { workers[w]->Run(queue); });
    } catch (const std::system_error& e) {
      Activity doing("starting the sweep's threads");
      queue.Fail(Status::Error(EndingMessage(e) + "; " + std::to_string(w) + " of " +
                               std::to_string(jobs) + " could be started (try --jobs " +
                               std::to_string(w) + ")"));
      break;
    }
  }
  workers[0]->Run(queue);  // the calling thread is the first worker
  for (std::thread& t : threads) t.join();
  queue.Finish(report);

  for (const std::string& d : directories) {
    if (d.empty()) continue;
    (void)RemoveFileIfPresent(JoinPath(d, kWorkingFile));
    ::rmdir(d.c_str());
  }
  return queue.WriteError();
}

}  // namespace vt
