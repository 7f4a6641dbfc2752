/*
 * Builds one line of text per week by joining fields from left to right, each figure put through a
 * picture that sets its width. Where a figure is not shown, a text as wide as its picture takes
 * its place, so the columns after it stay under their headings. Group and stock prices are first
 * adjusted by a divisor, and the P/E is worked out from the adjusted close and earnings.
 */
#include "mainmenu/viewer_lines.h"

#include "data/conversions.h"
#include "data/dates.h"
#include "text/number_text.h"

namespace vt {

namespace {

// The date left-aligned in a field of `width` characters, then a blank.
std::string DateField(const MarketDatabase& db, int week, std::size_t width) {
  // Cutting and then padding gives width + 1 characters whatever the length of the date: 13 for
  // the indexes, 12 for groups and stocks.
  std::string date = FormatWeekDate(db, week).substr(0, width);
  date.resize(width, ' ');
  return date + " ";
}

// The yield of a week, or "  NA  " where it is not shown or cannot be worked out.
std::string YieldField(int week, int16_t annualDividend, int16_t close) {
  // The close is tested before YieldPercent is called, so a week without one never gets that far.
  // Week 39 shows NA, week 40 is the first with a figure.
  if (week < kFirstYieldWeek || close == 0) return "  NA  ";
  return FitPicture(YieldPercent(annualDividend, close), "##.#% ");
}

// A P/E above 0 in its picture; otherwise (no earnings, losses) the dashes.
std::string PriceEarningsField(float value, std::string_view picture, std::string_view dashes) {
  // The caller passes dashes as wide as the picture, or the fields to the right would shift.
  return value > 0 ? FitPicture(value, picture) : std::string(dashes);
}

}  // namespace

std::string IndexLine(const MarketDatabase& db, int week) {
  const CalendarRecord& c = db.Calendar(week);
  // The date takes 13 characters and the S&P 500 picture 7, so the yield starts at offset 20.
  return DateField(db, week, 12) + FitPicture(c.sp500, "####   ") +
         YieldField(week, c.marketAnnualDividend, c.marketClose) +
         PriceEarningsField(MarketPriceEarnings(c.marketClose, c.marketEarningsPerShare),
                            "###.#     ", " ----     ") +
         FitPicture(c.marketVolume, "##### ") + FitPicture(c.djIndustrials, "   ####   ") +
         FitPicture(c.djTransports, "   ####   ") + FitPicture(c.djUtilities, "   ####   ");
}

std::string IndustryLine(const MarketDatabase& db, int group, int week) {
  const IndustryAverageRecord a = db.GroupAverage(week, group);
  // One divisor serves the group's prices, volume and earnings; the yield and the capitalisation
  // take the record's values as stored.
  const float d = GroupDivisor(db, group);
  const float close = AdjustedPrice(a.close, d);
  const float eps = EarningsPerShareDollars(a.earningsPerShare, d);
  return DateField(db, week, 11) + FitPicture(AdjustedPrice(a.high, d), "###.# ") +
         FitPicture(AdjustedPrice(a.low, d), "###.# ") + FitPicture(close, "###.# ") +
         FitPicture(VolumeThousands(a.volume, d), "###### ") +
         YieldField(week, a.annualDividend, a.close) + FitPicture(eps, "###.# ") +
         PriceEarningsField(PriceEarnings(close, eps), "###.# ", " ---- ") +
         FitPicture(CapitalisationMillions(a.sharesOutstanding, a.close), "###### ");
}

std::string StockLine(const MarketDatabase& db, int stock, int week) {
  // A week outside the stock's listing span holds prices the import filled in, never traded.
  if (!db.Listed(week, stock)) return DateField(db, week, 11) + kNotListedText;
  const WeeklyRecord w = db.Weekly(week, stock);
  // Earnings and shares outstanding come from the quarter the week falls in, so they stay the same
  // from week to week within it while the close changes.
  const QuarterlyRecord q = db.Quarterly(db.QuarterOf(week), stock);
  const float f = db.Stock(stock).priceDivisor;
  const float close = AdjustedPrice(w.close, f);
  const float eps = EarningsPerShareDollars(q.earningsPerShare, f);
  // Earnings are tested before PriceEarnings is called, so zero or a loss gives the dashes without
  // a division.
  return DateField(db, week, 11) + FitPicture(AdjustedPrice(w.high, f), "###.# ") +
         FitPicture(AdjustedPrice(w.low, f), "###.# ") + FitPicture(close, "###.# ") +
         FitPicture(VolumeThousands(w.volume, f), "###### ") +
         FitPicture(DividendPaidDollars(w.dividendPaid, f), "##.## ") +
         YieldField(week, w.annualDividend, w.close) + FitPicture(eps, "###.# ") +
         (eps > 0 ? FitPicture(PriceEarnings(close, eps), "###.# ") : " ---- ") +
         FitPicture(CapitalisationMillions(q.sharesOutstanding, w.close), "######");
}

}  // namespace vt
