#include "screen/views/stock_chart.h"

#include <algorithm>
#include <string>

#include "charts/stock_chart.h"
#include "data/conversions.h"
#include "data/dates.h"
#include "screen/prompts.h"
#include "screen/views/display_mode.h"
#include "screen/views/trade_list.h"
#include "screen/zones.h"
#include "text/number_text.h"

namespace vt {
namespace {

constexpr int kTextColour = 15;  // what PRINT writes on a graphics screen

charts::StockChartInput ChartInput(const ScreenContext& ctx, const MarketDatabase& db, int stock,
                                   int first, int last) {
  charts::StockChartInput in;
  const StockRecord& s = db.Stock(stock);
  in.title = s.companyName.Trimmed() + " (" + s.ticker.Trimmed() + ") " +
             db.Industry(s.industryIndex).name.Trimmed();
  in.firstWeek = first, in.lastWeek = last;
  for (int w = first; w <= last; ++w) {
    charts::StockChartWeek week;
    // A week outside the stock's listing span holds prices filled in by the import, never
    // traded: it is charted as not listed, without them.
    week.listed = db.Listed(w, stock);
    if (week.listed) {
      const WeeklyRecord r = db.Weekly(w, stock);
      week.high = AdjustedPrice(r.high, s.priceDivisor);
      week.low = AdjustedPrice(r.low, s.priceDivisor);
      week.close = AdjustedPrice(r.close, s.priceDivisor);
      week.volume = VolumeThousands(r.volume, s.priceDivisor);
    }
    const CalendarRecord& c = db.Calendar(w);
    if (CalendarMonth(c) == 1 && CalendarDay(c) <= 7)
      week.yearBegins = FourDigitYear(CalendarYear2(c));
    in.weeks.push_back(week);
  }
  in.colourDisplay = ctx.config.colourDisplay != 0;
  in.format = [](double value, std::string_view picture) { return FitPicture(value, picture); };
  return in;
}

void PrintAt(TextScreen& screen, int row, int column, std::string_view text, int colour) {
  screen.SetColour(colour, 0);
  screen.Locate(row, column);
  screen.Print(text);
}

// A prompt for the last row cut to the width of the screen, at the last separator (or blank)
// that fits: a longer text would wrap and scroll the screen.
std::string FitRow(std::string_view text, int columns) {
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  if (text.size() <= width) return std::string(text);
  for (std::string_view cut : {" \xB3 ", " "}) {
    const std::size_t at = text.rfind(cut, width);
    if (at != std::string_view::npos && at > 0 && at <= width) {
      return std::string(text.substr(0, at));
    }
  }
  return std::string(text.substr(0, width));
}

// Where the heading is broken on a screen narrower than a line: over the trades' opening
// parts, then over their closing parts on the next row.
constexpr std::size_t kClosingHeading = 33;

// The trade list under the chart, a page at a time, until Esc (in the tour: two keys). On a
// screen of 40 columns each trade takes two rows, and the heading two rows from one row higher.
void PageTradeList(ScreenContext& ctx, const StockTrades& trades,
                   const charts::StockChartLayout& layout) {
  TextScreen& screen = ctx.Screen();
  const int heading = layout.tradeListHeadingRow, rows = screen.Rows();
  const int headingColour = ctx.config.colourDisplay != 0 ? layout.frameColour : kTextColour;
  const std::string_view headingText = kTradeListHeading;
  const bool twoRows = screen.Columns() < static_cast<int>(headingText.size());
  if (twoRows) {
    PrintAt(screen, heading - 1, 1, headingText.substr(0, kClosingHeading), headingColour);
    PrintAt(screen, heading, 1, headingText.substr(kClosingHeading), headingColour);
  } else {
    PrintAt(screen, heading, 1, headingText, headingColour);
  }
  PrintAt(
      screen, rows, 1,
      FitRow(ctx.QuickTour() ? "ANY KEY FOR NEXT STEP"
                             : "Esc= Menu \xB3 Any Key= More Trades \xB3 Shift-PrSc= Print Screen",
             screen.Columns()),
      kTextColour);
  screen.SetPrintArea(heading + 1, rows - 1);
  const int listRows = rows - heading - 1;
  TradeListPages pages(twoRows ? trades.twoRowLines : trades.lines,
                       twoRows ? listRows / 2 : listRows);
  for (;;) {
    screen.SetColour(kTextColour, 0);
    int row = heading + 1;
    for (const std::string& line : pages.Next()) {
      screen.Locate(row, 1);
      screen.Print(line);  // a line break goes on to the next row
      row += twoRows ? 2 : 1;
    }
    const std::string key = WaitKey(ctx);
    if (ctx.QuickTour()) {
      TourWaitKey(ctx, true);
      break;
    }
    if (KeyCode(key) == key::kEsc) break;
    screen.SetColour(0, 0);
    screen.ClearPrintArea();
  }
  screen.ResetPrintArea();
}

}  // namespace

void ShowStockChart(ScreenContext& ctx, const MarketDatabase& db, int stock,
                    const ChartedTest* test) {
  ShowNotice(ctx, "Please wait...");
  int first = 1, last = std::max(db.weekCount, 1);
  if (test) {
    first = std::clamp(test->firstWeek, 1, last);
    last = std::clamp(test->lastWeek, first, last);
  }
  charts::StockChartInput input = ChartInput(ctx, db, stock, first, last);
  StockTrades trades;
  if (test) {
    trades = GatherStockTrades(db, stock, test->transactions, test->positions);
    input.reportMode = true;
    input.trades = trades.marks;
  }
  Graphics& g = ctx.console.Gfx();
  const int mode = ctx.config.graphicsMode;
  std::string reason = NoChartReason(ctx.console.Capabilities(), mode);
  if (reason.empty() && !g.ModeAvailable(mode)) reason = NoChartReason({.graphics = false}, mode);
  if (!reason.empty()) {
    ClearNotice(ctx);
    ShowMessageBox(ctx, reason, "", "");
    ClearRows(ctx, 24, 24);  // the prompt of the screen the chart was asked from
    ctx.Screen().Locate(24, 1);
    HitAnyKey(ctx);
    ctx.Screen().SetColour(7, 0);
    ctx.Screen().ClearPrintArea();
    return;
  }
  ctx.Screen().SetColour(0, 0);
  g.SetMode(mode);
  auto escPressed = [&] { return KeyCode(ctx.console.Keys().PollKey()) == key::kEsc; };
  if (charts::DrawStockChart(g, input, escPressed)) {
    if (test) {
      PageTradeList(ctx, trades, charts::LayOutStockChart(g, input));
    } else {
      PrintAt(ctx.Screen(), ctx.Screen().Rows(), 1,
              FitRow("Press <Shift-PrSc> to print or any other key to continue",
                     ctx.Screen().Columns()),
              kTextColour);
      WaitKey(ctx);
    }
  }
  g.SetMode(0);
  ctx.Screen().SetColour(7, 0);
  ctx.Screen().ClearPrintArea();
}

}  // namespace vt
