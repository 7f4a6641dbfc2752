// Screen 2 of the set-up: every available stock, or a random list of them (the Standard list
// drawn from a fixed seed, a New one from the clock); the drawn list is shown by its tickers.
#include <string>

#include "data/results_files.h"
#include "screen/help_viewer.h"
#include "screen/prompts.h"
#include "screen/zones.h"
#include "simrun/interactive/setup_menus.h"
#include "simrun/interactive/setup_screens.h"

namespace vt {

void ShowRestriction(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  PrintRow(ctx, "Industry Group Restrictions:", 21, 0);
  PrintRow(ctx, "     " + RestrictionText(s.restriction), 22, 0);
  PrintRow(ctx,
           "     Number of Stocks Available from Included Industry Groups: " +
               std::to_string(s.available),
           23, 0);
}

namespace {

// Draws the list of n stocks with the program's generator as it stands, shows the tickers,
// writes the tested stock list and waits for a key.
void DrawList(SimrunSession& s, int n, const std::string& message) {
  ScreenContext& ctx = s.screen;
  TextScreen& screen = ctx.Screen();
  ClearRows(ctx, 6, 19);
  ClearRows(ctx, 24, 25);
  PrintRow(ctx, message, 6, 1);
  s.testStocks = DrawStockList(s.db, s.excluded, n, s.random);
  SetNormalColours(ctx);
  for (int i = 1; i <= static_cast<int>(s.testStocks.size()); ++i) {
    const int stock = s.testStocks[static_cast<std::size_t>(i - 1)];
    // Nine tickers to a row over eleven rows; later ones wrap to the first rows again.
    screen.Locate((i / 9) % 11 + 8, (i % 9) * 6 + 12);
    screen.Print(s.db.stocks[static_cast<std::size_t>(stock - 1)].ticker.Raw());
  }
  Check(WriteTestStockList(s.directory, s.testStocks));
  ClearRows(ctx, 24, 24);
  if (ctx.QuickTour()) {
    ShowTourBanner(ctx);
    TourWaitKey(ctx);
  } else {
    WaitKey(ctx);
  }
}

// The Standard or the New list: the generator is seeded; false for Esc.
bool ChooseSeed(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  if (ctx.QuickTour()) {
    s.random.Seed(kStandardListSeed);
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
        s.random.Seed(kStandardListSeed);
        return true;
      }
      if (key == "N") {
        s.random.Seed(static_cast<uint32_t>(ctx.console.Time().SecondsSinceMidnight() * 1000));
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
int AskCount(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  if (ctx.QuickTour()) return 2;
  const int largest = LargestRandomCount(s.available);
  for (;;) {
    PrintRow(ctx, "Enter number of stocks to select", 24, 0);
    ctx.Screen().Locate(24, 34);
    const NumberInput entry = InputNumber(ctx, 1, largest, EmptyEntry::kEnds);
    if (entry.Escaped()) return 0;
    if (entry.HasNumber()) return static_cast<int>(entry.value);
  }
}

}  // namespace

SetupStep StockScreen(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  for (;;) {
    ctx.programTitle = "TEST SYSTEM";
    const Menu menu = StockMenu(s.available);
    DrawScreenFrame(ctx, s.menus, menu);
    ShowRestriction(s);
    DrawMenu(ctx, s.menus, menu, s.highlighted[kStockMenu]);
    const MenuChoice choice = MenuSelect(ctx, s.menus, menu, s.highlighted[kStockMenu]);
    if (choice.Is(MenuChoice::Kind::kBack) || choice.Is(MenuChoice::Kind::kFirstMenu)) {
      return SetupStep::kGroups;
    }
    if (!choice.IsItem()) continue;
    if (choice.item == 1) {
      if (s.restriction.choice == GroupChoice::kAllGroups) {
        PrintRow(ctx, "TESTING SYSTEM FOR ALL STOCKS IN DATABASE", 2, 1);
        s.universe = UniverseKind::kAllStocks;
        s.universeMode = 0;
        s.testStocks.clear();
        s.universeLabel = "ALL STOCKS";
        return SetupStep::kTimeFrame;
      }
      PrintRow(ctx, "TESTING SYSTEM FOR ALL STOCKS IN SELECTED IND. GROUPS", 2, 1);
      s.universe = UniverseKind::kSelectedGroups;
      s.universeMode = 1;
      DrawList(s, s.available, "Finding Stocks...");
      s.universeLabel = std::to_string(s.testStocks.size()) + " SELECT";
      return SetupStep::kTimeFrame;
    }
    if (choice.item == 2) {
      PrintRow(ctx, "TESTING SYSTEM FOR RANDOM LIST OF STOCKS", 2, 1);
      const int count = AskCount(s);
      if (count == 0 || !ChooseSeed(s)) continue;
      s.universe = UniverseKind::kRandomList;
      s.universeMode = 1;
      DrawList(s, count, "Selecting Stocks...");
      s.universeLabel = UniverseLabel(s.db, 1, true, s.testStocks);
      return SetupStep::kTimeFrame;
    }
  }
}

}  // namespace vt
