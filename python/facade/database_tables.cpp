// The market database as tables: the stocks, the groups, the calendar, and one stock week by
// week with the stock viewer's figures.
#include "analysis/numbers.h"
#include "analysis/week_dates.h"
#include "data/conversions.h"
#include "data/market_database.h"
#include "data/ticker_index.h"
#include "exports/csv_text.h"
#include "python/facade/vantrel_facade.h"
#include "text/cp437.h"

namespace vt::facade {

namespace {

// The viewers show yields from this week on (the stock viewer's "NA" before it).
constexpr int kFirstYieldWeek = 40;

// A database that cannot be opened is reported as a failure, not a refusal, so Python sees Error
// rather than RefusedError.
MarketDatabase OpenDatabase(const std::string& folder) {
  MarketDatabase db;
  const Status s = OpenMarketDatabase(folder, db);
  if (!s) throw FacadeError(s.message(), false);
  return db;
}

// The records hold code page 437 text, while the facade hands out UTF-8, which the Python binding
// decodes.
std::string Text(std::string_view cp437) {
  return Cp437ToUtf8(cp437);
}

}  // namespace

DatabaseTables ReadDatabaseTables(const std::string& folder) {
  const MarketDatabase db = OpenDatabase(folder);
  DatabaseTables t;
  t.weekCount = db.weekCount;
  CsvText stocks({"number", "ticker", "name", "group_code", "group_name", "price_divisor"});
  for (int s = 1; s <= db.stockCount; ++s) {
    const StockRecord& r = db.Stock(s);
    // Industries are numbered from 1. A stock whose index lies outside 1 to industryCount keeps
    // its group code but gets an empty group name, and the table is not read out of range.
    const bool known = r.industryIndex >= 1 && r.industryIndex <= db.industryCount;
    stocks.Number(s)
        .Field(Text(r.ticker.Trimmed()))
        .Field(Text(r.companyName.Trimmed()))
        .Number(r.industryCode)
        .Field(known ? Text(db.Industry(r.industryIndex).name.Trimmed()) : "")
        .Number(Single(r.priceDivisor));
    stocks.EndRow();
  }
  t.stocks = stocks.Text();
  // members: the count the programs use for a database of this size.
  CsvText ordered({"number", "code", "name", "members"});
  for (int g = 1; g <= db.industryCount; ++g) {
    const IndustryRecord& r = db.Industry(g);
    // With 100 stocks the count comes from memberCount100; with any other number, such as 500,
    // from memberCount.
    ordered.Number(g)
        .Number(r.industryCode)
        .Field(Text(r.name.Trimmed()))
        .Number(db.stockCount == 100 ? r.memberCount100 : r.memberCount);
    ordered.EndRow();
  }
  t.groups = ordered.Text();
  CsvText calendar({"week", "date", "sp500", "dj_industrials", "dj_transports", "dj_utilities"});
  for (int w = 1; w <= db.weekCount; ++w) {
    const CalendarRecord& c = db.Calendar(w);
    calendar.Number(w)
        .Field(IsoWeekDate(db, w))
        .Number(Single(c.sp500))
        .Number(Single(c.djIndustrials))
        .Number(Single(c.djTransports))
        .Number(Single(c.djUtilities));
    calendar.EndRow();
  }
  t.calendar = calendar.Text();
  return t;
}

std::string ReadWeeklyFigures(const std::string& folder, const std::string& ticker) {
  const MarketDatabase db = OpenDatabase(folder);
  // The ticker arrives as UTF-8 and is looked up in code page 437, the encoding of the records.
  // Stocks are numbered from 1, which leaves 0 to mean not found.
  const int stock = TickerIndex(db).Find(Utf8ToCp437(ticker));
  if (stock == 0) throw FacadeError("unknown ticker " + ticker, true);
  // One divisor per stock, applied to the figures of every week, so that prices and per-share
  // figures stay on the same scale.
  const float f = db.Stock(stock).priceDivisor;
  CsvText out({"week", "date", "high", "low", "close", "volume", "dividend", "yield", "eps", "pe",
               "capitalisation"});
  for (int w = 1; w <= db.weekCount; ++w) {
    const WeeklyRecord r = db.Weekly(w, stock);
    // Earnings and shares outstanding are kept by quarter, so all weeks of a quarter read the same
    // record.
    const QuarterlyRecord q = db.Quarterly(db.QuarterOf(w), stock);
    const float close = AdjustedPrice(r.close, f);
    const float eps = EarningsPerShareDollars(q.earningsPerShare, f);
    out.Number(w)
        .Field(IsoWeekDate(db, w))
        .Number(Single(AdjustedPrice(r.high, f)))
        .Number(Single(AdjustedPrice(r.low, f)))
        .Number(Single(close))
        .Number(Single(VolumeThousands(r.volume, f)))
        .Number(Single(DividendPaidDollars(r.dividendPaid, f)));
    // Week 39 has no yield and week 40 is the first that can have one. A close of 0 also leaves
    // the field empty, since a yield is a percentage of the price. The test and the figure use the
    // stored close, not the adjusted one.
    if (w < kFirstYieldWeek || r.close == 0) {
      out.Empty();
    } else {
      out.Number(Single(YieldPercent(r.annualDividend, r.close)));
    }
    out.Number(Single(eps));
    // Without positive earnings there is no price/earnings ratio: an eps of 0 or -1.5 is itself
    // written, but the pe field stays empty. Where there is a ratio, both of its parts were
    // adjusted with the same divisor.
    if (eps > 0) {
      out.Number(Single(PriceEarnings(close, eps)));
    } else {
      out.Empty();
    }
    // Takes the stored close together with the stored share count, neither of them adjusted by the
    // divisor.
    out.Number(Single(CapitalisationMillions(q.sharesOutstanding, r.close)));
    out.EndRow();
  }
  return out.Text();
}

}  // namespace vt::facade
