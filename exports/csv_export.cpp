/*
 * Turns one prepared ExportData into six CSV tables and writes them as files in a directory. Each
 * table has its own function, which starts a document with its header, adds a row per trade,
 * transaction, stock, group, year or week, and returns the whole text. Nothing checks fields
 * against the header, so every row must add its fields in the header's order and number, with an
 * empty field where it has no value. All six texts are built in memory before the first one is
 * written.
 */
#include "exports/csv_export.h"

#include <algorithm>
#include <initializer_list>

#include "analysis/numbers.h"
#include "analysis/week_dates.h"
#include "data/record_file.h"
#include "exports/csv_text.h"
#include "exports/export_files.h"
#include "exports/export_text.h"

namespace vt {

namespace {

// One CSV document with the exports' forms of money, rates and counts.
class Csv {
 public:
  explicit Csv(std::initializer_list<const char*> header, const char* lastColumn = nullptr)
      : csv_(header, lastColumn) {}
  // Returns this wrapper rather than the inner writer, so that Money, Rate and Count can follow in
  // the same chain.
  Csv& Field(const std::string& text) {
    csv_.Field(text);
    return *this;
  }
  Csv& Number(double x) {
    csv_.Number(x);
    return *this;
  }
  Csv& Money(double x) { return Number(Cents(x)); }
  // The parameter type needs its vt:: because inside the class the plain name Money finds these
  // member functions.
  Csv& Money(vt::Money x) { return Number(x.Dollars()); }
  // Money as the results files hold it.
  Csv& Money(float stored) { return Money(StoredMoney(stored)); }
  Csv& Rate(double x) { return Number(Fine(x)); }
  // A missing rate becomes an empty field, which a reader can tell from a true rate of 0.
  Csv& Rate(std::optional<double> x) { return Field(x ? PlainNumber(Fine(*x)) : ""); }
  Csv& Count(long long n) { return Field(std::to_string(n)); }
  void EndRow() { csv_.EndRow(); }
  std::string Text() const { return csv_.Text(); }

