// Walk-forward testing: the windows, and on a synthetic market the chosen variants and the joined
// figures, worked out here from single batch tests of every variant in every window.
#include "sweeps/walk_forward.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/record_file.h"
#include "simrun/tests/sweep_test_support.h"
#include "systems/rule_text.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

using Json = nlohmann::ordered_json;

TEST(WalkForward, WindowsOfTrainingWeeksEachFollowedByItsTestWeeks) {
  const auto weeks = [](const std::vector<WalkWindow>& windows) {
    std::vector<std::vector<int>> out;
    for (const WalkWindow& w : windows)
      out.push_back({w.trainFirst, w.trainLast, w.testFirst, w.testLast});
    return out;
  };
  // 120 weeks, 40 to train and 20 to test, moved on by the 20 test weeks: 81 .. 120 would
  // leave no test weeks.
  EXPECT_EQ(weeks(LayWalkWindows(1, 120, 40, 20, 20)),
            (std::vector<std::vector<int>>{
                {1, 40, 41, 60}, {21, 60, 61, 80}, {41, 80, 81, 100}, {61, 100, 101, 120}}));
  // A step longer than the test weeks leaves weeks out between the test parts.
  EXPECT_EQ(weeks(LayWalkWindows(10, 100, 30, 10, 25)),
            (std::vector<std::vector<int>>{{10, 39, 40, 49}, {35, 64, 65, 74}, {60, 89, 90, 99}}));
  EXPECT_TRUE(LayWalkWindows(1, 59, 40, 20, 20).empty());  // one week short of a window
  EXPECT_EQ(LayWalkWindows(1, 60, 40, 20, 20).size(), 1u);
}

// The joined figures are written as the results are: money to the cent, percentages to four
// decimals (the sums of singles carried float noise: 23931.632999999998).
TEST(WalkForward, JoinedFiguresAreWrittenToTheCentAndFourDecimals) {
  JoinedFigures j;
  j.Add(100.1, 10.1);
  j.Add(200.2, 20.2);
  j.Add(0.000001, 1.0 / 3.0);
  EXPECT_EQ(j.Json().dump(), R"({"tests":3,"netProfit":300.3,"compoundedReturnPercent":32.7813,)"
                             R"("averageReturnPercent":10.2111})");
}

void WriteSystem(const TemporaryDirectory& dir, const StoredSystem& s) {
  ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), MakeSyntheticMarket(12, 120, 5, 3)).ok());
  ASSERT_TRUE(WriteAllRecords(dir.File("sys1db.vtd"), std::vector<TradingSystem>{s.system}).ok());
  ASSERT_TRUE(WriteAllRecords(dir.File("sys2db.vtd"), s.rules).ok());
}

