// Everything the interactive back-tester holds while it runs: the screen library's context, the
// files it works on, the system chosen, and the choices of the set-up screens, which stay as set
// while the user moves back and forth between the screens.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/market_database.h"
#include "data/settings_records.h"
#include "data/status.h"
#include "screen/menu_engine.h"
#include "screen/screen_context.h"
#include "simrun/interactive/interactive_program.h"
#include "systems/system_files.h"
#include "tester/backtest_rules.h"
#include "tester/backtest_setup.h"
#include "tester/stock_draw_random.h"

namespace vt {

// How the universe was chosen.
enum class UniverseKind {
  kAllStocks,       // every stock of the database (no list)
  kSelectedGroups,  // every stock the group restriction leaves, in drawn order
  kRandomList,
  kOneStock,
};

struct SimrunSession {
  explicit SimrunSession(ScreenContext& screenContext) : screen(screenContext) {}

  ScreenContext& screen;
  std::string directory;  // of every file; "" = the current directory
  bool tour = false;      // started with "D"
  MenuProgram menus;      // how the set-up menus are drawn (footer, rows, help file)

  MarketDatabase db;
  Catalogue catalogue;
  int systemNumber = 0;
  SystemRules system;

  // Screen 1.
  GroupRestriction restriction;
  std::vector<bool> excluded;  // per database stock
  int available = 0;
  // The universe (screens 1 and 2).
  UniverseKind universe = UniverseKind::kAllStocks;
  int universeMode = 0;
  std::vector<int16_t> testStocks;
  std::string universeLabel;
  // The program's generator of the stock draw: reseeded for a random list, left where it stands
  // for all the stocks of selected groups.
  StockDrawRandom random;
  // Screen 3.
  TimeFrame frame;
  // The highlighted item of each set-up menu, kept between visits.
  int highlighted[4] = {0, 1, 1, 1};

  std::string File(const std::string& name) const {
    return directory.empty() ? name : directory + "/" + name;
  }
};

// A file error the screens cannot go on from: the program ends with its message.
struct SimrunFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
inline void Check(const Status& status) {
  if (!status) throw SimrunFailure(status.message());
}

}  // namespace vt