 private:
  CsvText csv_;
};

// Stock numbers run from 1 to stockCount; any other number, such as 0, gives an empty field and
// never reaches the database lookup.
std::string Ticker(const ExportData& d, int stock) {
  return stock >= 1 && stock <= d.db.stockCount ? ExportText(d.db.Stock(stock).ticker.Trimmed())
                                                : "";
}

// Whether record n of reptin2.vtd (from 1) closed a position at its stock's delisting.
bool Delisted(const ExportData& d, int record) {
  if (!d.inputs.delistings || record < 1) return false;
  const std::vector<int32_t>& records = *d.inputs.delistings;
  // The binary search is right only while the record numbers are in ascending order.
  return std::binary_search(records.begin(), records.end(), record);
}

// Null leaves the column out of the header. The row code tests the same flag, so header and rows
// gain or lose the column together.
const char* DelistedColumn(const ExportData& d) {
  return d.summaries.delistingsKept ? "delisted" : nullptr;
}

// Results of a database with listing spans mark, in a last column, the rows closed at a
// delisting; without spans the files have the columns they always had.
std::string TradesCsv(const ExportData& d) {
  Csv csv({"ticker", "side", "status", "open_date", "close_date", "open_shares", "close_shares",
           "open_price", "close_price", "commission", "net_profit", "percent_profit", "weeks_held"},
          DelistedColumn(d));
  for (const RoundTrip& t : d.trips) {
    // An open trade gets an empty close_date, but its close shares, close price and weeks held are
    // still written from the round trip.
    csv.Field(Ticker(d, t.stock))
        .Field(SideWord(t.side))
        .Field(t.open ? "open" : "closed")
        .Field(IsoWeekDate(d.db, t.openWeek))
        .Field(t.open ? "" : IsoWeekDate(d.db, t.closeWeek))
        .Count(t.openShares)
        .Count(t.closeShares)
        .Number(t.openPrice)
        .Number(t.closePrice)
        .Money(t.commission)
        .Money(t.netProfit)
        .Rate(t.percentProfit)
        .Count(t.weeksHeld);
    if (d.summaries.delistingsKept) csv.Count(Delisted(d, t.closeRecord) ? 1 : 0);
    csv.EndRow();
  }
  return csv.Text();
}

std::string TransactionsCsv(const ExportData& d) {
  Csv csv({"record", "week", "date", "position", "ticker", "action", "shares", "price",
           "commission", "net_profit", "amount_invested", "open_week", "balance"},
          DelistedColumn(d));
  const std::vector<TransactionRecord>& all = d.inputs.transactions;
  for (std::size_t n = 0; n < all.size(); ++n) {
    const TransactionRecord& t = all[n];
    // Only actions 2 and 4 close a position, and only their rows show profit, amount invested and
    // opening week.
    const bool closing = t.action == 2 || t.action == 4;
    // Records are numbered from 1, so all[0] is record 1. Delisted below takes the same numbering.
    csv.Count(static_cast<long long>(n) + 1)
        .Count(t.week)
        .Field(IsoWeekDate(d.db, t.week))
        .Count(t.stockPosition)
        .Field(Ticker(d, d.summaries.universe.StockAt(t.stockPosition)))
        .Field(ActionWord(t.action))
        .Count(t.shares)
        .Number(Single(t.price))
        .Money(t.commission);
    if (closing) {
      csv.Money(t.netProfit).Money(t.amountInvested).Count(t.openWeek);
    } else {
      // Three empty fields stand in for the closing values. Nine fields come before them, so the
      // balance stays the thirteenth, under its heading.
      csv.Field("").Field("").Field("");
    }
    csv.Money(t.balance);
    if (d.summaries.delistingsKept) {
      csv.Count(Delisted(d, static_cast<int>(n) + 1) ? 1 : 0);
    }
    csv.EndRow();
  }
  return csv.Text();
}

std::string StocksCsv(const ExportData& d) {
  Csv csv(
      {"position", "stock", "ticker", "name", "group_code", "group_name", "trades", "net_profit"});
  const ReportSummaries& r = d.summaries;
  for (std::size_t k = 0; k < r.universe.stocks.size(); ++k) {
    // Two numberings meet here: k + 1 is the place among the tested stocks, while s is the stock's
    // number in the database and the index of the per-stock totals. A stock without trades still
    // gets its row.
    const int s = r.universe.stocks[k];
    const StockRecord& stock = d.db.Stock(s);
    csv.Count(static_cast<long long>(k) + 1)
        .Count(s)
        .Field(ExportText(stock.ticker.Trimmed()))
        .Field(ExportText(stock.companyName.Trimmed()))
        .Count(stock.industryCode)
        .Field(ExportText(d.db.Industry(stock.industryIndex).name.Trimmed()))
        .Count(r.stockTradeCount[s])
        .Money(r.stockNetProfit[s])
        .EndRow();
  }
  return csv.Text();
}

// count, net profit of one cell, then the next.
void CountAndProfit(Csv& csv, const PeriodTally& cell) {
  csv.Count(cell.count).Money(cell.netProfit);
}

std::string GroupsCsv(const ExportData& d) {
  Csv csv({"group_code", "group_name", "stocks", "trades", "net_profit", "invested",
           "average_profit", "percent_profit", "closed_trades", "closed_net_profit", "open_trades",
           "open_net_profit", "long_trades", "long_net_profit", "short_trades",
           "short_net_profit"});
  const ReportSummaries& r = d.summaries;
  for (int g : r.universe.industries) {
    // Keeps the index inside the table and passes over group 0: with a table of 5 entries, only
    // groups 1 to 4 can get a row.
    if (g < 1 || g >= static_cast<int>(r.byIndustry.size())) continue;
    const SideStatusTable<PeriodTally>& t = r.byIndustry[g];
    int stocks = 0;
    // Counts the tested stocks of this group, not all those the database holds for it.
    for (int s : r.universe.stocks) stocks += d.db.Stock(s).industryIndex == g ? 1 : 0;
    const PeriodTally& all = t(TradeSide::kBoth, TradeStatus::kAll);
    const IndustryRecord& industry = d.db.Industry(g);
    csv.Count(industry.industryCode)
        .Field(ExportText(industry.name.Trimmed()))
        .Count(stocks)
        .Count(all.count)
        .Money(all.netProfit)
        .Money(all.invested)
        .Money(all.averageProfit)
        .Rate(all.percentProfit);
    // The four pairs follow the header: closed, open, long, short. The long and short pairs take
    // in open and closed trades alike.
    CountAndProfit(csv, t(TradeSide::kBoth, TradeStatus::kClosed));
    CountAndProfit(csv, t(TradeSide::kBoth, TradeStatus::kOpen));
    CountAndProfit(csv, t(TradeSide::kLong, TradeStatus::kAll));
    CountAndProfit(csv, t(TradeSide::kShort, TradeStatus::kAll));
    csv.EndRow();
  }
  return csv.Text();
}

std::string YearsCsv(const ExportData& d) {
  Csv csv({"year",
           "closed_trades",
           "closed_net_profit",
           "closed_invested",
           "closed_average_profit",
           "closed_percent_profit",
           "closed_long_trades",
           "closed_long_net_profit",
           "closed_short_trades",
           "closed_short_net_profit",
           "opened_trades",
           "opened_net_profit",
           "opened_invested",
           "opened_average_profit",
           "opened_percent_profit",
           "opened_closed_trades",
           "opened_closed_net_profit",
           "opened_open_trades",
           "opened_open_net_profit",
           "opened_long_trades",
           "opened_long_net_profit",
           "opened_short_trades",
           "opened_short_net_profit"});
  const ReportSummaries& r = d.summaries;
  // Both tables share the index i, counted from firstTableYear. A trade opened in 1999 and closed
  // in 2001 belongs to the opened columns of 1999 and the closed columns of 2001.
  for (int i = 0; i < r.YearCount(); ++i) {
    const SideStatusTable<PeriodTally>& c = r.byYearClosed[i];
    const SideStatusTable<PeriodTally>& o = r.byYearOpened[i];
    const PeriodTally& closed = c(TradeSide::kBoth, TradeStatus::kClosed);
    const PeriodTally& opened = o(TradeSide::kBoth, TradeStatus::kAll);
    csv.Count(r.firstTableYear + i)
        .Count(closed.count)
        .Money(closed.netProfit)
        .Money(closed.invested)
        .Money(closed.averageProfit)
        .Rate(closed.percentProfit);
    // Long and short are limited to closed trades here, to match the closed total before them; the
    // opened columns further down use every status.
    CountAndProfit(csv, c(TradeSide::kLong, TradeStatus::kClosed));
    CountAndProfit(csv, c(TradeSide::kShort, TradeStatus::kClosed));
    csv.Count(opened.count)
        .Money(opened.netProfit)
        .Money(opened.invested)
        .Money(opened.averageProfit)
        .Rate(opened.percentProfit);
    CountAndProfit(csv, o(TradeSide::kBoth, TradeStatus::kClosed));
    CountAndProfit(csv, o(TradeSide::kBoth, TradeStatus::kOpen));
    CountAndProfit(csv, o(TradeSide::kLong, TradeStatus::kAll));
    CountAndProfit(csv, o(TradeSide::kShort, TradeStatus::kAll));
    csv.EndRow();
  }
  return csv.Text();
}

std::string EquityCsv(const ExportData& d) {
  Csv csv({"week", "date", "total_balance", "sp500_equivalent", "cash", "long_value", "short_value",
           "cash_added", "open_positions"});
  // Without a weekly series the loop adds nothing and the file holds just its header row.
  for (const WeeklyAccountRecord& w : d.inputs.weeks) {
    csv.Count(w.week)
        .Field(IsoWeekDate(d.db, w.week))
        .Money(w.totalBalance)
        .Money(w.sp500Equivalent)
        .Money(w.cash)
        .Money(w.longValue)
        .Money(w.shortValue)
        .Money(w.cashAdded)
        .Count(w.openPositions)
        .EndRow();
  }
  return csv.Text();
}

}  // namespace

std::vector<CsvFile> CsvExports(const ExportData& data) {
  return {{"trades.csv", TradesCsv(data)}, {"transactions.csv", TransactionsCsv(data)},
          {"stocks.csv", StocksCsv(data)}, {"groups.csv", GroupsCsv(data)},
          {"years.csv", YearsCsv(data)},   {"equity.csv", EquityCsv(data)}};
}

Status WriteCsvExports(const ExportData& data, const std::string& directory) {
  Status s = MakeExportDirectory(directory);
  if (!s) return s;
  // Stops at the first file that fails and returns its status; files written before it stay in the
  // directory.
  for (const CsvFile& file : CsvExports(data)) {
    s = WriteExportFile(JoinPath(directory, file.name), file.text);
    if (!s) return s;
  }
  return Status::Ok();
}

}  // namespace vt
