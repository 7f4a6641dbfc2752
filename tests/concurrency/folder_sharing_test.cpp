// Two programs in one folder: a writer and readers of each set run side by side for a few
// seconds. Every read is one whole generation (its output equals that of one of the sets written)
// or a clear busy refusal, every write succeeds or is refused as busy, and the files are whole
// afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/file_set.h"
#include "data/market_database.h"
#include "data/record_file.h"
#include "data/results_files.h"
#include "systems/system_files.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

// Each side looks at the clock only between rounds, so a round begun just before the end still
// runs to its finish and a test takes somewhat longer than this.
constexpr auto kRunFor = std::chrono::milliseconds(2500);
// Matched as a piece of the message, both in a program's standard error and in a Status. If the
// wording of the refusal changes, busy rounds are counted as faults here.
constexpr const char* kBusy = "try again when it ends";
// Between two saves or imports of the writers in this process: a user's pace, not a loop that
// would keep the lock every moment.
constexpr auto kWriterPause = std::chrono::milliseconds(20);

// A status of -1 stands for a command that gave no exit code of its own.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `program args` in directory; its output goes to files named after tag in scratch.
ProgramRun RunIn(const std::string& directory, const std::string& scratch, const std::string& tag,
                 const std::string& program, const std::string& args) {
  // The tag must differ between runs that overlap in time, since each run truncates the two files
  // of its tag. The redirections are opened after the cd, so a relative scratch path would be
  // looked up inside the directory. The paths stand in single quotes and may not contain one.
  const std::string out = scratch + "/" + tag + ".out", err = scratch + "/" + tag + ".err";
  const std::string command = "cd '" + directory + "' && '" + program + "' " + args + " > '" + out +
                              "' 2> '" + err + "' < /dev/null";
  // std::system gives a wait status, not an exit code, so it is taken apart below. The shell has
  // ended by then, and both output files are complete when they are read.
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

ProgramRun Simrun(const std::string& dir, const std::string& scratch, const std::string& tag,
                  int system) {
  return RunIn(dir, scratch, tag, SIMRUN_PATH, "--system " + std::to_string(system) + " --json");
}

ProgramRun Report(const std::string& dir, const std::string& scratch, const std::string& tag) {
  return RunIn(dir, scratch, tag, REPORTGN_PATH, "--json");
}

// Both signs are needed: a run that exits with 0 is never busy whatever it prints, and a failure
// without the phrase is a fault.
bool Busy(const ProgramRun& r) {
  return r.status != 0 && r.err.find(kBusy) != std::string::npos;
}

// A second system that trades differently from the benchmark.
StoredSystem OtherSystem() {
  // Starts from a copy of the benchmark and changes rules by index, so the benchmark must have at
  // least five rules.
  StoredSystem s = MakeBenchmarkSystem();
  s.system.title.Assign("TIGHTER STOPS");
  s.rules[3].value = -3;  // stop loss 3%
  s.rules[4].value = 6;   // target 6%
  return s;
}

// What each side saw, gathered from its thread.
struct Tally {
  // The counters are atomic because two writers may share one tally. The list of faults is guarded
  // by the mutex while threads run; the tests read it without the lock only after SideBySide has
  // joined them.
  std::atomic<int> whole{0}, busy{0};
  std::vector<std::string> faults;
  std::mutex mutex;
  void Fault(const std::string& what, const ProgramRun& r) {
    const std::lock_guard<std::mutex> guard(mutex);
    faults.push_back(what + " (exit " + std::to_string(r.status) + "): " + r.err + r.out);
  }
};

// Runs each side in its own thread until the time is up.
void SideBySide(const std::vector<std::function<void()>>& sides) {
  // One deadline is computed before the first thread starts, so the sides stop together however
  // long the starting takes.
  const auto end = std::chrono::steady_clock::now() + kRunFor;
  std::vector<std::thread> threads;
  for (const auto& side : sides) {
    // The thread keeps a reference to its element of sides, which stays valid because the threads
    // are joined before this function returns.
    threads.emplace_back([&side, end] {
      while (std::chrono::steady_clock::now() < end) side();
    });
  }
  for (std::thread& t : threads) t.join();
}

// Call it only when no program is at work in the folder, as a file of a write in progress would
// fail it. Subfolders are not entered.
void ExpectNothingLeftOver(const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.ends_with(".new") || name.ends_with(".part") || name.ends_with(".set") ||
                 name.ends_with(".tmp"))
        << name;
  }
}

