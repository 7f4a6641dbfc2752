// A sweep of a folder as simrun --sweep runs it, its lines kept in memory instead of printed.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "data/record_file.h"
#include "data/results_files.h"
#include "python/facade/vantrel_facade.h"
#include "sweeps/sweep_file.h"
#include "sweeps/sweep_plan.h"
#include "sweeps/sweep_rank.h"
#include "sweeps/sweep_result.h"
#include "sweeps/sweep_run.h"
#include "sweeps/sweep_setup.h"

namespace vt::facade {

namespace {

// A private directory for the working files of the tests, removed at the end.
class WorkDirectory {
 public:
  // An empty TMPDIR counts as unset. mkdtemp replaces the X's in pattern with the name it made; if
  // it fails, path_ stays empty, which Ready checks for.
  WorkDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vantrel-sweep-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~WorkDirectory() {
    // Without a directory there is nothing to remove. rmdir takes only an empty directory, so the
    // working file goes first, and any other file left inside would keep the directory in place.
    if (path_.empty()) return;
    (void)RemoveFileIfPresent(JoinPath(path_, kWorkingFile));
    ::rmdir(path_.c_str());
  }
  // A copy would remove the same directory a second time, perhaps while the other still uses it.
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string Named(const SweepChoices& c, const std::string& message) {
  return c.name.empty() ? message : c.name + ": " + message;
}

// Everything simrun --sweep checks and works out before the first test.
void Prepare(const SweepChoices& c, SweepFile& file, SweepWorkspace& w) {
  // Shards count from 1: 1/1 is the whole sweep, 2/3 the second of three, while 0/3 and 4/3 are
  // refused.
  if (c.shardCount < 1 || c.shardIndex < 1 || c.shardIndex > c.shardCount) {
    throw FacadeError("--shard " + std::to_string(c.shardIndex) + "/" +
                          std::to_string(c.shardCount) + ": expected K/N with 1 <= K <= N",
                      true);
  }
  Status s = ParseSweepFile(c.text, file);
  if (!s) throw FacadeError(Named(c, s.message()), true);
  file.path = c.name;
  s = PrepareSweep(file, c.shardCount > 1, w, c.folder);
  if (s) {
    // The rank key is checked against a sample result, which needs the prepared workspace, so this
    // comes after PrepareSweep. The sweep's name is added here because the throw below passes
    // messages on as they are.
    s = CheckRankKey(SweepSampleResult(w), file.rank);
    if (!s) s = Status::Error(Named(c, s.message()));
  }
  if (!s) throw FacadeError(s.message(), true);
}

// A sweep checked and made ready: its workspace and the working tables its tests share.
struct ReadySweep {
  SweepChoices choices;
  SweepFile file;
  SweepWorkspace w;
  WorkDirectory work;
};

// Checks what can be refused before copying anything. If a later step throws, r is destroyed and
// its work directory is removed with it.
std::unique_ptr<ReadySweep> Ready(const SweepChoices& choices) {
  auto r = std::make_unique<ReadySweep>();
  r->choices = choices;
  Prepare(choices, r->file, r->w);
  if (r->work.Path().empty()) throw FacadeError("cannot create a temporary directory", false);
  const Status s = ShareWorkingCopies(r->work.Path(), r->w);
  if (!s) throw FacadeError(s.message(), false);
  return r;
}

using LineReceiver = std::function<void(std::string line)>;

SweepRunReport Run(const ReadySweep& r, const std::atomic<bool>* stop,
                   const LineReceiver& receive) {
  SweepRunOptions run;
  // A job count of 0 or less means one job for each available core.
  run.jobs = r.choices.jobs > 0 ? r.choices.jobs : AvailableCores();
  run.runs = RunsOfShard(r.w.tests, Shard{r.choices.shardIndex, r.choices.shardCount});
  run.workDirectory = r.work.Path();
  run.interrupted = stop;
  // receive is held by reference, which is enough because run does not outlive this call.
  run.onLine = [&receive](const SweepRun&, const nlohmann::ordered_json& line) {
    receive(JsonLine(line));
  };
  SweepRunReport report;
  // The qualifier picks the sweep engine in vt, not the facade's own RunSweep further down.
  const Status s = vt::RunSweep(r.w.setup, SweepResultObject, run, report);
  if (!s) throw FacadeError(s.message(), false);
  return report;
}

}  // namespace

// Only prepares the sweep: no test runs and no work directory is made. The result is the number of
// tests in all shards together.
uint64_t CountSweepTests(const SweepChoices& choices) {
  SweepFile file;
  SweepWorkspace w;
  Prepare(choices, file, w);
  return w.tests;
}

SweepOutput RunSweep(const SweepChoices& choices, const std::atomic<bool>* stop) {
  const std::unique_ptr<ReadySweep> ready = Ready(choices);
  SweepOutput out;
  const SweepRunReport report =
      Run(*ready, stop, [&out](std::string line) { out.lines.push_back(std::move(line)); });
  out.failed = report.failed;
  out.interrupted = report.interrupted;
  return out;
}

// What the sweep's thread and the taker share.
struct SweepStream::State {
  // Set before the thread starts and not replaced afterwards, so it is read without the mutex. The
  // mutex guards lines, ended, failed and error; stop is atomic and needs none.
  std::unique_ptr<ReadySweep> ready;
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> lines;  // finished, not yet taken
  bool ended = false;
  uint64_t failed = 0;
  std::exception_ptr error;
  std::thread thread;
};

SweepStream::SweepStream(const SweepChoices& choices) : state_(std::make_shared<State>()) {
  // Runs on the caller's thread, so a refusal is thrown from the constructor before any thread
  // exists.
  state_->ready = Ready(choices);
  // The thread uses a plain pointer to the state; the destructor joins the thread before the state
  // is let go.
  State* s = state_.get();
  s->thread = std::thread([s] {
    SweepRunReport report;
    std::exception_ptr error;
    try {
      report = Run(*s->ready, &s->stop, [s](std::string line) {
        const std::lock_guard<std::mutex> hold(s->mutex);
        s->lines.push_back(std::move(line));
        s->changed.notify_all();
      });
    } catch (...) {
      // An exception leaving a thread's function would end the process, so it is kept for Take to
      // throw on the taker's thread.
      error = std::current_exception();
    }
    // The outcome is stored under one lock together with ended, so a taker that sees the end also
    // sees the error and the count.
    const std::lock_guard<std::mutex> hold(s->mutex);
    s->failed = report.failed;
    s->error = error;
    s->ended = true;
    s->changed.notify_all();
  });
}

SweepStream::~SweepStream() {
  // The flag goes first, or the join would wait for the sweep to run to its natural end.
  Stop();
  if (state_->thread.joinable()) state_->thread.join();
}

// Only asks the sweep to stop and does not wait for it; lines already finished can still be taken.
void SweepStream::Stop() {
  state_->stop.store(true);
}

SweepStream::Taken SweepStream::Take(int milliseconds, std::string& line) {
  State& s = *state_;
  std::unique_lock<std::mutex> hold(s.mutex);
  // The condition is tested before waiting and at every wake-up, so a line already queued is
  // returned at once and a stray wake-up is not taken for news.
  s.changed.wait_for(hold, std::chrono::milliseconds(milliseconds),
                     [&s] { return !s.lines.empty() || s.ended; });
  // Lines come before the end: a sweep that fails after three lines first hands out those not yet
  // taken, and only then its error.
  if (!s.lines.empty()) {
    line = std::move(s.lines.front());
    s.lines.pop_front();
    return Taken::kLine;
  }
  if (!s.ended) return Taken::kWaiting;
  // The error stays stored, so each later call throws it again.
  if (s.error) std::rethrow_exception(s.error);
  return Taken::kEnd;
}

// Stays 0 while the sweep runs, since the count is stored only when it has ended.
uint64_t SweepStream::Failed() const {
  const std::lock_guard<std::mutex> hold(state_->mutex);
  return state_->failed;
}

}  // namespace vt::facade