TEST(WalkForward, ChoosesTheBestVariantOnTheTrainingWeeksAndTestsItOnTheWeeksAfter) {
  TemporaryDirectory dir;
  WriteSystem(dir, MakeBenchmarkSystem());
  std::ofstream(dir.File("wf.json")) << R"({"systems": [1],
      "vary": [{"system": 1, "class": "SELL", "rule": 1, "field": "value", "values": [-4, -8, -16]}],
      "rank": "-netProfit"})";
  const SimrunResult r = Simrun(dir, "--walk-forward wf.json --train 40 --test 20 --out wf.jsonl");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Json> lines;
  std::istringstream in(Slurp(dir.File("wf.jsonl")));
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  ASSERT_EQ(lines.size(), 5u);  // four windows and the joined figures
  EXPECT_NE(r.out.find("out-of-sample"), std::string::npos) << r.out;  // the table

  // Every variant as a stored system of its own, tested alone by the batch program.
  const float stops[] = {-4, -8, -16};
  std::vector<std::unique_ptr<TemporaryDirectory>> variants;
  for (float stop : stops) {
    StoredSystem s = MakeBenchmarkSystem();
    s.rules[3].value = stop;
    s.rules[3].text = RecomposeStoredText(s.rules[3], 2);
    variants.push_back(std::make_unique<TemporaryDirectory>());
    WriteSystem(*variants.back(), s);
  }
  const auto single = [&](std::size_t variant, int first, int last) {
    const SimrunResult b =
        Simrun(*variants[variant], "--system 1 --weeks " + std::to_string(first) + ":" +
                                       std::to_string(last) + " --json --quiet");
    EXPECT_EQ(b.status, 0) << b.err;
    return Json::parse(b.out);
  };
  const int trainFirst[] = {1, 21, 41, 61};
  double inProfit = 0, outProfit = 0, inGrowth = 1, outGrowth = 1;
  for (int w = 0; w < 4; ++w) {
    const int trainLast = trainFirst[w] + 39;
    std::size_t best = 0;
    Json bestResult;
    for (std::size_t v = 0; v < 3; ++v) {
      const Json result = single(v, trainFirst[w], trainLast);
      // Larger net profit is better; on a tie the earlier variant stays.
      if (v == 0 || result["netProfit"].get<double>() > bestResult["netProfit"].get<double>()) {
        best = v;
        bestResult = result;
      }
    }
    const Json tested = single(best, trainLast + 1, trainLast + 20);
    const Json& line = lines[static_cast<std::size_t>(w)];
    EXPECT_EQ(line["window"], w + 1);
    if (w == 0) {  // ISO dates: the calendar's Fridays from 3 January 1986
      EXPECT_EQ(line["train"]["firstDate"], "1986-01-03");
      EXPECT_EQ(line["train"]["lastDate"], "1986-10-03");
    }
    EXPECT_EQ(line["train"]["weeks"],
              std::to_string(trainFirst[w]) + ":" + std::to_string(trainLast));
    EXPECT_EQ(line["test"]["weeks"],
              std::to_string(trainLast + 1) + ":" + std::to_string(trainLast + 20));
    EXPECT_EQ(line["variant"]["SELL 1 value"], stops[best]) << "window " << w + 1;
    EXPECT_EQ(line["inSample"], bestResult);
    EXPECT_EQ(line["outOfSample"], tested);
    // Net profits add up; the time-weighted returns compound.
    inProfit += bestResult["netProfit"].get<double>();
    outProfit += tested["netProfit"].get<double>();
    inGrowth *= 1 + bestResult["risk"]["totalReturnPercent"].get<double>() / 100;
    outGrowth *= 1 + tested["risk"]["totalReturnPercent"].get<double>() / 100;
  }
  const Json& joined = lines[4];
  EXPECT_EQ(joined["windows"], 4);
  EXPECT_EQ(joined["outOfSample"]["tests"], 4);
  // To the cent and to four decimals, as they are written.
  EXPECT_NEAR(joined["inSample"]["netProfit"].get<double>(), inProfit, 0.005);
  EXPECT_NEAR(joined["outOfSample"]["netProfit"].get<double>(), outProfit, 0.005);
  EXPECT_NEAR(joined["inSample"]["compoundedReturnPercent"].get<double>(), (inGrowth - 1) * 100,
              0.00005);
  EXPECT_NEAR(joined["outOfSample"]["compoundedReturnPercent"].get<double>(), (outGrowth - 1) * 100,
              0.00005);

  // Too few weeks for a window: refused before anything runs.
  const SimrunResult none = Simrun(dir, "--walk-forward wf.json --train 100 --test 30");
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("--train 100 --test 30: weeks 1 to 120 hold no whole window"),
            std::string::npos)
      << none.err;
  // The week counts are decimal: 0100 is a hundred weeks, not 64.
  const SimrunResult zeros = Simrun(dir, "--walk-forward wf.json --train 0100 --test 030");
  EXPECT_EQ(zeros.status, 2);
  EXPECT_EQ(zeros.err, none.err);
}

}  // namespace
}  // namespace vt
