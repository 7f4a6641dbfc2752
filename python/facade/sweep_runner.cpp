// A sweep of a folder as simrun --sweep runs it, its lines kept in memory instead of printed.
#include <stdlib.h>
#include <unistd.h>

#include "data/record_file.h"
#include "data/results_files.h"
#include "python/facade/vantrel_facade.h"
#include "simrun/sweep_file.h"
#include "simrun/sweep_plan.h"
#include "simrun/sweep_rank.h"
#include "simrun/sweep_result.h"
#include "simrun/sweep_run.h"
#include "simrun/sweep_setup.h"

namespace vt::facade {

namespace {

// A private directory for the working files of the tests, removed at the end.
class WorkDirectory {
 public:
  WorkDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vantrel-sweep-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~WorkDirectory() {
    if (path_.empty()) return;
    (void)RemoveFileIfPresent(JoinPath(path_, kWorkingFile));
    ::rmdir(path_.c_str());
  }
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
    s = CheckRankKey(SweepSampleResult(w), file.rank);
    if (!s) s = Status::Error(Named(c, s.message()));
  }
  if (!s) throw FacadeError(s.message(), true);
}

}  // namespace

uint64_t CountSweepTests(const SweepChoices& choices) {
  SweepFile file;
  SweepWorkspace w;
  Prepare(choices, file, w);
  return w.tests;
}

SweepOutput RunSweep(const SweepChoices& choices, const std::atomic<bool>* stop) {
  SweepFile file;
  SweepWorkspace w;
  Prepare(choices, file, w);
  WorkDirectory work;
  if (work.Path().empty()) throw FacadeError("cannot create a temporary directory", false);
  Status s = ShareWorkingCopies(work.Path(), w);
  if (!s) throw FacadeError(s.message(), false);
  SweepOutput out;
  SweepRunOptions run;
  run.jobs = choices.jobs > 0 ? choices.jobs : AvailableCores();
  run.runs = RunsOfShard(w.tests, Shard{choices.shardIndex, choices.shardCount});
  run.workDirectory = work.Path();
  run.interrupted = stop;
  run.onLine = [&out](const SweepRun&, const nlohmann::ordered_json& line) {
    out.lines.push_back(JsonLine(line));
  };
  SweepRunReport report;
  s = vt::RunSweep(w.setup, SweepResultObject, run, report);
  if (!s) throw FacadeError(s.message(), false);
  out.failed = report.failed;
  out.interrupted = report.interrupted;
  return out;
}

}  // namespace vt::facade
