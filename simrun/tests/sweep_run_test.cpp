// simrun --sweep end to end on a synthetic market: every line is the batch test of the same
// single test, the output is the same whatever the number of jobs and however it is sharded
// (also through GNU parallel), bad sweep files run nothing, and the best tests and the heatmap.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "data/record_file.h"
#include "platform/golden_picture.h"
#include "simrun/batch/heatmap_picture.h"
#include "simrun/tests/sweep_test_support.h"
#include "systems/rule_text.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

using Json = nlohmann::ordered_json;

std::vector<Json> Lines(const std::string& text) {
  std::vector<Json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

// The benchmark system with its first BUY rule's average over another length.
StoredSystem BenchmarkWithLength(int length) {
  StoredSystem s = MakeBenchmarkSystem();
  s.rules[0].length = static_cast<int16_t>(length);
  s.rules[0].text = RecomposeStoredText(s.rules[0], 1);
  return s;
}

// A directory with the synthetic market and the given systems.
void WriteMarket(const TemporaryDirectory& dir, const std::vector<StoredSystem>& systems) {
  ASSERT_TRUE(WriteFixtureDatabase(dir.Path(), MakeSyntheticMarket(12, 120, 5, 3)).ok());
  std::vector<TradingSystem> catalogue;
  std::vector<Rule> rules;
  for (const StoredSystem& s : systems) {
    catalogue.push_back(s.system);
    rules.insert(rules.end(), s.rules.begin(), s.rules.end());
  }
  ASSERT_TRUE(WriteAllRecords(dir.File("sys1db.vtd"), catalogue).ok());
  ASSERT_TRUE(WriteAllRecords(dir.File("sys2db.vtd"), rules).ok());
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The batch options of the same universe and time frame as a line of the sweep.
std::string BatchOptionsOf(const Json& universe, const Json& timeframe) {
  std::string o;
  if (universe == "all") {
    o = "--all";
  } else if (universe.contains("tickers")) {
    o = "--tickers ";
    for (const Json& t : universe["tickers"])
      o += t.get<std::string>() + (&t == &universe["tickers"].back() ? "" : ",");
  } else {
    if (universe.contains("include-groups") || universe.contains("exclude-groups")) {
      const char* key = universe.contains("include-groups") ? "include-groups" : "exclude-groups";
      o = std::string("--") + key + " ";
      for (const Json& g : universe[key]) o += g.dump() + (&g == &universe[key].back() ? "" : ",");
    }
    if (universe.contains("random")) {
      o += (o.empty() ? "--random " : " --random ") + universe["random"].dump();
      if (universe.value("new", false)) o += " --new";
      if (universe.contains("seed")) o += " --seed " + universe["seed"].dump();
    }
  }
  if (timeframe == "span") return o + " --span";
  if (timeframe == "except-final-year") return o + " --except-final-year";
  if (timeframe.contains("weeks")) return o + " --weeks " + timeframe["weeks"].get<std::string>();
  return o + " --from " + timeframe["from"].get<std::string>() + " --to " +
         timeframe["to"].get<std::string>();
}

class Sweep : public ::testing::Test {
 protected:
  void SetUp() override {
    StoredSystem second = MakeBenchmarkSystem();
    second.system.title.Assign("SECOND: A WIDER STOP");
    second.rules[3].value = -12;
    second.rules[3].text = RecomposeStoredText(second.rules[3], 2);
    WriteMarket(dir, {MakeBenchmarkSystem(), second});
  }
  TemporaryDirectory dir;
};

const char* kGridSweep = R"({"systems": [1, 2],
  "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [5, 15]}],
  "universes": ["all", {"tickers": ["S3", "S1"]}, {"random": 3}, {"include-groups": [102]},
                {"exclude-groups": [101]}, {"random": 2, "include-groups": [102]},
                {"random": 3, "exclude-groups": [101], "new": true, "seed": 5}],
  "timeframes": ["span", {"weeks": "30:100"}, "except-final-year", {"from": "86-06", "to": "87-03"}],
  "rank": "-netProfit"})";

