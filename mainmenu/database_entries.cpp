// DATABASE / View Individual Stock Data, View Industry Group Data, View Stock Indexes and Graph
// Individual Stock Data: the database is opened for the entry and closed after it.
#include <optional>

#include "data/market_database.h"
#include "mainmenu/main_menu_session.h"
#include "mainmenu/viewers.h"
#include "screen/prompts.h"
#include "screen/views/selection_lists.h"
#include "screen/views/stock_chart.h"
#include "screen/zones.h"
#include "text/activity.h"

namespace vt {

namespace {

// Picks stocks one after another and shows each, until none is chosen.
template <typename Show>
void EachChosenStock(ScreenContext& ctx, const MarketDatabase& db, Show show) {
  const StockList list{.stocks = db.stocks, .size = db.stockCount};
  while (const std::optional<StockChoice> chosen = SelectStock(ctx, list)) show(chosen->stock);
}

}  // namespace

void ViewDatabase(ScreenContext& ctx, const MenuFolders& folders, MainAction action) {
  Activity doing("viewing the market database");
  MarketDatabase db;
  if (const Status opened = OpenMarketDatabase(folders.Directory(), db); !opened) {
    NoticeAndKey(ctx, "The market database cannot be opened: " + opened.message() +
                          ". DATABASE / Add to Database tells how to import one.");
    return;
  }
  switch (action) {
    case MainAction::kViewStockData:
      EachChosenStock(ctx, db, [&](int stock) { ViewStockData(ctx, db, stock); });
      break;
    case MainAction::kViewIndustryData: {
      const IndustryList list{.groups = db.industries,
                              .size = db.industryCount,
                              .format = DatabaseIndustryFormat(db.stockCount)};
      while (const std::optional<IndustryChoice> chosen = SelectIndustry(ctx, list)) {
        ViewIndustryData(ctx, db, chosen->group);
      }
      ClearScreen(ctx);
      break;
    }
    case MainAction::kViewIndexes:
      ViewIndexes(ctx, db);
      ClearScreen(ctx);
      break;
    case MainAction::kGraphStockData:
      EachChosenStock(ctx, db, [&](int stock) { ShowStockChart(ctx, db, stock); });
      ClearScreen(ctx);
      break;
    default:
      break;
  }
}

}  // namespace vt
