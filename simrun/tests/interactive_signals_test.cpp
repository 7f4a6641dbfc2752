// The interactive test stopped from outside in a real terminal (tmux): Ctrl-C, SIGTERM, SIGHUP
// and a closed window leave the completed weeks as a whole results set, no temporaries, and the
// terminal as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/record_file.h"
#include "data/results_files.h"
#include "simrun/tests/simrun_process.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

constexpr int kWeeks = 780;

class InteractiveSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    // Large enough that the live display runs for seconds in the Debug build.
    ASSERT_TRUE(WriteFixtureDatabase(dir_.Path(), MakeSyntheticMarket(250, kWeeks, 7)).ok());
    const StoredSystem system = MakeBenchmarkSystem();
    ASSERT_TRUE(
        WriteAllRecords(dir_.File("sys1db.vtd"), std::vector<TradingSystem>{system.system}).ok());
    ASSERT_TRUE(WriteAllRecords(dir_.File("sys2db.vtd"), system.rules).ok());
  }

  // 0 done, 77 no tmux.
  int StopMidTest(const std::string& how) {
    const std::string command = "bash '" VT_SIGNALS_SCRIPT "' '" SIMRUN_PATH "' '" + dir_.Path() +
                                "' '" VT_TMUX_HARNESS "' " + how + " > '" + dir_.File("e2e.txt") +
                                "' 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  std::vector<std::string> Leftovers() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".new") || name.ends_with(".part") || name.ends_with(".set")) {
        found.push_back(name);
      }
    }
    return found;
  }

  TemporaryDirectory dir_;
};

TEST_F(InteractiveSignals, AStoppedTestLeavesItsCompletedWeeksAsAWholeSet) {
  struct Case {
    const char* how;
    const char* status;  // "" for a closed window: no shell is left to say it
  };
  const Case cases[] = {
      {"C-c", "SIMRUN-ENDED 130"},  // Ctrl-C typed: SIGINT
      {"TERM", "SIMRUN-ENDED 143"},
      {"HUP", "SIMRUN-ENDED 129"},
      {"close", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(RemoveTestResults(dir_.Path()).ok());
    const int ran = StopMidTest(c.how);
    if (ran == 77) GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(ran, 0) << Slurp(dir_.File("e2e.txt"));
    if (*c.status != '\0') {
      EXPECT_EQ(Slurp(dir_.File("status")), std::string(c.status) + "\n");
      EXPECT_EQ(Slurp(dir_.File("alternate")), "0\n") << "the terminal was left to the program";
    }
    TestResults results;
    const Status read = ReadTestResults(dir_.Path(), results);  // the manifest checks each file
    ASSERT_TRUE(read.ok()) << read.message();
    ASSERT_EQ(results.summary.size(), 1u)
        << "no results were written" << Slurp(dir_.File("simrun-err.txt"));
    ASSERT_FALSE(results.weeks.empty());
    EXPECT_EQ(results.weeks.back().week, results.summary[0].lastWeek);
    EXPECT_LT(results.summary[0].lastWeek, kWeeks) << "the test was not stopped midway";
    EXPECT_TRUE(results.testedSystem.has_value());
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vt
