// The chart of a tested stock with its trades: the one place where the report program calls the
// shared stock chart.
#include "reports/report_session.h"
#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

void ShowTestedStockChart(ReportSession& s, int stock) {
  // Until the shared chart lands: the stock's name and a key to go on.
  ScreenContext& ctx = s.ctx;
  SetNormalColours(ctx);
  ClearScreen(ctx);
  const StockRecord& record = s.db.Stock(stock);
  PrintRow(ctx, record.companyName.Trimmed() + " (" + record.ticker.Trimmed() + ")", 1, 1);
  ctx.Screen().Locate(25, 1);
  if (s.ctx.QuickTour()) {
    ctx.Screen().Print("ANY KEY FOR NEXT STEP");
    TourWaitKey(ctx, true);
  } else {
    ctx.Screen().Print("Esc= Menu \xB3 Any Key= More Trades \xB3 Shift-PrSc= Print Screen");
    while (KeyCode(WaitKey(ctx)) != key::kEsc) {
    }
  }
  SetNormalColours(ctx);
  ClearScreen(ctx);
}

}  // namespace vt