TEST_F(Sweep, EveryLineIsTheBatchTestOfTheSameSingleTest) {
  WriteText(dir.File("grid.json"), kGridSweep);
  WriteText(dir.File("reptin.vtd"), "previous results");
  const SimrunResult r = Simrun(dir, "--sweep grid.json --jobs 3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;  // no progress bar without a terminal
  const std::vector<Json> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 84u);  // (2 variants + 1) × 7 universes × 4 time frames
  EXPECT_EQ(Slurp(dir.File("reptin.vtd")), "previous results");  // a sweep writes no results

  // Each variant stored as system 1 of a directory of its own, for the batch runs.
  std::map<int, std::unique_ptr<TemporaryDirectory>> variants;
  for (int length : {5, 15}) {
    variants[length] = std::make_unique<TemporaryDirectory>();
    WriteMarket(*variants[length], {BenchmarkWithLength(length)});
  }
  const Json universes = Json::parse(kGridSweep)["universes"];
  const Json timeframes = Json::parse(kGridSweep)["timeframes"];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Json& line = lines[i];
    // Numbered from 1 in the order systems × variants × universes × time frames.
    const std::size_t variantIndex = i / 28;
    EXPECT_EQ(line["run"], i + 1);
    EXPECT_EQ(line["system"], variantIndex < 2 ? 1 : 2);
    EXPECT_EQ(line["universe"], universes[(i / 4) % 7]);
    EXPECT_EQ(line["timeframe"], timeframes[i % 4]);
    const TemporaryDirectory* where = &dir;
    std::string system = "--system 2";
    if (variantIndex < 2) {
      const int length = variantIndex == 0 ? 5 : 15;
      EXPECT_EQ(line["variant"].dump(), "{\"BUY 1 length\":" + std::to_string(length) + "}");
      where = variants[length].get();
      system = "--system 1";
    } else {
      EXPECT_EQ(line["variant"].dump(), "{}");
    }
    const SimrunResult single =
        Simrun(*where, system + " " + BatchOptionsOf(line["universe"], line["timeframe"]) +
                           " --json --quiet");
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(line["result"].dump() + "\n", single.out) << "run " << i + 1;
  }
}

// The folder's test settings hold for a sweep as for the batch run: a line with trading costs is
// the batch test of the same choices in the same folder.
TEST_F(Sweep, TheFoldersTestSettingsHoldAsForTheBatchRun) {
  WriteText(dir.File("vttest.json"),
            R"({"costs": {"commissionPerShare": 0.05, "slippagePercent": 1}})");
  WriteText(dir.File("grid.json"), R"({"systems": [2], "timeframes": ["span"]})");
  const SimrunResult r = Simrun(dir, "--sweep grid.json");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Json> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0]["result"].contains("costs")) << lines[0].dump();
  const SimrunResult single = Simrun(dir, "--system 2 --all --span --json --quiet");
  ASSERT_EQ(single.status, 0) << single.err;
  EXPECT_EQ(lines[0]["result"].dump() + "\n", single.out);
}

// The sweep file's settings replace the folder's file: its line is the batch test run with
// those settings named (--settings), not the one with the folder's.
TEST_F(Sweep, TheSweepFilesSettingsReplaceTheFolders) {
  WriteText(dir.File("vttest.json"), R"({"costs": {"commissionPerShare": 0.05}})");
  WriteText(dir.File("other.json"), R"({"costs": {"slippagePercent": 0.5}})");
  WriteText(dir.File("grid.json"),
            R"({"systems": [2], "settings": {"costs": {"slippagePercent": 0.5}}})");
  const SimrunResult r = Simrun(dir, "--sweep grid.json");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Json> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u);
  const SimrunResult named =
      Simrun(dir, "--system 2 --all --span --json --quiet --settings other.json");
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(lines[0]["result"].dump() + "\n", named.out);
  const SimrunResult folder = Simrun(dir, "--system 2 --all --span --json --quiet");
  ASSERT_EQ(folder.status, 0) << folder.err;
  EXPECT_NE(lines[0]["result"].dump() + "\n", folder.out);
}

