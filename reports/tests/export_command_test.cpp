// The export command lines of reportgn: what each refusal says and the exit status it gives.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "data/record_file.h"
#include "data/results_files.h"
#include "exports/tests/export_fixture.h"
#include "systems/system_files.h"

namespace vt {
namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

Outcome Reportgn(const std::string& directory, const std::string& arguments) {
  const std::string command = "cd '" + directory + "' && '" REPORTGN_PATH "' " + arguments +
                              " > out.txt 2> err.txt < /dev/null";
  const int raw = std::system(command.c_str());
  std::ifstream in(directory + "/err.txt");
  std::stringstream err;
  err << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.str()};
}

TEST(ExportsCommand, RefusalsSayWhatIsWrong) {
  TemporaryDirectory dir;
  ReportFixture fixture = MakeExportFixture();
  ASSERT_TRUE(WriteReportFixture(dir.Path(), fixture).ok());
  WriteBytes(dir.File("taken"), {1});
  struct Case {
    const char* arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"--json --csv out --html out", 0, ""},
      {"--bogus", 2, "--bogus"},
      {"--csv", 2, "--csv"},
      {"--csv taken", 1, "taken: exists and is not a directory"},
      {"--json --csv ''", 2, "reportgn: --csv: the directory name is empty"},
      {"--html '' --json", 2, "reportgn: --html: the directory name is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome o = Reportgn(dir.Path(), c.arguments);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  // A name that came from outside is shown with its control characters as glyphs: an escape
  // sequence in a file name is not sent to the terminal.
  const std::string escaped = "t\x1b[2Jx";
  WriteBytes(dir.File(escaped), {1});
  const Outcome named = Reportgn(dir.Path(), "--csv \"$(printf 't\\033[2Jx')\"");
  EXPECT_EQ(named.status, 1);
  EXPECT_NE(named.err.find("t\u2190[2Jx: exists and is not a directory"), std::string::npos)
      << named.err;
  EXPECT_EQ(named.err.find('\x1b'), std::string::npos);
  EXPECT_TRUE(FileExists(dir.File("out/index.html")));
  EXPECT_TRUE(FileExists(dir.File("out/equity.csv")));

  // A weekly series of other weeks than the summary's, and then no results at all.
  fixture.inputs.weeks.pop_back();
  ASSERT_TRUE(WriteAllRecords(dir.File(kWeeklySeriesFile), fixture.inputs.weeks).ok());
  Outcome o = Reportgn(dir.Path(), "--json");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("reptin4.vtd: holds 59 weekly records, but the test of weeks 2 to 60 "
                       "(reptin.vtd) has 60"),
            std::string::npos)
      << o.err;
  ASSERT_TRUE(RemoveTestResults(dir.Path()).ok());
  o = Reportgn(dir.Path(), "--html out");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("No systems tested."), std::string::npos) << o.err;
}

