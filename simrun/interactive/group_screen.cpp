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
bool Confirm(ScreenContext& ctx, const std::string& text) {
  ShowNotice(ctx, text);
  PrintRow(ctx, kAcceptOrAnother, 24, 0);
  return KeyCode(WaitKey(ctx)) == key::kEnter;
}

// Picks the groups of an exclusion or inclusion; nothing when the list was left before a group
// was added (the screen is shown again).
std::optional<GroupRestriction> PickGroups(ScreenContext& ctx, const MarketDatabase& db,
                                           GroupChoice kind) {
  GroupRestriction restriction{.choice = kind};
  for (;;) {
    PrintRow(ctx, RestrictionText(restriction), 23, 0);
    const IndustryList list{.groups = db.industries,
                            .size = db.industryCount,
                            .format = DatabaseIndustryFormat(db.stockCount),
                            .clearRow23 = false};
    const std::optional<IndustryChoice> chosen = SelectIndustry(ctx, list);
    if (!chosen) {
      if (restriction.codes.empty()) return std::nullopt;
      return restriction;
    }
    const int16_t code = chosen->record.industryCode;
    if (!Confirm(ctx, NumberText(code) + " (" + chosen->record.name.Trimmed() + ")")) continue;
    std::vector<int16_t>& codes = restriction.codes;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
}

// The stock list until a stock is accepted; nothing when it was left without one.
std::optional<int> PickOneStock(ScreenContext& ctx, const MarketDatabase& db) {
  for (;;) {
    const StockList list{.stocks = db.stocks, .size = db.stockCount};
    const std::optional<StockChoice> chosen = SelectStock(ctx, list);
    if (!chosen) return std::nullopt;
    const std::string text =
        chosen->record.ticker.Trimmed() + " (" + chosen->record.companyName.Trimmed() + ")";
    if (Confirm(ctx, text)) return chosen->stock;
  }
}

// No stock is left by the groups picked: the user picks again.
void NoStocksInGroups(ScreenContext& ctx) {
  ctx.console.Audio().Beep();
  ShowNotice(ctx, "No stocks contained in selected groups");
  PrintRow(ctx, "Any key to reselect industry groups", 24, 0);
  WaitKey(ctx);
}

// Leaving the screen: the previous results go (when that test traded).
void LeaveGroupScreen(const std::string& directory) {
  Check(ClearPreviousResults(directory));
}

}  // namespace

std::optional<UniverseChoice> GroupScreen(const SetupContext& c, int& highlighted) {
  ScreenContext& ctx = c.screen;
  const MarketDatabase& db = c.db;
  const Menu menu = GroupMenu();
  for (;;) {
    ctx.programTitle = "TEST SYSTEM";
    UniverseChoice all{.excluded = std::vector<bool>(static_cast<std::size_t>(db.stockCount)),
                       .available = db.stockCount};
    const MenuChoice choice = ShowMenu(ctx, c.menus, menu, highlighted);
    if (choice.Is(MenuChoice::Kind::kBack)) return std::nullopt;
    if (!choice.IsItem()) continue;
    switch (choice.item) {
      case 1:
        LeaveGroupScreen(c.directory);
        return all;
      case 2:
      case 3: {
        const GroupChoice kind =
            choice.item == 2 ? GroupChoice::kExcludeGroups : GroupChoice::kIncludeOnlyGroups;
        std::optional<UniverseChoice> groups;
        while (const std::optional<GroupRestriction> restriction = PickGroups(ctx, db, kind)) {
          UniverseChoice picked{.restriction = *restriction,
                                .excluded = ExcludedStocks(db, *restriction)};
          picked.available = AvailableCount(picked.excluded);
          if (picked.available > 0) {
            groups = std::move(picked);
            break;
          }
          NoStocksInGroups(ctx);
        }
        if (!groups) continue;
        LeaveGroupScreen(c.directory);
        return groups;
      }
      case 4: {
        const std::optional<int> stock = PickOneStock(ctx, db);
        if (!stock) continue;
        UniverseChoice one = std::move(all);
        one.kind = UniverseKind::kOneStock;
        one.testStocks = {static_cast<int16_t>(*stock)};
        one.label = UniverseLabel(db, 1, false, one.testStocks);
        LeaveGroupScreen(c.directory);
        Check(WriteTestStockList(c.directory, one.testStocks));
        return one;
      }
      default:
        continue;
    }
  }
}

}  // namespace vt
