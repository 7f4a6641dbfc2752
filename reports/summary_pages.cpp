// The pages written from the tallies alone: the five overall summaries, the first page of the
// final account statement and the year-by-year summary.
#include <string>

#include "reports/paged_report.h"
#include "reports/summary_lines.h"
#include "text/number_text.h"

namespace vt {

namespace {

// Short names for the two keys of a tally, side and status, so that a page reads as a list of the
// cells it shows.
constexpr TradeSide B = TradeSide::kBoth, L = TradeSide::kLong, S = TradeSide::kShort;
constexpr TradeStatus All = TradeStatus::kAll, Open = TradeStatus::kOpen,
                      Closed = TradeStatus::kClosed;

// Page 1: the net profits by status and side, their averages, the interest and the dividends.
ReportPage AllTradesProfitPage(const ReportSummaries& r, const AccountMoney& s) {
  // The count of the first line comes from this tally, but its amount is the net profit of the
  // account. The lines for closed, open, long and short trades take both figures from their
  // tallies.
  const Tally& all = r.tally(B, All);
  PageWriter w;
  CountMoneyLine(w, "Net Profit: All Transactions", all.count, s.netProfit);
  PercentLine(w, "Percent Profit (Based on Cash Invested)", r.percentProfit);
  PercentLine(w, "S&P Equivalent Profit", r.sp500EquivalentPercent);
  PercentLine(w, "Profit in Annualized Percent", r.annualizedPercent);
  CountMoneyLine(w, "Net Profit: Closed Transactions", r.tally(B, Closed));
  CountMoneyLine(w, "Net Profit: Open Positions", r.tally(B, Open));
  CountMoneyLine(w, "Net Profit: Long Transactions", r.tally(L, All));
  CountMoneyLine(w, "Net Profit: Short Transactions", r.tally(S, All));
  // The averages repeat the cells of the net-profit lines in the same order; a cell added to one
  // group needs its line in the other.
  PercentAverageLine(w, "Average Profit per Transaction", all);
  PercentAverageLine(w, "Average Profit per Closed Transaction", r.tally(B, Closed));
  PercentAverageLine(w, "Average Profit per Open Position", r.tally(B, Open));
  PercentAverageLine(w, "Average Profit per Long Transaction", r.tally(L, All));
  PercentAverageLine(w, "Average Profit per Short Transaction", r.tally(S, All));
  MoneyLine(w, "Interest Paid on Borrowed Funds", s.interestPaid);
  MoneyLine(w, "Interest Earned on Surplus Cash", s.interestEarned);
  MoneyLine(w, "Dividends Received", s.dividendsReceived);
  return w.Take();
}

// The balance from the start to the end with its highest and lowest, the longest losing run,
// and the highest and lowest cash and stock owned.
void BalanceAndHoldingsLines(PageWriter& w, const ReportSummaries& r, const AccountMoney& s) {
  // These amounts come from the account, while the dates beside the highest and lowest values come
  // from the summaries, so each pair must name the same extreme.
  MoneyLine(w, "Initial Balance", s.initialBalance);
  // The cash invested includes the initial balance, which is taken off here: 15000 invested after
  // a start with 10000 shows 5000 added.
  MoneyLine(w, "Total Cash Added to Initial Balance", s.cashInvested - s.initialBalance);
  MoneyLine(w, "Final Total Balance", s.finalBalance);
  DateMoneyLine(w, "Highest Balance", r.highestBalanceDate, s.highestBalance);
  DateMoneyLine(w, "Lowest Balance", r.lowestBalanceDate, s.lowestBalance);
  // A plain count in the value column, with a picture of three digits; none of the line helpers
  // writes one there.
  w.Line()
      .At(2, "Largest Number of Consecutive Losses")
      .At(kValueColumn, FormatPicture(r.maxConsecutiveLosses, "###"));
  DateMoneyLine(w, "Maximum Cash", r.maximumCashDate, s.maximumCash);
  DateMoneyLine(w, "Minimum Cash", r.minimumCashDate, s.minimumCash);
  DateMoneyLine(w, "Maximum Stock Owned", r.maximumStockDate, s.maximumStock);
  DateMoneyLine(w, "Minimum Stock Owned", r.minimumStockDate, s.minimumStock);
}

// The commissions, the dates and the number of stocks tested, and the positions closed at
// delistings.
void TestedScopeLines(PageWriter& w, const ReportSummaries& r) {
  MoneyLine(w, "Commissions Paid", r.tally(B, All).commissions);
  // Starts at column 58 and not in the count column. That leaves 22 columns up to 79, four of them
  // for " to ", so each date can have nine characters.
  w.Line().At(2, "Dates Tested").At(58, r.firstDate + " to " + r.lastDate);
  w.Line()
      .At(2, "Number of Stocks Tested")
      .At(kCountColumn, FormatPicture(static_cast<double>(r.universe.stocks.size()), "####"));
  // Only results of a database with listing spans keep the positions closed at delistings.
  if (r.delistingsKept) {
    CountMoneyLine(w, "Net Profit: Closed at Delistings", r.delistingCount, r.delistingNetProfit);
  }
}

// Page 2: the profitable and losing trades, the balance and holdings, and what was tested.
ReportPage AllTradesBalancePage(const ReportSummaries& r, const AccountMoney& s) {
  // All the trade figures at the top of this page come from this one cell. The page has 17 lines,
  // rows 3 to 19, and one more when delistings were kept.
  const Tally& all = r.tally(B, All);
  PageWriter w;
  ProfitableAndLosingLines(w, "Transaction", all);
  TradesProfitableLine(w, all);
  BeatIndexLine(w, all);
  BalanceAndHoldingsLines(w, r, s);
  TestedScopeLines(w, r);
  return w.Take();
}

// Any page but 1 gives the second page; the page count of 2 set in OverallSummaryReport must agree
// with this.
ReportPage AllTradesPage(const ReportData& data, int page) {
  const AccountMoney s = AccountMoneyOf(data.inputs.summary);
  return page == 1 ? AllTradesProfitPage(data.summaries, s)
                   : AllTradesBalancePage(data.summaries, s);
}

// The closed, open, long and short summaries share one pattern: three net-profit lines, their
// three averages, the profitable and losing averages and the percentages of the first cell.
struct SubsetSummary {
  const char* title;
  // Entry i of the sides, the statuses and both label lists belong together. Entry 0 must be the
  // widest cell, since SubsetPage also takes the profitable and losing figures and the commissions
  // from it.
  TradeSide sides[3];
  TradeStatus statuses[3];
  const char* netProfitLabels[3];
  const char* averageLabels[3];
  const char* tradeWord;  // of the profitable and losing averages
};

// Here and in the open summary the status is fixed and the side varies.
constexpr SubsetSummary kClosedSummary{
    "OVERALL SUMMARY - ALL STOCKS - CLOSED TRADES",
    {B, L, S},
    {Closed, Closed, Closed},
    {"Net Profit: All Closed Transactions", "Net Profit: Long Transactions",
     "Net Profit: Short Transactions"},
    {"Average Profit per Transaction", "Average Profit per Long Transaction",
     "Average Profit per Short Transaction"},
    "Transaction"};
constexpr SubsetSummary kOpenSummary{
    "OVERALL SUMMARY - ALL STOCKS - TRADES STILL OPEN",
    {B, L, S},
    {Open, Open, Open},
    {"Net Profit: All Open Positions", "Net Profit: Long Positions", "Net Profit: Short Positions"},
    {"Average Profit per Position", "Average Profit per Long Position",
     "Average Profit per Short Position"},
    "Position"};
// Here and in the short summary the side is fixed and the status varies: all, open, closed.
constexpr SubsetSummary kLongSummary{
    "OVERALL SUMMARY - ALL STOCKS - LONG TRADES",
    {L, L, L},
    {All, Open, Closed},
    {"Net Profit: All Long Transactions", "Net Profit: Open Positions",
     "Net Profit: Closed Transactions"},
    {"Average Profit per Transaction", "Average Profit per Open Transaction",
     "Average Profit per Closed Transaction"},
    "Transaction"};
constexpr SubsetSummary kShortSummary{
    "OVERALL SUMMARY - ALL STOCKS - SHORT TRADES",
    {S, S, S},
    {All, Open, Closed},
    {"Net Profit: All Short Transactions", "Net Profit: Open Positions",
     "Net Profit: Closed Transactions"},
    {"Average Profit per Transaction", "Average Profit per Open Positions",
     "Average Profit per Closed Transaction"},
    "Transaction"};

// Writes eleven lines, rows 3 to 13, from the cells that the table names. The tallies are looked
// up anew for the averages, so both groups follow the same order of cells.
ReportPage SubsetPage(const ReportSummaries& r, const SubsetSummary& k) {
  PageWriter w;
  for (int i = 0; i < 3; ++i)
    CountMoneyLine(w, k.netProfitLabels[i], r.tally(k.sides[i], k.statuses[i]));
  for (int i = 0; i < 3; ++i) {
    PercentAverageLine(w, k.averageLabels[i], r.tally(k.sides[i], k.statuses[i]));
  }
  const Tally& first = r.tally(k.sides[0], k.statuses[0]);
  ProfitableAndLosingLines(w, k.tradeWord, first);
  TradesProfitableLine(w, first);
  BeatIndexLine(w, first);
  MoneyLine(w, "Commissions Paid", first.commissions);
  return w.Take();
}

// Fills in what the reports of this file share. The caller must still set the page function, and
// may replace the subtitle. The subtitle function keeps its own copy of the system title and gives
// the same text for each page.
PagedReport Titled(const ReportData& data, const char* title, int pages) {
  PagedReport report;
  report.title = title;
  report.keyBar = kPagedReportKeyBar;
  report.pageCount = pages;
  report.subtitle = [subtitle = data.systemTitle](int) { return subtitle; };
  return report;
}

// Used in place of NumberText, which puts a blank where a sign would be and would leave two spaces
// after "in".
std::string YearText(int year) {
  return std::to_string(year);
}

}  // namespace

// Page 1 is the summary or statement, and the positions follow at 18 a page: 18 open positions
// make 2 pages, 19 make 3 and 37 make 4. With none open there is still a second page.
int OpenPositionReportPages(const ReportSummaries& summaries) {
  const int open = static_cast<int>(summaries.openPositions.size());
  return open == 0 ? 2 : 2 + (open - 1) / 18;
}

// The page functions keep a reference to data and work out a page only when asked for it, so data
// must outlive the returned report. Nothing is formatted here except the title and the page count.
PagedReport OverallSummaryReport(const ReportData& data, OverallSummary which) {
  if (which == OverallSummary::kAll) {
    PagedReport report = Titled(data, "OVERALL SUMMARY - ALL STOCKS - ALL TRADES", 2);
    report.page = [&data](int page) { return AllTradesPage(data, page); };
    return report;
  }
  // Whatever is not matched above ends as the short summary, so a new kind of summary needs its
  // own branch here.
  const SubsetSummary* kind = which == OverallSummary::kClosed ? &kClosedSummary
                              : which == OverallSummary::kOpen ? &kOpenSummary
                              : which == OverallSummary::kLong ? &kLongSummary
                                                               : &kShortSummary;
  // Only the open trades have a list of positions after the summary; the other three are a single
  // page, so their page function is asked for page 1 alone.
  const int pages = which == OverallSummary::kOpen ? OpenPositionReportPages(data.summaries) : 1;
  PagedReport report = Titled(data, kind->title, pages);
  // The pointer is captured by value and points to one of the constant tables above, which last as
  // long as the program; only data depends on the caller.
  report.page = [&data, kind](int page) {
    return page == 1 ? SubsetPage(data.summaries, *kind) : OpenPositionsPage(data, page);
  };
  return report;
}

// Page 1 is the statement itself. The pages after it are the same list of open positions that
// follows the open trades summary, hence the shared page count. As there, data must outlive the
// report.
PagedReport FinalAccountStatement(const ReportData& data) {
  PagedReport report =
      Titled(data, "FINAL ACCOUNT STATEMENT", OpenPositionReportPages(data.summaries));
  report.startsAtPageOne = false;
  report.page = [&data](int page) {
    if (page != 1) return OpenPositionsPage(data, page);
    const AccountMoney s = AccountMoneyOf(data.inputs.summary);
    PageWriter w;
    MoneyLine(w, "Total Balance", s.finalBalance);
    MoneyLine(w, "Cash", s.finalCash);
    MoneyLine(w, "Stock (Long - Short)", s.finalStockValue);
    // The picture is six characters wide, so from column 73 the count ends at column 78, under the
    // right end of the amounts.
    w.Line()
        .At(2, "Number Stocks With Open Positions")
        .At(73, FormatPicture(data.summaries.tally(B, Open).count, " #####"));
    return w.Take();
  };
  return report;
}

// One page for each year of the table: page p stands for the year firstTableYear + p - 1. With
// 1990 as the first year, page 3 shows 1992.
PagedReport YearByYearSummary(const ReportData& data) {
  const ReportSummaries& r = data.summaries;
  PagedReport report = Titled(data, "YEAR BY YEAR SUMMARY - ALL STOCKS", r.YearCount());
  // The subtitle names the year and so differs from page to page; a printed page without it would
  // not say which year its closed trades belong to.
  report.subtitleOnEveryPrintedPage = true;
  // Replaces the system title set by Titled. The capture refers to the summaries inside data and
  // not to a local object, so it holds after the return for as long as data does.
  report.subtitle = [&r](int page) {
    return "Trades Closed in " + YearText(r.firstTableYear + page - 1);
  };
  report.page = [&r](int page) {
    // Pages count from 1 and the yearly tables from 0, so page must lie between 1 and the year
    // count. The upper half of the page uses the trades closed in the year, the lower half those
    // opened in it: a trade opened in 1991 and closed in 1992 is in the lower half of one page and
    // the upper half of the next.
    const auto& c = r.byYearClosed[page - 1];
    const auto& o = r.byYearOpened[page - 1];
    PageWriter w;
    CountMoneyLine(w, "Net Profit: Closed Transactions", c(B, Closed));
    CountMoneyLine(w, "Net Profit: Long Transactions", c(L, Closed));
    CountMoneyLine(w, "Net Profit: Short Transactions", c(S, Closed));
    PercentAverageLine(w, "Average Profit per Closed Transaction", c(B, Closed));
    PercentAverageLine(w, "Average Profit per Long Transaction", c(L, Closed));
    PercentAverageLine(w, "Average Profit per Short Transaction", c(S, Closed));
    const std::string band = "Trades Opened in " + YearText(r.firstTableYear + page - 1);
    // An empty row sets the halves apart. The band is 28 blanks, 21 characters of text for a year
    // of four digits and 29 blanks, 78 in all, so it fills columns 2 to 79 with its colour.
    w.Skip()
        .Line(ReportColour::kYearBand)
        .At(2, std::string(28, ' ') + band + std::string(29, ' '));
    // The trades opened in the year may have been closed since or still be open, so this half
    // shows all three statuses, while the upper half needs only the closed cells.
    CountMoneyLine(w, "Net Profit: All Transactions", o(B, All));
    CountMoneyLine(w, "Net Profit: Closed Transactions", o(B, Closed));
    CountMoneyLine(w, "Net Profit: Positions Currently Open", o(B, Open));
    // The amount covers both sides and all statuses of the trades opened in the year, the same
    // cell as the first line of this half.
    InvestedLine(w, o(B, All).invested);
    CountMoneyLine(w, "Net Profit: Long Transactions", o(L, All));
    CountMoneyLine(w, "Net Profit: Short Transactions", o(S, All));
    PercentAverageLine(w, "Average Profit per Transaction", o(B, All));
    PercentAverageLine(w, "Average Profit per Closed Transaction", o(B, Closed));
    PercentAverageLine(w, "Average Profit per Open Position", o(B, Open));
    PercentAverageLine(w, "Average Profit per Long Transaction", o(L, All));
    PercentAverageLine(w, "Average Profit per Short Transaction", o(S, All));
    return w.Take();
  };
  return report;
}

}  // namespace vt