// Results whose replacement a killed simrun left committed but not in place are put in place
// before they are read; a damaged marker is reported, not guessed at.
TEST(ExportsCommand, AnInterruptedReplacementOfTheResultsIsSettledFirst) {
  TemporaryDirectory dir;
  ASSERT_TRUE(WriteReportFixture(dir.Path(), MakeExportFixture()).ok());
  std::string marker;
  for (const char* name : ResultsSetRule().members) {
    const bool present = FileExists(dir.File(name));
    if (present) std::rename(dir.File(name).c_str(), (dir.File(name) + ".new").c_str());
    marker += (present ? "+" : "-") + std::string(name) + "\n";
  }
  WriteBytes(dir.File(kResultsMarker), {marker.begin(), marker.end()});
  Outcome o = Reportgn(dir.Path(), "--json");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_FALSE(FileExists(dir.File(kResultsMarker)));
  EXPECT_TRUE(FileExists(dir.File(kSummaryFile)));

  WriteBytes(dir.File(kResultsMarker), {'?', '\n'});
  o = Reportgn(dir.Path(), "--csv out");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("reptin.set: damaged"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The results carry the tested system: after it is deleted or changed in the system files, the
// JSON still gives its title and rules as tested, and says what became of it.
TEST(ExportsCommand, TheJsonGivesTheSystemAsTested) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
    const char* catalogue;  // "" = no such key
  };
  const Case cases[] = {
      {"left alone", [](const std::string&) {}, ""},
      {"deleted, the next system moving up to its number",
       [](const std::string& d) {
         RewritePlan drop;
         drop.kind = RewritePlan::Kind::kDeleteSystem;
         drop.systemNumber = 1;
         ASSERT_TRUE(SystemFileRewrite(d, drop).ok());
       },
       "deleted"},
      {"deleted, the last one",
       [](const std::string& d) {
         RewritePlan drop;
         drop.kind = RewritePlan::Kind::kDeleteSystem;
         for (int n : {2, 1}) {
           drop.systemNumber = n;
           ASSERT_TRUE(SystemFileRewrite(d, drop).ok());
         }
       },
       "deleted"},
      {"a rule changed",
       [](const std::string& d) {
         StoredSystem changed;
         ASSERT_TRUE(ReadSystem(d, 1, changed).ok());
         changed.rules[1].text.Assign("SELL if position remains open for 20 weeks.");
         RewritePlan save;
         save.systemNumber = 1;
         save.replacement = changed;
         ASSERT_TRUE(SystemFileRewrite(d, save).ok());
       },
       "changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDirectory dir;
    const ReportFixture fixture = MakeExportFixture();
    ASSERT_TRUE(WriteReportFixture(dir.Path(), fixture).ok());
    StoredSystem next;
    next.system.title.Assign("NEXT SYSTEM");
    int number = 0;
    ASSERT_TRUE(AppendSystem(dir.Path(), next, number).ok());
    ASSERT_TRUE(
        WriteReportResultsAsTested(dir.Path(), fixture.inputs, FixtureSystem(fixture)).ok());
    c.change(dir.Path());

    const Outcome o = Reportgn(dir.Path(), "--json");
    ASSERT_EQ(o.status, 0) << o.err;
    std::ifstream in(dir.File("out.txt"));
    const nlohmann::json system = nlohmann::json::parse(in)["system"];
    EXPECT_EQ(system["number"], 1);
    EXPECT_EQ(system["title"], fixture.systemTitle);
    ASSERT_EQ(system["rules"].size(), 2u);
    EXPECT_EQ(system["rules"][1]["text"], "SELL if position remains open for 12 weeks.");
    if (*c.catalogue == '\0') {
      EXPECT_FALSE(system.contains("catalogue"));
    } else {
      EXPECT_EQ(system["catalogue"], c.catalogue);
    }
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A member changed behind the suite's back that still agrees with the others is refused by the
// manifest; the report names it and writes nothing.
TEST(ExportsCommand, AMemberThatDisagreesWithTheManifestIsRefused) {
  TemporaryDirectory dir;
  const ReportFixture fixture = MakeExportFixture();
  ASSERT_TRUE(WriteReportFixture(dir.Path(), fixture).ok());
  TestResultsImage image{EncodeAll(std::vector<TestSummaryRecord>{fixture.inputs.summary}),
                         EncodeAll(fixture.inputs.transactions),
                         EncodeAll(fixture.inputs.stockList), EncodeAll(fixture.inputs.weeks),
                         std::nullopt};
  ASSERT_FALSE(fixture.inputs.weeks.empty());
  ASSERT_TRUE(WriteTestResults(dir.Path(), image).ok());
  ASSERT_EQ(Reportgn(dir.Path(), "--json").status, 0);

  std::vector<uint8_t> weeks;
  ASSERT_TRUE(ReadFileBytes(dir.File(kWeeklySeriesFile), weeks).ok());
  weeks[weeks.size() - 1] ^= 0x01;  // the last byte of the last week's figure
  ASSERT_TRUE(WriteFileAtomically(dir.File(kWeeklySeriesFile), weeks).ok());
  const Outcome o = Reportgn(dir.Path(), "--json");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("reptin4.vtd: "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("but the results manifest (reptin.crc) says"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

std::string ReadOut(const std::string& directory) {
  std::ifstream in(directory + "/out.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// --monte-carlo N refuses a count or seed that is not one, adds `monteCarlo` to --json (and
// nothing without it), gives the same figures for the same seed, and is a table on its own.
TEST(ExportsCommand, MonteCarloResamplesTheClosedTrades) {
  TemporaryDirectory dir;
  ASSERT_TRUE(WriteReportFixture(dir.Path(), MakeExportFixture()).ok());
  struct Refusal {
    const char* arguments;
    const char* message;
  };
  const Refusal refusals[] = {
      {"--monte-carlo 0", "--monte-carlo"},
      {"--monte-carlo 1000001 --json", "--monte-carlo"},
      {"--monte-carlo many", "--monte-carlo"},
      {"--monte-carlo 0x10", "--monte-carlo: needs a whole number in decimal digits"},
      {"--monte-carlo 1e3", "--monte-carlo: needs a whole number in decimal digits"},
      {"--json --seed 5", "--seed requires --monte-carlo"},
      {"--monte-carlo 10 --seed -1", "--seed"},
      {"--monte-carlo 10 --seed x1", "--seed"},
      // Beyond the largest seed: refused, not taken as another seed.
      {"--monte-carlo 10 --seed 18446744073709551616", "a seed is a whole number from 0 to"},
      {"--monte-carlo 10 --seed 99999999999999999999999", "a seed is a whole number from 0 to"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.arguments);
    const Outcome o = Reportgn(dir.Path(), c.arguments);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }

  ASSERT_EQ(Reportgn(dir.Path(), "--json").status, 0);
  EXPECT_FALSE(nlohmann::json::parse(ReadOut(dir.Path())).contains("monteCarlo"));

  ASSERT_EQ(Reportgn(dir.Path(), "--json --monte-carlo 500").status, 0);
  const nlohmann::json first = nlohmann::json::parse(ReadOut(dir.Path()))["monteCarlo"];
  EXPECT_EQ(first["runs"], 500);
  EXPECT_EQ(first["seed"], 1);
  EXPECT_GT(first["trades"].get<int>(), 0);
  EXPECT_LE(first["finalBalance"]["p5"].get<double>(), first["finalBalance"]["p95"].get<double>());
  ASSERT_EQ(Reportgn(dir.Path(), "--monte-carlo 500 --seed 1 --json").status, 0);
  EXPECT_EQ(nlohmann::json::parse(ReadOut(dir.Path()))["monteCarlo"], first);

  ASSERT_EQ(Reportgn(dir.Path(), "--monte-carlo 50 --seed 9").status, 0);
  const std::string table = ReadOut(dir.Path());
  EXPECT_NE(table.find("Monte Carlo: 50 runs over "), std::string::npos) << table;
  EXPECT_NE(table.find("seed 9"), std::string::npos) << table;
  EXPECT_NE(table.find("Final balance"), std::string::npos) << table;
  EXPECT_NE(table.find("Chance of a loss: "), std::string::npos) << table;
  // Seeds are read in decimal as written: the largest, and one with a leading zero.
  ASSERT_EQ(Reportgn(dir.Path(), "--monte-carlo 5 --seed 18446744073709551615").status, 0);
  EXPECT_NE(ReadOut(dir.Path()).find("seed 18446744073709551615"), std::string::npos);
  ASSERT_EQ(Reportgn(dir.Path(), "--monte-carlo 5 --seed 010").status, 0);
  EXPECT_NE(ReadOut(dir.Path()).find("seed 10\n"), std::string::npos) << ReadOut(dir.Path());
  // So are counts: 010 runs are ten, not eight.
  ASSERT_EQ(Reportgn(dir.Path(), "--monte-carlo 010").status, 0);
  EXPECT_NE(ReadOut(dir.Path()).find("Monte Carlo: 10 runs over "), std::string::npos)
      << ReadOut(dir.Path());
}

}  // namespace
}  // namespace vt
