#include "mainmenu/viewers.h"

#include <functional>
#include <string>

#include "mainmenu/viewer_lines.h"
#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

void SetPageColours(ScreenContext& ctx) {
  ctx.Screen().SetColour(ctx.config.bannerFg, ctx.config.bannerBg);
}

void Clear(ScreenContext& ctx) {
  SetPageColours(ctx);
  ClearScreen(ctx);
}

enum class Band { kTextOnly, kWholeRow };

// A heading in the title colours at the start of a row; with kWholeRow the row is first filled
// with blanks in those colours.
void HeadingRow(ScreenContext& ctx, int row, std::string_view text, Band band) {
  TextScreen& s = ctx.Screen();
  SetTitleColours(ctx);
  if (band == Band::kWholeRow) {
    s.Locate(row, 1);
    s.Print(std::string(80, ' '));
  }
  s.Locate(row, 1);
  s.Print(text);
}

// The page of a viewer (cleared already): the column heading (a band across the row for the
// market indexes, the text alone for a group or a stock) and the key line in the title colours,
// and the cursor at the top left for the viewer's title, in the page colours.
void ViewerPage(ScreenContext& ctx, int headingRow, std::string_view heading, Band band) {
  HeadingRow(ctx, headingRow, heading, band);
  HeadingRow(ctx, 25, std::string("Use PgUp, PgDn to scroll   ") + cp::kVertical + "   Esc to exit",
             Band::kWholeRow);
  SetPageColours(ctx);
  ctx.Screen().Locate(1, 1);
}

// Shows the weeks 21 lines a page in rows firstRow .. 24 until Esc or F10.
void PageThroughWeeks(ScreenContext& ctx, const MarketDatabase& db, int firstRow,
                      const std::function<std::string(int week)>& line) {
  TextScreen& s = ctx.Screen();
  SetPageColours(ctx);
  s.SetPrintArea(firstRow, 24);
  // The week before the previous page: never before week 1, even in a database of fewer weeks
  // than a page.
  const int wrapWeek = std::max(1, db.weekCount - kViewerPageWeeks);
  int week = 0;
  for (;;) {
    for (int lines = 1; lines <= kViewerPageWeeks; ++lines) {
      ++week;
      if (week > db.weekCount) week = 1;
      if (week < 1) week = wrapWeek;
      s.Print(line(week));
      if (lines < kViewerPageWeeks) s.NewLine();
    }
    for (bool waiting = true; waiting;) {
      const int code = KeyCode(WaitKey(ctx));
      if (code == key::kPgUp) {
        week -= 2 * kViewerPageWeeks;
        waiting = false;
      } else if (code == key::kPgDn || code == key::kEnter) {
        waiting = false;
      } else if (code == key::kF10 || code == key::kEsc) {
        s.ResetPrintArea();
        SetNormalColours(ctx);
        ClearScreen(ctx);
        return;
      }
    }
    SetPageColours(ctx);
    s.ClearPrintArea();
  }
}

}  // namespace

void ViewIndexes(ScreenContext& ctx, const MarketDatabase& db) {
  const std::string bar(1, cp::kVertical);
  Clear(ctx);
  HeadingRow(ctx, 2,
             "          " + bar + " S&P 500 " + bar + "      VANT 500       " + bar +
                 "       D O W   J O N E S        " + bar,
             Band::kWholeRow);
  ViewerPage(ctx, 3,
             "DATE      " + bar + "  INDEX  " + bar + "YIELD  P/E VOLUME($T)" + bar +
                 "INDUSTRIALS TRANSPORTS UTILITIES" + bar,
             Band::kWholeRow);
  ctx.Screen().Print("Market Indexes");
  PageThroughWeeks(ctx, db, 4, [&](int week) { return IndexLine(db, week); });
}

void ViewIndustryData(ScreenContext& ctx, const MarketDatabase& db, int group) {
  TextScreen& s = ctx.Screen();
  ShowNotice(ctx, "Please wait...");
  Clear(ctx);
  ViewerPage(ctx, 3, "DATE        HIGH  LOW CLOSE VOLUME($T) YIELD  EPS  PE  CAPZ($M)",
             Band::kTextOnly);
  s.PrintGlyphs(db.Industry(group).name.Raw());
  // The member stocks after "STOCKS:", on rows 1 and 2 as far as they go.
  SetTitleColours(ctx);
  s.Locate(1, 34);
  s.Print("STOCKS:");
  s.Locate(1, 41);
  std::string members;
  for (int stock = 1; stock <= db.stockCount; ++stock) {
    if (db.Stock(stock).industryIndex == group) members += db.Stock(stock).ticker.Raw();
  }
  const std::size_t room = 40 + 80;
  if (members.size() > room) members = members.substr(0, room - 3) + "...";
  s.Print(members);
  PageThroughWeeks(ctx, db, 4, [&](int week) { return IndustryLine(db, group, week); });
}

void ViewStockData(ScreenContext& ctx, const MarketDatabase& db, int stock) {
  ShowNotice(ctx, "Please wait...");
  Clear(ctx);
  ViewerPage(ctx, 2, "DATE        HIGH  LOW CLOSE VOLUME($T) DIVD YIELD  EPS  PE  CAPZ($M)",
             Band::kTextOnly);
  const StockRecord& r = db.Stock(stock);
  // Names from the database keep to the title row: a control character shows as its glyph.
  ctx.Screen().PrintGlyphs(r.companyName.Trimmed() + " (" + r.ticker.Trimmed() + ") " +
                           db.Industry(r.industryIndex).name.Trimmed());
  PageThroughWeeks(ctx, db, 3, [&](int week) { return StockLine(db, stock, week); });
}

}  // namespace vt
