// A batch run stopped from outside: SIGINT, SIGTERM and SIGHUP stop the test and write its
// results as a set with the exit status 3; a kill -9 at any moment leaves the previous results
// or the new ones, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/record_file.h"
#include "data/results_files.h"
#include "simrun/tests/simrun_process.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

// The four results files of a directory, read as they lie (no recovery), and the marker.
std::string ResultsAsTheyLie(const std::string& directory) {
  std::string all;
  for (const char* name : ResultsSetRule().members) {
    all += std::string(name) + "=" + Slurp(JoinPath(directory, name)) + "|";
  }
  return all;
}

class BatchSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    // Large enough that a test runs for a good part of a second in the Debug build.
    ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), MakeSyntheticMarket(250, 780, 7)).ok());
    const StoredSystem system = MakeBenchmarkSystem();
    ASSERT_TRUE(
        WriteAllRecords(dir.File("sys1db.vtd"), std::vector<TradingSystem>{system.system}).ok());
    ASSERT_TRUE(WriteAllRecords(dir.File("sys2db.vtd"), system.rules).ok());
  }

  // Starts simrun in the directory with its output to files; returns its process id.
  pid_t Start(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir.Path().c_str()) != 0) ::_exit(127);
      std::FILE* out = std::freopen("out.txt", "w", stdout);
      std::FILE* err = std::freopen("err.txt", "w", stderr);
      if (out == nullptr || err == nullptr) ::_exit(127);
      std::vector<char*> argv{const_cast<char*>(SIMRUN_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(SIMRUN_PATH, argv.data());
      ::_exit(127);
    }
    return pid;
  }

  // True once the process catches `signal` (the test has begun and its stop key is set).
  static bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("SigCgt:", 0) == 0) {
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (signal - 1)) & 1u;
      }
    }
    return false;
  }

  static int Wait(pid_t pid) {
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }

  TemporaryDirectory dir;
};

TEST_F(BatchSignals, StopSignalsEndTheTestWithItsResultsWrittenAndStatusThree) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    ASSERT_TRUE(RemoveTestResults(dir.Path()).ok());
    const pid_t pid = Start({"--system", "1", "--json", "--quiet"});
    bool caught = false;
    for (int i = 0; i < 20000 && !caught; ++i) {
      caught = Catches(pid, signal);
      if (!caught) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_TRUE(caught) << "simrun never set its stop key";
    ::kill(pid, signal);
    const int status = Wait(pid);
    const std::string out = Slurp(dir.File("out.txt"));
    ASSERT_EQ(status, 3) << out << Slurp(dir.File("err.txt"));
    EXPECT_NE(out.find("\"stopped\":true"), std::string::npos) << out;
    TestResults results;
    ASSERT_TRUE(ReadTestResults(dir.Path(), results).ok());
    ASSERT_EQ(results.summary.size(), 1u);
    // The weekly series ends at the last completed week the summary names.
    ASSERT_FALSE(results.weeks.empty());
    EXPECT_EQ(results.weeks.back().week, results.summary[0].lastWeek);
    EXPECT_LT(results.summary[0].lastWeek, 780);
  }
}

TEST_F(BatchSignals, AKillAtAnyMomentLeavesTheOldResultsOrTheNewOnesWhole) {
  const std::vector<std::string> oldTest = {"--system", "1", "--random", "20", "--quiet"};
  const std::vector<std::string> newTest = {"--system", "1", "--quiet"};
  // The new results as a whole run writes them, and how long it takes.
  ASSERT_EQ(Wait(Start(oldTest)), 0);
  const std::string oldResults = ResultsAsTheyLie(dir.Path());
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Wait(Start(newTest)), 0);
  const auto duration = std::chrono::steady_clock::now() - started;
  const std::string newResults = ResultsAsTheyLie(dir.Path());
  ASSERT_NE(oldResults, newResults);

  constexpr int kKills = 8;
  for (int k = 0; k <= kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    ASSERT_EQ(Wait(Start(oldTest)), 0);
    const pid_t pid = Start(newTest);
    // Spread over the run, the last ones near its end where the files are written.
    std::this_thread::sleep_for(duration * k / kKills);
    ::kill(pid, SIGKILL);
    Wait(pid);
    ASSERT_TRUE(RecoverTestResults(dir.Path()).ok());
    const std::string found = ResultsAsTheyLie(dir.Path());
    EXPECT_TRUE(found == oldResults || found == newResults);
  }
}

}  // namespace
}  // namespace vt
