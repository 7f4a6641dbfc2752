/*
 * Draws the demonstration's screens by calling the shared zone, prompt, list, construction-window
 * and chart routines with fixed texts and the built-in data. Nothing is kept between calls: the
 * caller passes the ScreenContext, and the two list screens also take the DemoData records. A
 * screen that asks for something turns the answer into a text for ShowResult, which holds it up as
 * a notice until Pause has had a key. The chart works on Graphics instead and sets mode 0 again
 * after drawing, so that the caller's text menu can follow.
 */
#include "screen/demo/demo_screens.h"

#include <algorithm>
#include <string>

#include "charts/grid.h"
#include "charts/labels.h"
#include "charts/series.h"
#include "screen/demo/demo_data.h"
#include "screen/prompts.h"
#include "screen/views/rule_listing.h"
#include "screen/views/selection_lists.h"
#include "screen/zones.h"
#include "text/number_text.h"

namespace vt::demo {

namespace {

void Pause(ScreenContext& ctx) {
  PrintRow(ctx, "", 24, 0);
  ctx.Screen().Locate(24, 1);
  SetNormalColours(ctx);
  HitAnyKey(ctx);
}

// The notice box lies on rows 17 .. 19 and Pause uses row 24, so the text stays readable during
// the wait.
void ShowResult(ScreenContext& ctx, const std::string& text) {
  ShowNotice(ctx, text);
  Pause(ctx);
  ClearNotice(ctx);
}

}  // namespace

void ShowZones(ScreenContext& ctx) {
  ClearRows(ctx, 1, 25);
  PrintRow(ctx, "THE ZONES OF THE SCREEN", 1, 1);
  PrintRow(ctx, "Rows 2 .. 5: the upper frame", 2, 1);
  PrintRow(ctx, "Rows 6 .. 18: the work area (columns 11 .. 70)", 8, 0);
  PrintRow(ctx, "A centred line of the work area", 10, 1);
  PrintRow(ctx, "A line of seventy characters meant for row 12 goes to row 5 instead.", 12, 0);
  PrintRow(ctx, "Row 25: the status line", 25, 0);
  ShowMessageBox(ctx, "A three-line message box on rows 19 .. 23, in the title colours.",
                 "Lines longer than 78 characters are cut at the frame.",
                 "Any key returns to the menu.");
  Pause(ctx);
}

void ShowNoticeAndPrompts(ScreenContext& ctx) {
  TextScreen& s = ctx.Screen();
  ClearRows(ctx, 2, 25);
  ShowNotice(ctx, "A notice: one line in a box on rows 17 .. 19");
  Pause(ctx);
  ClearNotice(ctx);
  const std::string answer = AskAreYouSure(ctx);
  ShowResult(ctx, answer == "Y" ? "You answered Y" : "You did not answer Y");
  ClearRows(ctx, 24, 24);
  s.Locate(24, 1);
  SetNormalColours(ctx);
  // Printed in pieces because only the two key letters blink; together they read "Direction: Up or
  // Down? ".
  s.Print("Direction: ");
  PrintBlinking(ctx, "U");
  s.Print("p or ");
  PrintBlinking(ctx, "D");
  s.Print("own? ");
  SetNormalColours(ctx);
  const int choice = ChooseKey(ctx, "UD");
  ClearRows(ctx, 24, 24);
  // The choice is the 1-based place of the key in "UD", with 0 for Esc.
  ShowResult(ctx, choice == 1 ? "Up (1)" : choice == 2 ? "Down (2)" : "Esc (0)");
  Chime(ctx);
  ShowNotAvailable(ctx);
}

void ShowNumberEntry(ScreenContext& ctx) {
  ClearRows(ctx, 2, 25);
  PrintRow(ctx, "Number of weeks", 24, 0);
  // InputNumber begins its prompt at the cursor's column, so the cursor has to be put behind the
  // caption first.
  ctx.Screen().Locate(24, 17);
  const NumberInput entry = InputNumber(ctx, 1, 99);
  ShowResult(ctx, entry.Escaped() ? "Esc: value -99" : "You entered" + NumberText(entry.value));
}

void ShowStockList(ScreenContext& ctx, const DemoData& data) {
  const StockList list{.stocks = data.stocks, .size = static_cast<int>(data.stocks.size())};
  const std::optional<StockChoice> chosen = SelectStock(ctx, list);
  ClearRows(ctx, 1, 25);
  ShowResult(ctx, !chosen ? "No stock chosen"
                          : "Chosen: " + chosen->record.ticker.Trimmed() + " " +
                                chosen->record.companyName.Trimmed());
}

void ShowIndustryList(ScreenContext& ctx, const DemoData& data) {
  const IndustryList list{
      .groups = data.groups,
      .size = static_cast<int>(data.groups.size()),
      .format = DatabaseIndustryFormat(static_cast<int>(data.stocks.size())),
  };
  const std::optional<IndustryChoice> chosen = SelectIndustry(ctx, list);
  ClearRows(ctx, 1, 25);
  ShowResult(ctx, !chosen ? "No group chosen"
                          : "Chosen: group" + NumberText(chosen->record.industryCode) + " " +
                                chosen->record.name.Trimmed());
}

void ShowConstruction(ScreenContext& ctx) {
  ClearRows(ctx, 2, 25);
  const std::string sentence =
      "Current PRICE of STOCK/SP500 crosses DOWN thru its 39 week moving avg";
  // The sentence grows word by word, as it does while a rule is built.
  std::size_t at = 0;
  while (at < sentence.size()) {
    // Searching from at + 1 steps over the blank found last; from at itself the loop would never
    // move on. The cuts are at 7 ("Current"), then 13 ("Current PRICE"); after the last blank find
    // gives npos, which min turns into the full length, and that ends the loop.
    at = std::min(sentence.size(), sentence.find(' ', at + 1));
    ShowConstructionWindow(ctx, sentence.substr(0, at));
    ctx.console.Time().Sleep(0.05);
  }
  Pause(ctx);
}

void ShowChart(ScreenContext& ctx) {
  Graphics& g = ctx.console.Gfx();
  int mode = 0;
  // The first available mode in this order wins; mode stays 0 when there is none, and the function
  // then returns without a call of SetMode.
  for (int candidate : {9, 12, 8, 2}) {
    if (g.ModeAvailable(candidate)) {
      mode = candidate;
      break;
    }
  }
  if (mode == 0) {
    ShowNotAvailable(ctx);
    return;
  }
  const std::vector<double> prices = DemoPrices();
  // The margin of 5 on both sides keeps the curve off the top and bottom of the plot, and leaves a
  // range of 10 even if the prices are all equal. Both lines need at least one price, as they
  // dereference the iterator found.
  const double high = *std::max_element(prices.begin(), prices.end()) + 5;
  const double low = *std::min_element(prices.begin(), prices.end()) - 5;
  const double weeks = static_cast<double>(prices.size());
  g.SetMode(mode);
  const int bottom = g.MaxY() - 30;
  const charts::Scale scale = charts::Scale::Linear(low, high);
  const charts::Plot plot(g, charts::PixelArea{60, 20, g.MaxX() - 8, bottom}, 0, weeks, scale, low,
                          high);
  plot.Clear(0, 7);
  std::vector<double> grid = scale.Steps(5);
  grid = std::vector<double>(grid.begin() + 1, grid.end() - 1);  // the inner four
  charts::DrawHorizontalGrid(plot, grid, 0, weeks,
                             charts::Stroke{8, charts::kOneDotInSixteen, PixelLayer::kGrid});
  charts::LineSeries closes(charts::Stroke{14});
  for (std::size_t w = 0; w < prices.size(); ++w) closes.Add(static_cast<double>(w), prices[w]);
  closes.DrawAll(plot);
  plot.Circle(30, prices[30], 2, 10);
  plot.Circle(70, prices[70], 2, 12);
  charts::Label(g, 1, 10, "DEMO STOCK - WEEKLY CLOSING PRICE", 15);
  charts::Label(g, 2, 2, FormatPicture(high, "###.#"), 7);
  charts::Label(g, bottom / 14, 2, FormatPicture(low, "###.#"), 7);
  charts::Label(g, 25, 10, "Any key to continue", 11);
  WaitKey(ctx);
  g.SetMode(0);
}

}  // namespace vt::demo
