/*
 * Builds the text of one week for each viewer by joining fields of fixed width, so that successive
 * weeks line up in columns. Prices and earnings of a stock or group are first brought through its
 * divisor, then formatted with a picture. Where a figure cannot be shown, a text as wide as its
 * picture takes its place, so the columns after it do not shift.
 */
#include "mainmenu/viewer_lines.h"

#include "data/conversions.h"
#include "data/dates.h"
#include "data/number_text.h"

namespace vt {

namespace {

// The date left-aligned in a field of `width` characters, then a blank.
std::string DateField(const MarketDatabase& db, int week, std::size_t width) {
  // A longer date is cut and a shorter one padded, so width 12 always gives 13 characters with the
  // blank.
  std::string date = FormatWeekDate(db, week).substr(0, width);
  date.resize(width, ' ');
  return date + " ";
}

// The yield of a week, or "  NA  " where it is not shown or cannot be worked out.
std::string YieldField(int week, int16_t annualDividend, int16_t close) {
  // The test for a close of 0 comes before the division by it. Week 39 gives "  NA  " and week 40
  // is the first that can show a yield.
  if (week < kFirstYieldWeek || close == 0) return "  NA  ";
  return FormatPicture(YieldPercent(annualDividend, close), "##.#% ");
}

// A P/E above 0 in its picture; otherwise (no earnings, losses) the dashes.
std::string PriceEarningsField(float value, std::string_view picture, std::string_view dashes) {
  // The dashes must be as long as the picture, which is why each caller passes its own pair.
  return value > 0 ? FormatPicture(value, picture) : std::string(dashes);
}

}  // namespace

std::string IndexLine(const MarketDatabase& db, int week) {
  const CalendarRecord& c = db.Calendar(week);
  // The date takes 13 characters and the index 7, so the yield starts at offset 20.
  return DateField(db, week, 12) + FormatPicture(c.sp500, "####   ") +
         YieldField(week, c.marketAnnualDividend, c.marketClose) +
         PriceEarningsField(MarketPriceEarnings(c.marketClose, c.marketEarningsPerShare),
                            "###.#     ", " ----     ") +
         FormatPicture(c.marketVolume, "##### ") + FormatPicture(c.djIndustrials, "   ####   ") +
         FormatPicture(c.djTransports, "   ####   ") + FormatPicture(c.djUtilities, "   ####   ");
}

std::string IndustryLine(const MarketDatabase& db, int group, int week) {
  const IndustryAverageRecord a = db.GroupAverage(week, group);
  const float d = GroupDivisor(db, group);
  const float close = AdjustedPrice(a.close, d);
  const float eps = EarningsPerShareDollars(a.earningsPerShare, d);
  // The yield and the capitalisation take the stored close, while the P/E uses the adjusted close
  // and earnings.
  return DateField(db, week, 11) + FormatPicture(AdjustedPrice(a.high, d), "###.# ") +
         FormatPicture(AdjustedPrice(a.low, d), "###.# ") + FormatPicture(close, "###.# ") +
         FormatPicture(VolumeThousands(a.volume, d), "###### ") +
         YieldField(week, a.annualDividend, a.close) + FormatPicture(eps, "###.# ") +
         PriceEarningsField(PriceEarnings(close, eps), "###.# ", " ---- ") +
         FormatPicture(CapitalisationMillions(a.sharesOutstanding, a.close), "###### ");
}

std::string StockLine(const MarketDatabase& db, int stock, int week) {
  const WeeklyRecord w = db.Weekly(week, stock);
  // Earnings and shares come from the quarter the week falls in, so all weeks of one quarter share
  // them.
  const QuarterlyRecord q = db.Quarterly(db.QuarterOf(week), stock);
  const float f = db.Stock(stock).priceDivisor;
  const float close = AdjustedPrice(w.close, f);
  const float eps = EarningsPerShareDollars(q.earningsPerShare, f);
  // The P/E is worked out only for earnings above 0, so zero earnings never become a divisor and a
  // loss shows dashes. The dividend field adds 6 characters, which puts the yield at offset 43
  // instead of the group line's 37.
  return DateField(db, week, 11) + FormatPicture(AdjustedPrice(w.high, f), "###.# ") +
         FormatPicture(AdjustedPrice(w.low, f), "###.# ") + FormatPicture(close, "###.# ") +
         FormatPicture(VolumeThousands(w.volume, f), "###### ") +
         FormatPicture(DividendPaidDollars(w.dividendPaid, f), "##.## ") +
         YieldField(week, w.annualDividend, w.close) + FormatPicture(eps, "###.# ") +
         (eps > 0 ? FormatPicture(PriceEarnings(close, eps), "###.# ") : " ---- ") +
         FormatPicture(CapitalisationMillions(q.sharesOutstanding, w.close), "######");
}

}  // namespace vt
