/*
 * Sets up a directory holding a small database, two stored systems and a configuration, then runs
 * the program against it and gathers what it did. The constructor writes the files, so both kinds
 * of run start from them and leave their results beside them. An interactive run happens inside
 * the test process with scripted keys, and its screens pass through dump files into the returned
 * record. A batch run goes through the shell and yields just an exit status, its output staying in
 * files.
 */
#include "simrun/tests/interactive_fixture.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "data/record_file.h"
#include "data/results_files.h"
#include "data/settings_files.h"
#include "tester/tests/synthetic_market.h"

namespace vt {

FixtureDatabase InteractiveMarket() {
  return MakeSyntheticMarket(20, 120, 7, 4);
}

StoredSystem QuickSystem() {
  StoredSystem s;
  s.system.title.Assign("QUICK: UP 2% IN 4 WEEKS, HELD 3 WEEKS");
  s.rules = {SyntheticRule(172, 4, 2, 1, false), SyntheticRule(44, 0, 3, 0, true)};
  // The counts must match the rules vector: one rule under index 1, then one under index 2.
  s.system.ruleCount[1] = 1;
  s.system.ruleCount[2] = 1;
  return s;
}

InteractiveFixture::InteractiveFixture(const FixtureDatabase& market) {
  Status s = WriteFixtureDatabase(dir_.Path(), market);
  const StoredSystem benchmark = MakeBenchmarkSystem();
  const StoredSystem quick = QuickSystem();
  std::vector<TradingSystem> systems{benchmark.system, quick.system};
  systems[0].dateCreated.Assign("01-02-1990");
  systems[1].dateCreated.Assign("03-04-1991");
  std::vector<Rule> rules = benchmark.rules;
  // Both systems' rules share one file, in the same order as the systems vector.
  rules.insert(rules.end(), quick.rules.begin(), quick.rules.end());
  // Each write runs only if the one before succeeded, so the exception carries the first failure's
  // message.
  if (s) s = WriteAllRecords(dir_.File("sys1db.vtd"), systems);
  if (s) s = WriteAllRecords(dir_.File("sys2db.vtd"), rules);
  if (!s) throw std::runtime_error(s.message());
  WriteConfig(0);
}

void InteractiveFixture::WriteConfig(int graphicsMode) {
  ConfigRecord config = DefaultConfig();
  ApplyGraphicsMode(config, graphicsMode);
  if (config.colourDisplay == 1) ApplyColourTable(config);
  // The qualifier is needed because the member function of the same name hides the free one here.
  const Status s = vt::WriteConfig(dir_.File(kConfigFile), config);
  if (!s) throw std::runtime_error(s.message());
}

int InteractiveFixture::Run::Count(SetupStep step) const {
  return static_cast<int>(std::count(steps.begin(), steps.end(), step));
}

std::vector<std::string> TakeDumpedScreens(const std::string& directory) {
  namespace fs = std::filesystem;
  std::vector<fs::path> dumps;
  for (const fs::directory_entry& e : fs::directory_iterator(directory)) {
    if (e.path().extension() == ".txt") dumps.push_back(e.path());
  }
  // A directory iterator gives no fixed order, so the file names must sort in the order of the
  // waits.
  std::sort(dumps.begin(), dumps.end());
  std::vector<std::string> screens;
  for (const fs::path& dump : dumps) {
    const std::vector<uint8_t> bytes = ReadBytes(dump.string());
    screens.emplace_back(bytes.begin(), bytes.end());
  }
  fs::remove_all(directory);
  return screens;
}

std::string FirstScreenWith(const std::vector<std::string>& screens, const std::string& text) {
  for (const std::string& screen : screens) {
    if (screen.find(text) != std::string::npos) return screen;
  }
  return "";
}

std::string InteractiveFixture::Run::ScreenWith(const std::string& text) const {
  return FirstScreenWith(screens, text);
}

InteractiveFixture::Run InteractiveFixture::Interactive(const std::string& keys, bool tour,
                                                        double time) {
  namespace fs = std::filesystem;
  Run run;
  run.console = std::make_unique<HeadlessConsole>(keys);
  run.console->SetTime(time);
  // The counter gives each run its own directory: screens1, then screens2.
  const fs::path screens = fs::path(dir_.Path()) / ("screens" + std::to_string(++runs_));
  fs::create_directories(screens);
  run.console->DumpScreensAtWaitKeyTo(screens.string());
  SimrunOptions options;
  options.tour = tour;
  options.directory = dir_.Path();
  options.helpFile = VT_SIMRUN_HELP_FILE;
  options.onStep = [&run](SetupStep step) { run.steps.push_back(step); };
  try {
    run.status = RunInteractiveSimrun(*run.console, options);
  } catch (const EndProgram& end) {
    run.endStatus = end.status;
  }
  run.screens = TakeDumpedScreens(screens.string());
  return run;
}

int InteractiveFixture::Batch(const std::string& arguments) {
  // The arguments are pasted in unquoted, so the shell splits them and callers quote where needed.
  const std::string command = "cd '" + dir_.Path() + "' && '" SIMRUN_PATH "' " + arguments +
                              " --quiet > batch.out 2> batch.err < /dev/null";
  const int raw = std::system(command.c_str());
  // The raw value is a wait status, not an exit code; anything but a normal exit of the shell
  // gives -1.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool InteractiveFixture::Exists(const std::string& name) const {
  return FileExists(File(name));
}

std::vector<uint8_t> InteractiveFixture::Bytes(const std::string& name) const {
  return Exists(name) ? ReadBytes(File(name)) : std::vector<uint8_t>{};
}

std::string InteractiveFixture::Results() const {
  std::string all;
  for (const char* name : {kSummaryFile, kTransactionFile, kStockListFile, kWeeklySeriesFile}) {
    const std::vector<uint8_t> bytes = Bytes(name);
    // The separator follows even a missing file, so the others keep their places when two results
    // are compared.
    all += std::string(bytes.begin(), bytes.end()) + " | ";
  }
  return all;
}

}  // namespace vt
