// The interactive program and the batch front end drive the same engine: with the same choices
// they write the same results files, byte for byte, for every kind of universe and time frame.
#include <gtest/gtest.h>

#include "data/results_files.h"
#include "simrun/tests/interactive_fixture.h"

namespace vt {
namespace {

struct Choice {
  const char* name;
  const char* keys;   // from screen 1 to the account screen, not included
  const char* batch;  // the same as options
};

// Groups 101 .. 104 hold stocks 1, 5, 9, ..., 2, 6, ..., and so on.
const Choice kUniverses[] = {
    {"all stocks", "11", "--all"},
    {"included groups", "3{Enter}{Enter}{Down}{Down}{Enter}{Enter}{Esc}1{Enter}",
     "--include-groups 101,103"},
    {"excluded group", "2{Down}{Enter}{Enter}{Esc}1{Enter}", "--exclude-groups 102"},
    {"random list", "125{Enter}S{Enter}", "--random 5"},
    // The console's clock stands at noon: the New list of seed 43200 × 1000.
    {"New random list", "125{Enter}N{Enter}", "--random 5 --new --seed 43200000"},
    // Groups 101 and 103 leave 10 stocks (at most 3 at random), group 102 out leaves 15 (4).
    {"random list of included groups",
     "3{Enter}{Enter}{Down}{Down}{Enter}{Enter}{Esc}23{Enter}S{Enter}",
     "--include-groups 101,103 --random 3"},
    {"New random list of included groups",
     "3{Enter}{Enter}{Down}{Down}{Enter}{Enter}{Esc}23{Enter}N{Enter}",
     "--include-groups 101,103 --random 3 --new --seed 43200000"},
    {"random list without an excluded group", "2{Down}{Enter}{Enter}{Esc}24{Enter}S{Enter}",
     "--exclude-groups 102 --random 4"},
    {"one stock", "4{Down*3}{Enter}{Enter}", "--tickers S4"},
};

const Choice kTimeFrames[] = {
    {"entire span", "1", "--span"},
    {"all but the final year", "2", "--except-final-year"},
    {"March 1986 to February 1987", "386{Enter}3{Enter}1987{Enter}2{Enter}x",
     "--from 86-03 --to 1987-02"},
};

TEST(SimrunLikeBatch, TheSameResultsFilesForEveryUniverseAndTimeFrame) {
  for (const Choice& universe : kUniverses) {
    for (const Choice& frame : kTimeFrames) {
      const std::string name = std::string(universe.name) + ", " + frame.name;
      InteractiveFixture interactive;
      const auto run = interactive.Interactive(std::string("{Enter}") + universe.keys + frame.keys +
                                               "{Enter}{Idle}{Enter}{Enter}");
      ASSERT_TRUE(run.status.ok()) << name << ": " << run.status.message();
      ASSERT_EQ(run.Count(SetupStep::kTest), 1) << name;
      ASSERT_TRUE(interactive.Exists(kSummaryFile)) << name;

      InteractiveFixture batch;
      ASSERT_EQ(batch.Batch(std::string("--system 1 ") + universe.batch + " " + frame.batch), 0)
          << name;
      EXPECT_EQ(interactive.Results(), batch.Results()) << name;
      EXPECT_FALSE(interactive.Bytes(kTransactionFile).empty()) << name;
      EXPECT_FALSE(interactive.Bytes(kWeeklySeriesFile).empty()) << name;  // the weekly series
    }
  }
}

}  // namespace
}  // namespace vt