// A grid over a test setting varies every system's tests: each line is the batch test run with
// the same settings in a file of their own.
TEST_F(Sweep, VaryingSlippageGivesTheBatchTestsWithThoseSettings) {
  WriteText(dir.File("grid.json"), R"({"systems": [1, 2],
    "settings": {"costs": {"commissionPerShare": 0.01}},
    "vary": [{"field": "costs.slippagePercent", "values": [0, 0.5]}]})");
  const SimrunResult r = Simrun(dir, "--sweep grid.json");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Json> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);  // 2 systems × 2 slippages
  const char* const settings[] = {
      R"({"costs": {"commissionPerShare": 0.01, "slippagePercent": 0}})",
      R"({"costs": {"commissionPerShare": 0.01, "slippagePercent": 0.5}})"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["system"], i < 2 ? 1 : 2);
    EXPECT_EQ(lines[i]["variant"].dump(),
              i % 2 == 0 ? R"({"costs.slippagePercent":0})" : R"({"costs.slippagePercent":0.5})");
    WriteText(dir.File("one.json"), settings[i % 2]);
    const SimrunResult single = Simrun(dir, "--system " + std::to_string(i < 2 ? 1 : 2) +
                                                " --all --span --json --quiet --settings one.json");
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(lines[i]["result"].dump() + "\n", single.out) << "run " << i + 1;
  }
  EXPECT_NE(lines[0]["result"]["netProfit"], lines[1]["result"]["netProfit"]);
}

// A sweep over the slippage and the position limit: each line is the batch test run with the
// same settings in a file of their own, and a tighter limit skips more signals.
TEST_F(Sweep, VaryingSlippageAndThePositionLimitGivesTheBatchTests) {
  WriteText(dir.File("grid.json"), R"({"systems": [2],
    "settings": {"choice": {"rankBy": "volume"}},
    "vary": [{"field": "costs.slippagePercent", "values": [0, 0.5]},
             {"field": "limits.maxPositions", "values": [1, 4]}]})");
  const SimrunResult r = Simrun(dir, "--sweep grid.json");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Json> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  std::map<int, int64_t> skippedForSlots;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Json& variant = lines[i]["variant"];
    Json settings = {{"costs", {{"slippagePercent", variant["costs.slippagePercent"]}}},
                     {"limits", {{"maxPositions", variant["limits.maxPositions"]}}},
                     {"choice", {{"rankBy", "volume"}}}};
    WriteText(dir.File("one.json"), settings.dump());
    const SimrunResult single =
        Simrun(dir, "--system 2 --all --span --json --quiet --settings one.json");
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(lines[i]["result"].dump() + "\n", single.out) << variant.dump();
    skippedForSlots[variant["limits.maxPositions"].get<int>()] +=
        lines[i]["result"]["signalsSkipped"]["forSlots"].get<int64_t>();
  }
  EXPECT_GT(skippedForSlots[1], skippedForSlots[4]);
}

// The seed of a random ranking and the change period of a ranking by a variable can be varied:
// each line is the batch test with the sweep's ranking and that value.
TEST_F(Sweep, VaryingTheRankingsSeedOrChangePeriodGivesTheBatchTests) {
  struct Case {
    const char* ranking;
    const char* field;
  } cases[] = {{R"({"rankBy": "random"})", "seed"}, {R"({"rankBy": "volume"})", "changeWeeks"}};
  for (const Case& c : cases) {
    const std::string field = std::string("choice.") + c.field;
    WriteText(dir.File("grid.json"),
              std::string(R"({"systems": [2], "settings": {"limits": {"maxPositions": 1},
                  "choice": )") +
                  c.ranking + R"(}, "vary": [{"field": ")" + field + R"(", "values": [3, 9]}]})");
    const SimrunResult r = Simrun(dir, "--sweep grid.json");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Json> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    for (const Json& line : lines) {
      Json choice = Json::parse(c.ranking);
      choice[c.field] = line["variant"][field];
      const Json settings = {{"limits", {{"maxPositions", 1}}}, {"choice", choice}};
      WriteText(dir.File("one.json"), settings.dump());
      const SimrunResult single =
          Simrun(dir, "--system 2 --all --span --json --quiet --settings one.json");
      ASSERT_EQ(single.status, 0) << single.err;
      EXPECT_EQ(line["result"].dump() + "\n", single.out) << line["variant"].dump();
    }
  }
}

