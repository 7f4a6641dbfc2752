// The pages that list single trades, positions and stocks: the trade-by-trade details, the open
// positions (later pages of the statement and of the open summary) and the group summary.
#include <cmath>
#include <string>

#include "data/dates.h"
#include "reports/paged_report.h"
#include "reports/summary_lines.h"
#include "text/number_text.h"

namespace vt {

namespace {

// Shared by both page functions and by the page count of TradeByTradeDetails, which must agree or
// trades would be skipped or repeated between pages.
constexpr int kRowsPerListPage = 18;

// Spaced by hand to match the field widths that TradePage builds, so a changed picture there needs
// these two lines changed too.
const char* kTradeHeader1 =
    " Trade                   #                         Net Profit   Weeks Account ";
const char* kTradeHeader2 =
    " Date    Stock Action Shares Price Commission       $      %    Held  Balance ";
const char* kOpenHeader = " Stock Open Date Action Shares Price Current     %Change   Net Profit";

std::string Ticker(const MarketDatabase& db, int stock) {
  return db.Stock(stock).ticker.Raw();
}

// Text already as long as width comes back uncut.
std::string PadTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Pages count from 1. A page past the last trade has the headers alone.
ReportPage TradePage(const ReportData& data, int page) {
  const auto& transactions = data.inputs.transactions;
  PageWriter w;
  w.Line(ReportColour::kColumnHeader).At(2, kTradeHeader1);
  w.Line(ReportColour::kColumnHeader).At(2, kTradeHeader2);
  for (int i = 1; i <= kRowsPerListPage; ++i) {
    // n counts trades from 1: the first row of page 2 is 18 * 1 + 1 = 19, which is
    // transactions[18].
    const std::size_t n = static_cast<std::size_t>(kRowsPerListPage) * (page - 1) + i;
    if (n > transactions.size()) break;
    const TransactionRecord& t = transactions[n - 1];
    const auto action = static_cast<TradeAction>(t.action);
    // The record holds a position in the tested universe, not a database stock number, so StockAt
    // has to translate it first.
    std::string text = FormatWeekDate(data.db, t.week) + " " +
                       Ticker(data.db, data.summaries.universe.StockAt(t.stockPosition)) + " " +
                       ActionName(action);
    // Money to the cent as stored, the price as traded.
    const Money netProfit = StoredMoney(t.netProfit);
    text += FormatPicture(t.shares, " ####");
    text += FormatPicture(StoredPrice(t.price), "$$###.##");
    text += FormatPicture(StoredMoney(t.commission).Dollars(), "$$###.##");
    // An opening trade has no result yet, so these three fields are left out. The balance still
    // lands in its column because it is placed at 70 by itself.
    if (!IsOpening(action)) {
      text += FormatPicture(netProfit.Dollars(), " $$######,.##");
      // Both amounts are in cents, so the units cancel: a profit of 15000 on 100000 invested gives
      // 15.0%.
      text += FormatPicture(Ratio(100.0 * static_cast<double>(netProfit.cents),
                                  static_cast<double>(StoredMoney(t.amountInvested).cents)),
                            " ####.#%");
      text += FormatPicture(t.week - t.openWeek, " ###");
    }
    w.Line().At(1, text).At(70, FormatPicture(StoredMoney(t.balance).Dollars(), " $$######,"));
  }
  return w.Take();
}

}  // namespace

// The list begins on page 2 of its report, so page 2 shows positions 1 to 18 and page 3 starts at
// 19.
ReportPage OpenPositionsPage(const ReportData& data, int page) {
  const auto& open = data.summaries.openPositions;
  PageWriter w;
  w.Line(ReportColour::kColumnHeader).At(2, CentredInWidth("Open Positions", 78));
  w.Line(ReportColour::kColumnHeader).At(2, PadTo(kOpenHeader, 78));
  for (int i = 1; i <= kRowsPerListPage; ++i) {
    const std::size_t k = static_cast<std::size_t>(kRowsPerListPage) * (page - 2) + i;
    // For a page below 2 the unsigned product above wraps round to a huge number; the test on page
    // leaves such a page with its headers only.
    if (page < 2 || k > open.size()) break;
    const OpenPosition& p = open[k - 1];
    // openRecord counts from 1.
    const TransactionRecord& opening = data.inputs.transactions[p.openRecord - 1];
    std::string text = Ticker(data.db, p.stock) + " " + FormatWeekDate(data.db, p.openWeek) + " " +
                       ActionName(static_cast<TradeAction>(opening.action));
    // The sign is dropped; the action name in front tells how the position was opened.
    text += FormatPicture(std::fabs(p.currentShares), " ####");
    text += FormatPicture(p.adjustedOpenPrice, " $$###.##");
    text += FormatPicture(p.currentPrice, " $$###.##");
    text += FormatPicture(p.percentChange, " #####.#%");
    text += FormatPicture(p.unrealised.Dollars(), "   $$#####.##");
    w.Line().At(1, text);
  }
  return w.Take();
}

// The page function keeps a reference to data, so data must outlive the returned report. The
// subtitle is copied.
PagedReport TradeByTradeDetails(const ReportData& data) {
  PagedReport report;
  report.title = "DETAILS TRADE BY TRADE";
  report.keyBar = kPagedReportKeyBar;
  const int n = static_cast<int>(data.inputs.transactions.size());
  // 18 trades give 1 page and 19 give 2; with no trades there is still one page to show.
  report.pageCount = n == 0 ? 1 : 1 + (n - 1) / kRowsPerListPage;
  report.startsAtPageOne = false;
  report.subtitle = [subtitle = data.systemTitle](int) { return subtitle; };
  report.page = [&data](int page) { return TradePage(data, page); };
  return report;
}

}  // namespace vt