// Gives each test a folder with a database and two systems, and a scratch directory beside it so
// that captured output never lands among the shared files.
class FolderSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = dir_.File("scratch");
    folder_ = dir_.File("folder");
    std::filesystem::create_directories(scratch_);
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(WriteFixtureDatabase(folder_, MakeSyntheticMarket(30, 160, 7)).ok());
    const StoredSystem first = MakeBenchmarkSystem(), second = OtherSystem();
    ASSERT_TRUE(WriteAllRecords(JoinPath(folder_, kCatalogueFile),
                                std::vector<TradingSystem>{first.system, second.system})
                    .ok());
    // The rules are joined in the order of the catalogue records, the first system's and then the
    // second's. The tests address these systems as 1 and 2.
    std::vector<Rule> rules = first.rules;
    rules.insert(rules.end(), second.rules.begin(), second.rules.end());
    ASSERT_TRUE(WriteAllRecords(JoinPath(folder_, kRuleFile), rules).ok());
  }

  TemporaryDirectory dir_;
  std::string scratch_, folder_;
};

TEST_F(FolderSharing, TwoTestsWrittenWhileTheReportReadsThem) {
  std::set<std::string> reports;  // the report of each test alone
  for (int system : {1, 2}) {
    ASSERT_EQ(Simrun(folder_, scratch_, "alone", system).status, 0);
    const ProgramRun report = Report(folder_, scratch_, "alone");
    ASSERT_EQ(report.status, 0) << report.err;
    reports.insert(report.out);
  }
  // If both reports were equal, the reader's comparison below could not tell one generation from
  // the other.
  ASSERT_EQ(reports.size(), 2u);

  Tally writers, readers;
  // The number is captured by value because the parameter is gone once the outer lambda returns.
  // It also goes into the tag, which keeps the output files of the two writers apart.
  const auto writer = [&](int system) {
    return [&, system] {
      const ProgramRun r = Simrun(folder_, scratch_, "writer" + std::to_string(system), system);
      if (r.status == 0) {
        ++writers.whole;
      } else if (Busy(r)) {
        ++writers.busy;
      } else {
        writers.Fault("simrun --system " + std::to_string(system), r);
      }
    };
  };
  SideBySide({writer(1), writer(2), [&] {
                const ProgramRun r = Report(folder_, scratch_, "reader");
                // Success alone is not enough: a report that exits with 0 but matches neither
                // reference mixes two generations and is recorded as a fault.
                if (r.status == 0 && reports.count(r.out) == 1) {
                  ++readers.whole;
                } else if (Busy(r)) {
                  ++readers.busy;
                } else {
                  readers.Fault("reportgn --json", r);
                }
              }});
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(writers.faults.empty()) << writers.faults.front();
  EXPECT_TRUE(readers.faults.empty()) << readers.faults.front();
  // Without these two checks a run in which everything was refused as busy would pass.
  EXPECT_GT(writers.whole, 0);
  EXPECT_GT(readers.whole, 0);
  const ProgramRun last = Report(folder_, scratch_, "last");
  EXPECT_EQ(reports.count(last.out), 1u) << last.err;
  ExpectNothingLeftOver(folder_);
}