// Values that do not go together with the rest of the settings fail their tests alone.
TEST_F(Sweep, SettingsValuesThatDoNotGoTogetherFailTheirTest) {
  WriteText(dir.File("grid.json"), R"({"systems": [2],
    "settings": {"costs": {"slippageRange": 0.5}},
    "vary": [{"field": "costs.slippagePercent", "values": [0, 0.5]}]})");
  const SimrunResult r = Simrun(dir, "--sweep grid.json");
  EXPECT_EQ(r.status, 1);
  const std::vector<Json> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].contains("result")) << lines[0].dump();
  ASSERT_TRUE(lines[1].contains("error")) << lines[1].dump();
  EXPECT_NE(lines[1]["error"].get<std::string>().find("settings: costs."), std::string::npos)
      << lines[1].dump();
}

TEST_F(Sweep, TheSameLinesWhateverTheJobsAndTheShards) {
  WriteText(dir.File("grid.json"), R"({"systems": [1, 2],
    "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "from": 4, "to": 24, "step": 4},
             {"system": 1, "class": "SELL SHORT", "rule": 2, "field": "value", "values": [-3, -5]}],
    "universes": ["all", {"random": 4, "new": true, "seed": 11}, {"include-groups": [101, 103]}],
    "timeframes": [{"weeks": "20:120"}, "except-final-year"]})");
  ASSERT_EQ(Simrun(dir, "--sweep grid.json --jobs 1 --out one.jsonl").status, 0);
  const std::string whole = Slurp(dir.File("one.jsonl"));
  ASSERT_EQ(Lines(whole).size(), 78u);  // (6 × 2 + 1) × 3 × 2
  for (const char* jobs : {"2", "8"}) {
    const SimrunResult r =
        Simrun(dir, std::string("--sweep grid.json --out many.jsonl --jobs ") + jobs);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;  // the lines went to the file
    EXPECT_EQ(Slurp(dir.File("many.jsonl")), whole) << jobs << " jobs";
  }
  EXPECT_EQ(Simrun(dir, "--sweep grid.json --jobs 5").out, whole);  // standard output alike

  std::string joined;
  for (int k = 1; k <= 4; ++k) {
    const SimrunResult r = Simrun(dir, "--sweep grid.json --shard " + std::to_string(k) + "/4");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), k % 2 == 1 ? 19u : 20u);  // 78 × k / 4, rounded down
    joined += r.out;
  }
  EXPECT_EQ(joined, whole);
  EXPECT_FALSE(FileExists(dir.File("many.jsonl.part")));
}

TEST_F(Sweep, FourShardsThroughGnuParallelMergeIntoTheWholeSweep) {
  ASSERT_EQ(std::system("parallel --version > /dev/null 2>&1"), 0)
      << "GNU parallel is missing (tools/setup.sh installs it)";
  WriteText(dir.File("grid.json"), R"({"systems": [1],
    "vary": [{"system": 1, "class": "BUY", "rule": 2, "field": "value", "from": 2, "to": 12, "step": 2}],
    "universes": ["all", {"random": 3}], "timeframes": ["span", {"weeks": "40:120"}]})");
  ASSERT_EQ(Simrun(dir, "--sweep grid.json --out whole.jsonl").status, 0);
  // As the README shows it: each shard writes its own file; the files in shard order are merged.
  // parallel measures the longest command line it may run by running commands through PATH,
  // which an empty environment does not export; its notes go to a home of the test's own.
  const std::string command =
      "cd '" + dir.Path() +
      "' && export PATH=\"${PATH:-/usr/bin:/bin}\" "
      "HOME=\"$PWD\" && parallel --will-cite "
      "--jobs 4 '" SIMRUN_PATH
      "' --sweep grid.json --shard {}/4 --out shard{}.jsonl ::: 1 2 3 4 "
      "&& cat shard1.jsonl shard2.jsonl shard3.jsonl shard4.jsonl > merged.jsonl";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Slurp(dir.File("merged.jsonl")), Slurp(dir.File("whole.jsonl")));
  EXPECT_EQ(Lines(Slurp(dir.File("merged.jsonl"))).size(), 24u);
}

