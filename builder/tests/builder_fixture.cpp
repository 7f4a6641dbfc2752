/*
 * Runs the builder without a terminal, on scripted keys and in a private directory, and gives
 * tests its files and screens to check. SetUp creates the directory, WriteFiles can seed it, Run
 * plays one session in it, and Systems and Rules decode what the session left there. The screen
 * helpers search the dumps that Run collects only when asked to keep screens. A test may call Run
 * repeatedly, each run starting from the files of the one before.
 */
#include "builder/tests/builder_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/golden_screen.h"

namespace vt {

void BuilderFixture::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // Names of parameterized tests contain slashes, which would act as path separators in the
  // directory name.
  std::replace(name.begin(), name.end(), '/', '_');
  // A directory of this run's own: the same test run at the same time elsewhere on the machine
  // (another build's suite) must not clear or fill it.
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("vt_builder_" + name + "_XXXXXX")).string();
  // mkdtemp writes the final name over the X's in place, so pattern must be a modifiable string
  // and is the real path afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot create a directory in " << pattern;
  dir_ = pattern;
}

void BuilderFixture::TearDown() {
  // The directory of a failed test is left for inspection. This also covers a failed SetUp, where
  // dir_ was never assigned.
  if (!HasFailure()) std::filesystem::remove_all(dir_);
}

BuilderRun BuilderFixture::Run(const std::string& argument, const std::string& keys,
                               bool keepScreens) {
  BuilderRun run;
  HeadlessConsole console(keys);
  // A fixed date makes the creation date in saved records and on screens the same in every run.
  console.SetDate({1991, 3, 7});
  const std::filesystem::path screens = dir_ / "screens";
  if (keepScreens) {
    // Dumps left by an earlier run in the same test would otherwise be collected with the new
    // ones.
    std::filesystem::remove_all(screens);
    std::filesystem::create_directories(screens);
    console.DumpScreensAtWaitKeyTo(screens.string());
  }
  BuilderOptions options;
  options.argument = argument;
  options.directory = dir_.string();
  options.helpFile = VT_BUILDER_HELP_FILE;
  const double started = console.Time().MonotonicSeconds();
  // EndProgram is one of the builder's ways to end, for instance on F10 in the tour, so it is
  // recorded as a result and the screens are still gathered below.
  try {
    run.status = RunBuilder(console, options);
  } catch (const EndProgram& end) {
    run.endedByEndProgram = true;
    run.endStatus = end.status;
  }
  run.finalScreen = console.Screen().Text();
  run.finalGolden = console.GoldenScreen();
  run.secondsTaken = console.Time().MonotonicSeconds() - started;
  run.keysLeft = console.KeysLeft();
  if (keepScreens) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(screens)) {
      files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes the order of run.screens follow the
    // file names.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f);
      std::stringstream text;
      text << in.rdbuf();
      run.screens.push_back(text.str());
    }
    std::filesystem::remove_all(screens);
  }
  return run;
}

std::vector<uint8_t> BuilderFixture::Bytes(const std::string& name) const {
  std::vector<uint8_t> bytes;
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(ReadFileBytes(Path(name), bytes, true).ok());
  return bytes;
}

std::vector<TradingSystem> BuilderFixture::Systems() const {
  return DecodeAll<TradingSystem>(Bytes(kCatalogueFile));
}

std::vector<Rule> BuilderFixture::Rules() const {
  return DecodeAll<Rule>(Bytes(kRuleFile));
}

void BuilderFixture::WriteFiles(const std::vector<TradingSystem>& systems,
                                const std::vector<Rule>& rules) {
  // A failure here leaves only this function, so the rules are not written but the calling test
  // goes on.
  ASSERT_TRUE(WriteAllRecords(Path(kCatalogueFile), systems).ok());
  ASSERT_TRUE(WriteAllRecords(Path(kRuleFile), rules).ok());
}

// Counts matching screens from 1, not occurrences: a screen showing the text twice counts once.
// The colour section is left out of the search but is part of the returned screen. The result is
// empty when fewer than nth screens match.
std::string ScreenShowing(const BuilderRun& run, const std::string& text, int nth) {
  for (const std::string& screen : run.screens) {
    const std::string rows = screen.substr(0, screen.find("--- colours ---"));
    if (rows.find(text) != std::string::npos && --nth == 0) return screen;
  }
  return "";
}

// Rows count from 1, so row 3 starts after the second newline. A row past the end gives an empty
// string, and one closing '|' is dropped from the line.
std::string RowOf(const std::string& screen, int row) {
  std::size_t at = 0;
  for (int r = 1; r < row && at != std::string::npos; ++r) {
    at = screen.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return "";
  std::string line = screen.substr(at, screen.find('\n', at) - at);
  if (!line.empty() && line.back() == '|') line.pop_back();
  return line;
}

std::string CheckBuilderGolden(const std::string& screen, const std::string& name) {
  // ScreenShowing returns an empty string when nothing matches; this reports that case by name
  // instead of comparing an empty text.
  if (screen.empty()) return "no screen for " + name;
  return CheckGoldenText(screen, std::string(VT_GOLDEN_DIR) + "/" + name + ".txt");
}

TradingSystem MakeSystem(const std::string& title, int buy, int sell, int sellShort,
                         int coverShort) {
  TradingSystem s;
  s.title.Assign(title);
  // Index 0 is unused, so the four classes sit at 1 to 4.
  s.ruleCount = {0, static_cast<int16_t>(buy), static_cast<int16_t>(sell),
                 static_cast<int16_t>(sellShort), static_cast<int16_t>(coverShort)};
  s.dateCreated.Assign("01-02-1990");
  return s;
}

Rule MakeStoredRule(const std::string& text, int kind) {
  Rule r;
  r.text.Assign(text);
  r.kind = static_cast<int16_t>(kind);
  r.variable = 4;
  r.object = 1;
  r.value = 12;
  return r;
}

}  // namespace vt
