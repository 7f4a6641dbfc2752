// Screen 2 of the set-up: every available stock, or a random list of them (the Standard list
// drawn from a fixed seed, a New one from the clock); the drawn list is shown by its tickers.
#include <optional>
#include <string>
#include <vector>

#include "data/results_files.h"
#include "screen/help_viewer.h"
#include "screen/prompts.h"
#include "screen/zones.h"
#include "simrun/interactive/setup_menus.h"
#include "simrun/interactive/setup_screens.h"

namespace vt {

void ShowRestriction(ScreenContext& ctx, const UniverseChoice& universe) {
  PrintRow(ctx, "Industry Group Restrictions:", 21, 0);
  PrintRow(ctx, "     " + RestrictionText(universe.restriction), 22, 0);
  PrintRow(ctx,
           "     Number of Stocks Available from Included Industry Groups: " +
               std::to_string(universe.available),
           23, 0);
}

namespace {

// Draws the list of n stocks with the program's generator as it stands, shows the tickers,
// writes the tested stock list and waits for a key; returns the list.
std::vector<int16_t> DrawList(const SetupContext& c, const std::vector<bool>& excluded, int n,
                              StockDrawRandom& random, const std::string& message) {
  ScreenContext& ctx = c.screen;
  TextScreen& screen = ctx.Screen();
  ClearRows(ctx, 6, 19);
  ClearRows(ctx, 24, 25);
  PrintRow(ctx, message, 6, 1);
  std::vector<int16_t> stocks = DrawStockList(c.db, excluded, n, random);
  SetNormalColours(ctx);
  for (int i = 1; i <= static_cast<int>(stocks.size()); ++i) {
    const int stock = stocks[static_cast<std::size_t>(i - 1)];
    // Nine tickers to a row over eleven rows; later ones wrap to the first rows again.
    screen.Locate((i / 9) % 11 + 8, (i % 9) * 6 + 12);
    screen.Print(c.db.stocks[static_cast<std::size_t>(stock - 1)].ticker.Raw());
  }
  Check(WriteTestStockList(c.directory, stocks));
  ClearRows(ctx, 24, 24);
  if (ctx.QuickTour()) {
    ShowTourBanner(ctx);
    TourWaitKey(ctx);
  } else {
    WaitKey(ctx);
  }
  return stocks;
}

// The Standard or the New list: the generator is seeded; false for Esc.
bool ChooseSeed(ScreenContext& ctx, StockDrawRandom& random) {
  if (ctx.QuickTour()) {
    random.Seed(kStandardListSeed);
    return true;
  }
  for (;;) {
    TextScreen& screen = ctx.Screen();
    ClearRows(ctx, 24, 24);
    screen.Locate(24, 1);
    SetHighlightColours(ctx);
    screen.Print("S");
    SetNormalColours(ctx);
    screen.Print("tandard set or ");
    SetHighlightColours(ctx);
    screen.Print("N");
    SetNormalColours(ctx);
    screen.Print("ew set?");
    PrintRow(ctx, std::string("F1=Help ") + cp::kVertical + " Esc=Back Up", 25, 0);
    for (;;) {
      const std::string key = UpperKey(WaitKey(ctx));
      const int code = KeyCode(key);
      if (code == key::kEsc) return false;
      if (key == "S") {
        random.Seed(kStandardListSeed);
        return true;
      }
      if (key == "N") {
        random.Seed(static_cast<uint32_t>(ctx.console.Time().SecondsSinceMidnight() * 1000));
        return true;
      }
      if (code == key::kF1) {
        ShowHelp(ctx, HelpTopic::kRandomStocks);
        break;  // ask again
      }
    }
  }
}

// The number of stocks of a random list; 0 for Esc.
int AskCount(ScreenContext& ctx, int available) {
  if (ctx.QuickTour()) return 2;
  const int largest = LargestRandomCount(available);
  for (;;) {
    PrintRow(ctx, "Enter number of stocks to select", 24, 0);
    ctx.Screen().Locate(24, 34);
    const NumberInput entry = InputNumber(ctx, 1, largest, EmptyEntry::kEnds);
    if (entry.Escaped()) return 0;
    if (entry.HasNumber()) return static_cast<int>(entry.value);
  }
}

}  // namespace

std::optional<UniverseChoice> StockScreen(const SetupContext& c, int& highlighted,
                                          const UniverseChoice& groups, StockDrawRandom& random) {
  ScreenContext& ctx = c.screen;
  for (;;) {
    ctx.programTitle = "TEST SYSTEM";
    const Menu menu = StockMenu(groups.available);
    DrawScreenFrame(ctx, c.menus, menu);
    ShowRestriction(ctx, groups);
    DrawMenu(ctx, c.menus, menu, highlighted);
    const MenuChoice choice = MenuSelect(ctx, c.menus, menu, highlighted);
    if (choice.Is(MenuChoice::Kind::kBack) || choice.Is(MenuChoice::Kind::kFirstMenu)) {
      return std::nullopt;
    }
    if (!choice.IsItem()) continue;
    UniverseChoice universe = groups;
    if (choice.item == 1) {
      if (groups.restriction.choice == GroupChoice::kAllGroups) {
        PrintRow(ctx, "TESTING SYSTEM FOR ALL STOCKS IN DATABASE", 2, 1);
        universe.kind = UniverseKind::kAllStocks;
        universe.testStocks.clear();
        universe.label = "ALL STOCKS";
        return universe;
      }
      PrintRow(ctx, "TESTING SYSTEM FOR ALL STOCKS IN SELECTED IND. GROUPS", 2, 1);
      universe.kind = UniverseKind::kSelectedGroups;
      universe.testStocks =
          DrawList(c, groups.excluded, groups.available, random, "Finding Stocks...");
      universe.label = std::to_string(universe.testStocks.size()) + " SELECT";
      return universe;
    }
    if (choice.item == 2) {
      PrintRow(ctx, "TESTING SYSTEM FOR RANDOM LIST OF STOCKS", 2, 1);
      const int count = AskCount(ctx, groups.available);
      if (count == 0 || !ChooseSeed(ctx, random)) continue;
      universe.kind = UniverseKind::kRandomList;
      universe.testStocks = DrawList(c, groups.excluded, count, random, "Selecting Stocks...");
      universe.label = UniverseLabel(c.db, 1, true, universe.testStocks);
      return universe;
    }
  }
}

}  // namespace vt