TEST_F(Sweep, ABadSweepFileRunsNothing) {
  const struct {
    const char* text;
    const char* args;
    const char* message;
  } cases[] = {
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "fild": "length", "values": [5]}]})",
       "", "grid.json: vary[0].fild: unknown field"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 4, "field": "length", "values": [5]}]})",
       "", "grid.json: vary[0].rule: 4 is out of range: system 1 has 3 BUY rules"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": []}]})",
       "", "grid.json: vary[0].values: the grid is empty"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [5, "10"]}]})",
       "", "grid.json: vary[0].values[1]: expected a number, found a text"},
      {R"({"systems": [3]})", "",
       "grid.json: systems[0]: unknown system 3 (the system list holds 2 systems)"},
      {R"({"systems": [1], "universes": [{"tickers": ["S1", "NOPE"]}]})", "",
       "grid.json: universes[0]: unknown ticker NOPE"},
      {R"({"systems": [1], "universes": [{"random": 9}]})", "",
       "grid.json: universes[0]: --random 9: choose 1 to 4 of the 12 stocks available"},
      {R"({"systems": [1], "timeframes": [{"weeks": "1:500"}]})", "",
       "grid.json: timeframes[0]: --weeks 1:500: the database holds weeks 1 to 120"},
      {R"({"systems": [1], "rank": "-netProfits"})", "",
       "grid.json: rank: \"netProfits\" is not a figure of the results"},
      {R"({"systems": [1], "account": "missing.ini"})", "",
       "grid.json: account: missing.ini: file not found"},
      {R"({"systems": [1], "universes": [{"random": 2, "new": true}]})", "--shard 1/2",
       "grid.json: universes[0]: a New list in a sharded sweep needs a \"seed\""},
      {R"({"systems": [1, 2]})", "--heatmap map.png",
       "--heatmap: the sweep must vary two fields of one system over one universe and one time "
       "frame"},
      {R"({"systems": [1]})", "--shard 3/2", "--shard 3/2: expected K/N with 1 <= K <= N"},
      {R"({"systems": [1]})", "--jobs 0",
       "simrun: --jobs: needs a whole number of 1 or more, not \"0\" (simrun --help lists"},
      {R"({"systems": [1]})", "--max-tests 0", "--max-tests: needs a whole number of 1 or more"},
      {R"({"systems": [1, 2], "universes": ["all", {"random": 3}]})", "--max-tests 3",
       "simrun: grid.json: the sweep asks for 4 tests, about 8.6 kB of result lines; more than 3 "
       "tests run only with --max-tests 4\n"},
      // Lists that multiply into 1,197,600 tests are counted, not started.
      {R"({"systems": [1],
          "vary": [{"system": 1, "class": "BUY", "rule": 2, "field": "value", "from": 0, "to": 99, "step": 1},
                   {"system": 1, "class": "BUY", "rule": 1, "field": "length", "from": 2, "to": 999, "step": 1}],
          "universes": ["all", {"random": 3}],
          "timeframes": ["span", "except-final-year", {"weeks": "30:100"}, {"weeks": "40:110"},
                         {"weeks": "50:120"}, {"weeks": "60:120"}]})",
       "",
       "grid.json: the sweep asks for 1,197,600 tests, about 2.6 GB of result lines; more than "
       "1,000,000 tests run only with --max-tests 1197600\n"},
      {R"({"systems": [1]})", "--walk-forward grid.json", "--sweep excludes --walk-forward"},
  };
  for (const auto& c : cases) {
    WriteText(dir.File("grid.json"), c.text);
    const SimrunResult r =
        Simrun(dir, std::string("--sweep grid.json --out lines.jsonl ") + c.args);
    EXPECT_EQ(r.status, 2) << c.text;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // one message
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(FileExists(dir.File("lines.jsonl")));
    EXPECT_FALSE(FileExists(dir.File("lines.jsonl.part")));
    EXPECT_FALSE(FileExists(dir.File("map.png")));
  }
  EXPECT_FALSE(FileExists(dir.File("reptin.vtd")));
  // A file name from the command line is shown with its control characters as glyphs.
  const SimrunResult named = Simrun(dir, "--sweep \"$(printf 'g\\033[2J.json')\"");
  EXPECT_EQ(named.status, 2);
  EXPECT_NE(named.err.find("g\u2190[2J.json: cannot be read"), std::string::npos) << named.err;
  EXPECT_EQ(named.err.find('\x1b'), std::string::npos) << named.err;
}

