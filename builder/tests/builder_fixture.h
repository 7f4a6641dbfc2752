// Runs rulebild in-process on the headless console in a scratch directory, and reads back what
// it left in the system files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "builder/builder_program.h"
#include "data/record_file.h"
#include "data/system_records.h"
#include "platform/headless_console.h"
#include "systems/system_files.h"

namespace vt {

struct BuilderRun {
  Status status;
  bool endedByEndProgram = false;
  int endStatus = 0;
  std::vector<std::string> screens;  // the screen at every key wait, in order (golden texts)
  std::string finalScreen;
  std::string finalGolden;  // the last screen as a golden text
  double secondsTaken = 0;  // by the console's clock (pauses advance it)
  std::size_t keysLeft = 0;
  bool Shown(const std::string& text) const {
    for (const std::string& s : screens) {
      if (s.find(text) != std::string::npos) return true;
    }
    return finalScreen.find(text) != std::string::npos;
  }
};

class BuilderFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the builder with an argument ("", "M", "D") on a key script.
  BuilderRun Run(const std::string& argument, const std::string& keys, bool keepScreens = false);

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<uint8_t> Bytes(const std::string& name) const;
  std::vector<TradingSystem> Systems() const;
  std::vector<Rule> Rules() const;
  // Writes the two system files from records.
  void WriteFiles(const std::vector<TradingSystem>& systems, const std::vector<Rule>& rules);

  std::filesystem::path dir_;
};

// The n-th screen recorded at a key wait whose text (not its colours) shows `text`; "" when none.
std::string ScreenShowing(const BuilderRun& run, const std::string& text, int nth = 1);
// Row r (1-based) of a recorded screen, as UTF-8 without the closing "|".
std::string RowOf(const std::string& screen, int row);
// A golden text against builder/tests/golden/<name>.txt: "" when equal (VANTREL_UPDATE_GOLDEN=1
// writes the file).
std::string CheckBuilderGolden(const std::string& screen, const std::string& name);

// Small builders of records for catalogue tests.
TradingSystem MakeSystem(const std::string& title, int buy, int sell, int sellShort = 0,
                         int coverShort = 0);
Rule MakeStoredRule(const std::string& text, int kind = 44);

}  // namespace vt
