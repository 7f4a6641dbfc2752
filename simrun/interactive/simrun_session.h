// What the interactive back-tester holds while it runs, in the parts its screens use: the
// surroundings every screen works in and none changes (SetupContext), the choices of the set-up
// that make the test (TestChoices: the system, the universe, the time frame), and the display
// state kept between visits of the set-up menus (SetupHighlights). Each screen is handed the
// parts it reads and returns what it chose; the program keeps the choices.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/market_database.h"
#include "data/status.h"
#include "screen/menu_engine.h"
#include "screen/screen_context.h"
#include "systems/system_files.h"
#include "tester/backtest_setup.h"

namespace vt {

// A file of the folder the program works in ("" = the current directory).
inline std::string FileIn(const std::string& directory, const std::string& name) {
  return directory.empty() ? name : directory + "/" + name;
}

// What every screen works in: the screen library's context, the folder of every file, the quick
// tour, how the set-up menus are drawn and the market database.
struct SetupContext {
  ScreenContext& screen;
  const std::string& directory;  // "" = the current directory
  bool tour = false;             // started with "D"
  const MenuProgram& menus;      // footer, rows, help file
  const MarketDatabase& db;

  std::string File(const std::string& name) const { return FileIn(directory, name); }
};

// How the universe was chosen.
enum class UniverseKind {
  kAllStocks,       // every stock of the database (no list)
  kSelectedGroups,  // every stock the group restriction leaves, in drawn order
  kRandomList,
  kOneStock,
};

// The universe mode of the engine and the results files: 0 for every stock of the database,
// 1 for a list.
inline int UniverseMode(UniverseKind kind) {
  return kind == UniverseKind::kAllStocks ? 0 : 1;
}

// The universe as screens 1 and 2 choose it: screen 1 the group restriction and the stocks it
// leaves (or one stock, which makes the universe), screen 2 the rest.
struct UniverseChoice {
  GroupRestriction restriction;
  std::vector<bool> excluded;  // per database stock
  int available = 0;
  UniverseKind kind = UniverseKind::kAllStocks;
  std::vector<int16_t> testStocks;
  std::string label;
};

// The system chosen in the list.
struct ChosenSystem {
  int number = 0;
  SystemRules rules;
};

// What the set-up chose: what the test runs.
struct TestChoices {
  ChosenSystem system;
  UniverseChoice universe;
  TimeFrame frame;
};

// The highlighted item of each set-up menu (by setup_menus.h's menu numbers), kept between
// visits.
struct SetupHighlights {
  int item[4] = {0, 1, 1, 1};
};

// A file error the screens cannot go on from: the program ends with its message.
struct SimrunFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
inline void Check(const Status& status) {
  if (!status) throw SimrunFailure(status.message());
}

}  // namespace vt