// Where the lines cannot go: no file named, a directory, a full disk, a sweep file too large to
// read, and a heatmap in a folder that is not there (its path named once).
TEST_F(Sweep, OutputThatCannotBeWrittenIsNamedWithItsReason) {
  WriteText(dir.File("grid.json"), R"({"systems": [1]})");
  WriteText(dir.File("huge.json"), std::string(5u << 20, ' '));
  WriteText(dir.File("pair.json"), R"({"systems": [1],
    "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [4, 8]},
             {"system": 1, "class": "BUY", "rule": 2, "field": "value", "values": [3]}]})");
  const struct {
    const char* args;
    int status;
    const char* message;
  } cases[] = {
      {"--sweep grid.json --out ''", 2, "simrun: --out: the value is empty"},
      {"--sweep grid.json --out .", 2, "simrun: --out .: is a directory; name the file to write"},
      {"--sweep grid.json --out /dev/full", 1,
       "simrun: /dev/full: cannot write the results: No space left on device\n"},
      {"--sweep huge.json", 2,
       "simrun: huge.json: 5242880 bytes, larger than the 4194304 bytes a sweep file may hold; it "
       "is not read\n"},
      {"--sweep pair.json --heatmap missing/map.png", 1,
       "simrun: missing/map.png: cannot be created\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const SimrunResult r = Simrun(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(Sweep, TheBestTestsTheHeatmapAndThePageOfATwoFieldGrid) {
  WriteText(dir.File("grid.json"), R"({"systems": [1],
    "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [4, 8, 16]},
             {"system": 1, "class": "BUY", "rule": 2, "field": "value", "values": [3, 6]}],
    "rank": "-finalBalance"})");
  const SimrunResult r =
      Simrun(dir, "--sweep grid.json --out lines.jsonl --top 4 --heatmap map.png --html page");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Json> lines = Lines(Slurp(dir.File("lines.jsonl")));
  ASSERT_EQ(lines.size(), 6u);
  std::vector<std::pair<double, int>> byBalance;  // (−balance, run): best first
  for (const Json& l : lines)
    byBalance.emplace_back(-l["result"]["finalBalance"].get<double>(), l["run"]);
  std::sort(byBalance.begin(), byBalance.end());
  // The table: a header and the four best, best first, with their run numbers.
  std::istringstream table(r.out);
  std::string row;
  std::getline(table, row);
  EXPECT_EQ(row.rfind("#  run  system  variant", 0), 0u) << row;
  for (int place = 1; place <= 4; ++place) {
    ASSERT_TRUE(std::getline(table, row));
    std::istringstream fields(row);
    int shownPlace = 0;
    int run = 0;
    fields >> shownPlace >> run;
    EXPECT_EQ(shownPlace, place);
    EXPECT_EQ(run, byBalance[place - 1].second) << row;
  }
  EXPECT_FALSE(std::getline(table, row));
  const std::vector<uint8_t> png = ReadBytes(dir.File("map.png"));
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  // The page: the same picture inside it, and the same four tests in the same order.
  const std::string page = Slurp(dir.File("page/index.html"));
  EXPECT_EQ(ReadBytes(dir.File("page/heatmap.png")), png);
  EXPECT_NE(page.find("src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);
  std::size_t at = page.find("<table id=\"best\">");
  ASSERT_NE(at, std::string::npos);
  for (int place = 1; place <= 4; ++place) {
    const std::string row = "<tr><td class=\"n\">" + std::to_string(place) +
                            "</td><td class=\"n\">" + std::to_string(byBalance[place - 1].second) +
                            "</td>";
    at = page.find(row, at);
    EXPECT_NE(at, std::string::npos) << row;
  }
  EXPECT_EQ(page.find("<tr><td class=\"n\">5</td>"), std::string::npos);
  // A count is shown as one (the transactions of the best test end its row), money to the cent.
  const Json& first = lines[static_cast<std::size_t>(byBalance[0].second) - 1]["result"];
  EXPECT_NE(page.find("<td class=\"n\">" + std::to_string(first["transactions"].get<int>()) +
                      "</td></tr>"),
            std::string::npos);
}

TEST(SweepHeatmap, CellsAreColouredFromWorstToBest) {
  HeatmapGrid grid;
  grid.figure = "netProfit";
  grid.across = "BUY 1 length";
  grid.down = "BUY 2 value";
  grid.acrossValues = {5, 10, 20};
  grid.downValues = {1, 2};
  grid.cells = {-100.0, 0.0, 50.0, 100.0, std::nullopt, 25.0};
  Framebuffer f;
  DrawHeatmap(grid, f);
  ASSERT_EQ(f.Width(), 640);
  // The plot spans x 72 .. 504 and y 40 .. 424: three columns of 144, two rows of 192.
  const auto cell = [&](int column, int row) {
    return f.Pixel(72 + 144 * column + 72, 40 + 192 * row + 96);
  };
  EXPECT_EQ(cell(0, 0), charts::kHeatmapColours[0]);  // −100, the worst
  EXPECT_EQ(cell(0, 1), charts::kHeatmapColours[5]);  // 100, the best
  EXPECT_EQ(cell(1, 1), charts::kHeatmapMissing);
  EXPECT_EQ(cell(1, 0), charts::kHeatmapColours[3]);  // 0: half way
  grid.largerIsBetter = false;                        // smaller is better: the colours turn round
  DrawHeatmap(grid, f);
  EXPECT_EQ(cell(0, 0), charts::kHeatmapColours[5]);
  EXPECT_EQ(cell(0, 1), charts::kHeatmapColours[0]);
  EXPECT_EQ(f.Pixel(72 + 143, 100), 0);  // a black line between the cells
}

// A test's variant is its cell: the second grid's values change fastest, so variants run down
// the first column, then the next; one beyond the grid is left out.
TEST(SweepHeatmap, EachVariantFillsItsCell) {
  HeatmapGrid grid;
  grid.acrossValues = {5, 10, 20};
  grid.downValues = {1, 2};
  grid.cells.assign(6, std::nullopt);
  for (uint64_t variant = 0; variant < 7; ++variant)
    SetHeatmapCell(grid, variant, static_cast<double>(variant));
  const std::vector<std::optional<double>> rowsThenColumns = {0.0, 2.0, 4.0, 1.0, 3.0, 5.0};
  EXPECT_EQ(grid.cells, rowsThenColumns);
}

// The whole picture against golden PNGs: a small grid with a cell without its figure, a dense
// one whose labels are thinned out and shortened (smaller is better), one cell alone (best and
// worst are the same figure) and a grid of which no test has the figure.
TEST(SweepHeatmap, ThePictureAsSaved) {
  struct Case {
    const char* name;
    HeatmapGrid grid;
  };
  HeatmapGrid small{"netProfit",
                    true,
                    "BUY 1 length",
                    "BUY 2 value",
                    {5, 10, 20},
                    {1, 2},
                    {-100.0, 0.0, 50.0, 100.0, std::nullopt, 25.0}};
  HeatmapGrid dense{"maxDrawdown", false, "SELL 1 value", "BUY 1 length", {}, {}, {}};
  for (int c = 0; c < 40; ++c) dense.acrossValues.push_back(0.05 * (c + 1));
  for (int r = 0; r < 25; ++r) dense.downValues.push_back(1234567.5 + r);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 40; ++c) {
      if ((r * 40 + c) % 17 == 3) {
        dense.cells.emplace_back();
      } else {
        dense.cells.emplace_back(std::sin(r * 0.3) * 1000 + c * c * 1.5);
      }
    }
  }
  const HeatmapGrid single{"finalBalance", true, "BUY 1 length", "BUY 1 value", {8}, {2}, {5e6}};
  const HeatmapGrid none{"sharpe",
                         true,
                         "BUY 1 length",
                         "BUY 1 value",
                         {4, 8},
                         {1, 2},
                         {std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
  const Case cases[] = {{"heatmap_small", small},
                        {"heatmap_dense", dense},
                        {"heatmap_single", single},
                        {"heatmap_none", none}};
  for (const Case& c : cases) {
    Framebuffer f;
    DrawHeatmap(c.grid, f);
    EXPECT_EQ(CheckGoldenPicture(f, std::string(VT_SWEEP_GOLDEN_DIR) + "/" + c.name + ".png"), "")
        << c.name;
  }
}

// The output file of a sweep is written through F.part: every stop signal removes it, and one
// left by a killed run is taken over by the next (one that a running sweep holds is not).
TEST_F(Sweep, NoSignalLeavesTheOutputsTemporaryAndTheNextRunTakesOverAStaleOne) {
  // About 2,000 tests on one core: long enough to be stopped midway.
  WriteText(dir.File("long.json"), R"({"systems": [1],
    "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [2, 3, 4, 5, 6,
              7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26]},
             {"system": 1, "class": "SELL", "rule": 1, "field": "value", "values": [-1, -2, -3,
              -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -16, -17, -18, -19, -20, -21,
              -22, -23, -24, -25, -26, -27, -28, -29, -30, -31, -32, -33, -34, -35, -36, -37, -38,
              -39, -40, -41, -42, -43, -44, -45, -46, -47, -48, -49, -50, -51, -52, -53, -54, -55,
              -56, -57, -58, -59, -60, -61, -62, -63, -64, -65, -66, -67, -68, -69, -70, -71, -72,
              -73, -74, -75, -76, -77, -78, -79, -80]}],
    "universes": ["all"], "timeframes": ["span"], "rank": "-netProfit"})");
  const std::string part = dir.File("out.jsonl.part");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir.Path().c_str()) != 0 || !std::freopen("err.txt", "w", stderr)) ::_exit(127);
      ::execl(SIMRUN_PATH, SIMRUN_PATH, "--sweep", "long.json", "--out", "out.jsonl", "--quiet",
              "--jobs", "1", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Lines are being written once the temporary grows.
    for (int i = 0; i < 3000 && !(FileExists(part) && std::filesystem::file_size(part) > 0); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(FileExists(part)) << Slurp(dir.File("err.txt"));
    ::kill(pid, signal);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << Slurp(dir.File("err.txt"));
    EXPECT_NE(Slurp(dir.File("err.txt")).find("the output file was not written"),
              std::string::npos);
    EXPECT_FALSE(FileExists(part));
    EXPECT_FALSE(FileExists(dir.File("out.jsonl")));
  }

  WriteText(dir.File("grid.json"), kGridSweep);
  WriteText(part, "left by a run that was killed\n");
  const SimrunResult next = Simrun(dir, "--sweep grid.json --out out.jsonl --quiet");
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_FALSE(FileExists(part));
  const std::string written = Slurp(dir.File("out.jsonl"));
  EXPECT_FALSE(Lines(written).empty());

  // A temporary another run is writing (it holds its lock) is left to that run.
  const int held = ::open(part.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const SimrunResult beside = Simrun(dir, "--sweep grid.json --out out.jsonl --quiet");
  ::close(held);
  EXPECT_EQ(beside.status, 1);
  EXPECT_NE(beside.err.find("out.jsonl: being written by another program; try again when it ends"),
            std::string::npos)
      << beside.err;
  EXPECT_EQ(Slurp(dir.File("out.jsonl")), written);
}

}  // namespace
}  // namespace vt
