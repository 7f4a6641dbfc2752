// Screen 1 of the set-up: the industry-group restrictions (all groups, some excluded, only some
// included) or one stock alone.
#include <algorithm>
#include <optional>
#include <string>

#include "data/results_files.h"
#include "screen/prompts.h"
#include "screen/views/selection_lists.h"
#include "screen/zones.h"
#include "simrun/interactive/previous_results.h"
#include "simrun/interactive/setup_menus.h"
#include "simrun/interactive/setup_screens.h"
#include "text/number_text.h"

namespace vt {

namespace {

constexpr const char* kAcceptOrAnother = "Hit Enter to Accept or any other key to choose another";

// Shows a choice in a notice and asks for Enter; true when accepted.
bool Confirm(SimrunSession& s, const std::string& text) {
  ScreenContext& ctx = s.screen;
  ShowNotice(ctx, text);
  PrintRow(ctx, kAcceptOrAnother, 24, 0);
  return KeyCode(WaitKey(ctx)) == key::kEnter;
}

// Picks the groups of an exclusion or inclusion. False when the list was left before a group
// was added (the screen is shown again).
bool PickGroups(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  s.restriction.codes.clear();
  for (;;) {
    PrintRow(ctx, RestrictionText(s.restriction), 23, 0);
    const IndustryList list{.groups = s.db.industries,
                            .size = s.db.industryCount,
                            .format = DatabaseIndustryFormat(s.db.stockCount),
                            .clearRow23 = false};
    const std::optional<IndustryChoice> chosen = SelectIndustry(ctx, list);
    if (!chosen) return !s.restriction.codes.empty();
    const int16_t code = chosen->record.industryCode;
    if (!Confirm(s, NumberText(code) + " (" + chosen->record.name.Trimmed() + ")")) continue;
    std::vector<int16_t>& codes = s.restriction.codes;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
}

// The stock list until a stock is accepted; nothing when it was left without one.
std::optional<int> PickOneStock(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  for (;;) {
    const StockList list{.stocks = s.db.stocks, .size = s.db.stockCount};
    const std::optional<StockChoice> chosen = SelectStock(ctx, list);
    if (!chosen) return std::nullopt;
    const std::string text =
        chosen->record.ticker.Trimmed() + " (" + chosen->record.companyName.Trimmed() + ")";
    if (Confirm(s, text)) return chosen->stock;
  }
}

// No stock is left by the groups picked: the user picks again.
void NoStocksInGroups(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  ctx.console.Audio().Beep();
  ShowNotice(ctx, "No stocks contained in selected groups");
  PrintRow(ctx, "Any key to reselect industry groups", 24, 0);
  WaitKey(ctx);
}

// Leaving the screen: the previous results go (when that test traded).
void LeaveGroupScreen(SimrunSession& s) {
  Check(ClearPreviousResults(s.directory));
}

}  // namespace

SetupStep GroupScreen(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  const Menu menu = GroupMenu();
  for (;;) {
    ctx.programTitle = "TEST SYSTEM";
    s.restriction = GroupRestriction{};
    s.excluded.assign(static_cast<std::size_t>(s.db.stockCount), false);
    const MenuChoice choice = ShowMenu(ctx, s.menus, menu, s.highlighted[kGroupMenu]);
    if (choice.Is(MenuChoice::Kind::kBack)) return SetupStep::kEnd;
    if (!choice.IsItem()) continue;
    switch (choice.item) {
      case 1:
        s.available = s.db.stockCount;
        LeaveGroupScreen(s);
        return SetupStep::kStocks;
      case 2:
      case 3: {
        s.restriction.choice =
            choice.item == 2 ? GroupChoice::kExcludeGroups : GroupChoice::kIncludeOnlyGroups;
        bool picked = false;
        while ((picked = PickGroups(s))) {
          s.excluded = ExcludedStocks(s.db, s.restriction);
          s.available = AvailableCount(s.excluded);
          if (s.available > 0) break;
          NoStocksInGroups(s);
        }
        if (!picked) continue;
        LeaveGroupScreen(s);
        return SetupStep::kStocks;
      }
      case 4: {
        const std::optional<int> stock = PickOneStock(s);
        if (!stock) continue;
        s.universe = UniverseKind::kOneStock;
        s.universeMode = 1;
        s.testStocks = {static_cast<int16_t>(*stock)};
        s.universeLabel = UniverseLabel(s.db, 1, false, s.testStocks);
        LeaveGroupScreen(s);
        Check(WriteTestStockList(s.directory, s.testStocks));
        return SetupStep::kTimeFrame;
      }
      default:
        continue;
    }
  }
}

}  // namespace vt