TEST_F(FolderSharing, SystemsSavedWhileTestsReadThem) {
  // The saves touch only what follows the first two systems, so this one output of system 1 is the
  // reference for the reader throughout.
  const ProgramRun alone = Simrun(folder_, scratch_, "alone", 1);
  ASSERT_EQ(alone.status, 0) << alone.err;

  // The saves of the rule builder: a new system added at the end, changed, then deleted.
  Tally saves, readers;
  std::vector<std::string> saveFaults;
  const auto save = [&] {
    RewritePlan add;
    add.replacement = OtherSystem();
    // Copied from add, so that only the number and one rule differ: the stop goes from -3 to -5 in
    // system 3, the place after the two of the fixture.
    RewritePlan change = add;
    change.systemNumber = 3;
    change.replacement.rules[3].value = -5;
    RewritePlan drop;
    drop.kind = RewritePlan::Kind::kDeleteSystem;
    drop.systemNumber = 3;
    for (const RewritePlan* plan : {&add, &change, &drop}) {
      std::this_thread::sleep_for(kWriterPause);
      const Status s = SystemFileRewrite(folder_, *plan);
      if (s) {
        ++saves.whole;
      } else if (s.message().find(kBusy) != std::string::npos) {
        ++saves.busy;
      } else {
        // A Status is dressed as a failed run so that Fault can record it like a program's.
        saves.Fault("save", ProgramRun{1, s.message(), ""});
        // Leaves this round only; SideBySide calls save again, from the add, while time remains.
        return;
      }
    }
  };
  SideBySide({save, [&] {
                const ProgramRun r = Simrun(folder_, scratch_, "reader", 1);
                if (r.status == 0 && r.out == alone.out) {
                  ++readers.whole;
                } else if (Busy(r)) {
                  ++readers.busy;
                } else {
                  readers.Fault("simrun --system 1", r);
                }
              }});
  EXPECT_TRUE(saves.faults.empty()) << saves.faults.front();
  EXPECT_TRUE(readers.faults.empty()) << readers.faults.front();
  EXPECT_GT(saves.whole, 0);
  EXPECT_GT(readers.whole, 0);
  Catalogue catalogue;
  const Status scanned = ScanCatalogue(folder_, catalogue);
  EXPECT_TRUE(scanned.ok()) << scanned.message();
  ExpectNothingLeftOver(folder_);
}

TEST_F(FolderSharing, DatabaseReplacedWhileTestsReadIt) {
  // Two generations of the six files, as an import writes them.
  FileSetContents generations[2];
  std::set<std::string> outputs;
  for (int g = 0; g < 2; ++g) {
    const std::string source = dir_.File("generation" + std::to_string(g));
    std::filesystem::create_directories(source);
    ASSERT_TRUE(WriteFixtureDatabase(source, MakeSyntheticMarket(30, 160, 7 + g)).ok());
    for (const char* name : DatabaseSetRule().members) {
      const std::string path = JoinPath(source, name);
      if (!FileExists(path)) {  // the span file of a database of full spans
        generations[g].emplace_back(std::nullopt);
        continue;
      }
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(ReadFileBytes(path, bytes).ok());
      generations[g].emplace_back(std::move(bytes));
    }
    // Each generation is installed and run with nothing else at work, which gives the reference
    // output for it and shows that the replacement itself succeeds.
    ASSERT_TRUE(ReplaceFileSet(folder_, DatabaseSetRule(), generations[g]).ok());
    const ProgramRun alone = Simrun(folder_, scratch_, "alone", 1);
    ASSERT_EQ(alone.status, 0) << alone.err;
    outputs.insert(alone.out);
  }
  ASSERT_EQ(outputs.size(), 2u);

  Tally imports, readers;
  // The loop above left generation 1 in the folder, so the first import, of generation 0, is a
  // real change. Only the importing thread uses this variable.
  int next = 0;
  SideBySide({[&] {
                std::this_thread::sleep_for(kWriterPause);
                const Status s = ReplaceFileSet(folder_, DatabaseSetRule(), generations[next]);
                // Flips after a refusal too, so the following import may write the generation that
                // is already there.
                next = 1 - next;
                if (s) {
                  ++imports.whole;
                } else if (s.message().find(kBusy) != std::string::npos) {
                  ++imports.busy;
                } else {
                  imports.Fault("import", ProgramRun{1, s.message(), ""});
                }
              },
              [&] {
                const ProgramRun r = Simrun(folder_, scratch_, "reader", 1);
                if (r.status == 0 && outputs.count(r.out) == 1) {
                  ++readers.whole;
                } else if (Busy(r)) {
                  ++readers.busy;
                } else {
                  readers.Fault("simrun --system 1", r);
                }
              }});
  EXPECT_TRUE(imports.faults.empty()) << imports.faults.front();
  EXPECT_TRUE(readers.faults.empty()) << readers.faults.front();
  EXPECT_GT(imports.whole, 0);
  EXPECT_GT(readers.whole, 0);
  // Opened directly through the library once both sides have ended, to check the files themselves
  // and not just a program's output.
  MarketDatabase db;
  const Status opened = OpenMarketDatabase(folder_, db);
  EXPECT_TRUE(opened.ok()) << opened.message();
  ExpectNothingLeftOver(folder_);
}

}  // namespace
}  // namespace vt
