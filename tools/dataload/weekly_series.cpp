#include "tools/dataload/weekly_series.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/dataload/calendar_days.h"

namespace vt::dataload {

namespace {
constexpr int kMaxWeeks = 32767;
}

// Reducing each product keeps equal ratios identical and the numbers small: 3/2 times 2/3 is 6/6,
// stored as 1/1.
Ratio Ratio::Times(const Ratio& other) const {
  Ratio r{num * other.num, den * other.den};
  const int64_t g = std::gcd(r.num, r.den);
  if (g > 1) {
    r.num /= g;
    r.den /= g;
  }
  return r;
}

bool RatioFromSplit(double split, Ratio& ratio) {
  // Written as !(split > 0) so that NaN, which fails every comparison, is refused as well.
  if (!(split > 0) || split > 10000 || split < 0.0001) return false;
  // The smallest denominator that fits wins: 1.5 fails with 1 and gives 3/2 with 2. The tolerance
  // is relative, so a rounded 0.3333333 times 3 is close enough to 1 and becomes 1/3.
  for (int64_t den = 1; den <= 1000; ++den) {
    const double n = split * static_cast<double>(den);
    const double rounded = std::round(n);
    if (rounded >= 1 && std::fabs(n - rounded) < 1e-5 * n) {
      ratio = Ratio{static_cast<int64_t>(rounded), den}.Times(Ratio{1, 1});
      return true;
    }
  }
  return false;
}

std::vector<CalendarWeek> BuildCalendar(const std::vector<IndexRow>& rows, ImportReport& report) {
  std::vector<CalendarWeek> weeks;
  std::vector<int> rowsPerWeek;
  std::vector<int> firstLine;  // of each week's first row
  double rate = 0;
  for (const IndexRow& row : rows) {
    const int friday = WeekFriday(row.day);
    if (weeks.empty() || weeks.back().friday != friday) {
      if (!weeks.empty() && friday != weeks.back().friday + 7) {
        report.Error("indexes.csv: no row in the week of " + IsoDate(weeks.back().friday + 7) +
                     " (every week from the first to the last needs one)");
        return {};
      }
      weeks.push_back(CalendarWeek{});
      weeks.back().friday = friday;
      rowsPerWeek.push_back(0);
      firstLine.push_back(row.line);
    }
    // The rate outlives the week: a row without one keeps the last rate given, and weeks before
    // the first have 0.
    if (row.hasDividend) rate = row.sp500Dividend;
    CalendarWeek& w = weeks.back();
    w.sp500 = row.sp500;
    w.djia = row.djia;
    w.djta = row.djta;
    w.djua = row.djua;
    w.dividendRate = rate;
    ++rowsPerWeek.back();
  }
  if (weeks.size() > static_cast<std::size_t>(kMaxWeeks)) {
    report.Error("indexes.csv: " + std::to_string(weeks.size()) + " weeks; at most " +
                 std::to_string(kMaxWeeks) + " fit a week number");
    return {};
  }
  // Daily rows tell how many days each week traded; weekly rows count as five.
  const bool daily =
      std::any_of(rowsPerWeek.begin(), rowsPerWeek.end(), [](int n) { return n > 1; });
  if (!daily) return weeks;
  // In daily rows a week of one trading day is rare and never comes three times running: such a
  // run is a stretch of weekly rows, whose volumes would be taken for one day's.
  constexpr int kWeeklyRun = 3;
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    std::size_t end = i;
    while (end < weeks.size() && rowsPerWeek[end] == 1) ++end;
    if (end - i >= kWeeklyRun) {
      report.Error("indexes.csv:" + std::to_string(firstLine[i]) +
                   ": one row a week from the week of " + IsoDate(weeks[i].friday) +
                   " to that of " + IsoDate(weeks[end - 1].friday) +
                   ", but daily rows in other weeks: give all rows daily or all weekly");
      return {};
    }
    // The week at end has more than one row, or there is none, so the loop's own ++i may step over
    // it.
    i = end;
  }
  for (std::size_t i = 0; i < weeks.size(); ++i) weeks[i].tradingDays = rowsPerWeek[i];
  return weeks;
}

Ratio BasisAt(const StockWeeks& weeks, int day) {
  Ratio basis;
  for (const StockWeeks::Split& s : weeks.splits) {
    // Splits are in date order, so the first later one ends the search; a split dated on the day
    // itself already counts.
    if (s.day > day) break;
    basis = s.basisAfter;
  }
  return basis;
}

bool BuildStockWeeks(const StockSource& stock, const std::vector<CalendarWeek>& calendar,
                     StockWeeks& weeks, ImportReport& report) {
  weeks = StockWeeks{};
  if (stock.prices.empty() || calendar.empty()) return false;
  const int firstFriday = calendar.front().friday;
  const int lastFriday = calendar.back().friday;
  // The splits of the file up to the last week and the basis after each. A later split belongs
  // to a share basis the database never reaches: prices are stored on the basis of its end.
  Ratio basis;
  for (const PriceRow& row : stock.prices) {
    if (WeekFriday(row.day) > lastFriday) break;
    if (row.split == 1) continue;
    Ratio r;
    if (!RatioFromSplit(row.split, r)) {
      report.Error(stock.priceFile + ": split ratio " + std::to_string(row.split) + " on " +
                   IsoDate(row.day) + " is not a fraction with a denominator up to 1000");
      return false;
    }
    basis = basis.Times(r);
    if (basis.num > (int64_t{1} << 40) || basis.den > (int64_t{1} << 40)) {
      report.Error(stock.priceFile + ": the splits multiply beyond any share basis");
      return false;
    }
    weeks.splits.push_back({row.day, basis});
  }
  weeks.finalBasis = basis;
  const double finalBasis = basis.Value();

  if (WeekFriday(stock.prices.back().day) < firstFriday) {
    report.Error(stock.priceFile + ": prices end " + IsoDate(stock.prices.back().day) +
                 ", before the first week " + IsoDate(firstFriday) + " of indexes.csv");
    return false;
  }
  if (WeekFriday(stock.prices.front().day) > lastFriday) {
    report.Error(stock.priceFile + ": prices begin " + IsoDate(stock.prices.front().day) +
                 ", after the last week " + IsoDate(lastFriday) + " of indexes.csv");
    return false;
  }

  const std::size_t n = calendar.size();
  weeks.high.assign(n, 0);
  weeks.low.assign(n, 0);
  weeks.close.assign(n, 0);
  weeks.volumePerDay.assign(n, 0);
  weeks.dividend.assign(n, 0);
  weeks.annualDividend.assign(n, 0);
  weeks.basis.assign(n, Ratio{});

  // Rows and dividends are walked once, in step with the calendar.
  std::size_t r = 0;
  std::size_t splitIndex = 0;
  Ratio rowBasis;        // basis in force on the row's day
  double lastClose = 0;  // adjusted close of the latest row before the current week
  std::vector<std::pair<int, double>> dividends;  // (day, adjusted amount)
  std::size_t oldestDividend = 0;
  double trailing = 0;
  // Rows before the calendar list the stock from the first week on.
  bool listed = WeekFriday(stock.prices.front().day) < firstFriday;
  std::size_t lastTraded = 0;
  int unlisted = 0;    // weeks without a row since the last traded week (or the first week)
  int withoutRow = 0;  // weeks of the span so far without a row
  // A run of weeks without a row that ends at a row: a gap when it is long enough.
  auto endsGap = [&](const PriceRow& row, int weeksWithout) {
    if (weeksWithout < kListingGapWeeks) return false;
    report.Error(stock.priceFile + ":" + std::to_string(row.line) + ": no row for " +
                 std::to_string(weeksWithout) + " weeks before " + IsoDate(row.day) +
                 ": a stock's rows must run from its first listed week to its last without a gap");
    return true;
  };
  for (std::size_t w = 0; w < n; ++w) {
    const int friday = calendar[w].friday;
    double high = 0, low = 0, close = 0, volume = 0, dividend = 0;
    bool traded = false;
    std::size_t firstRowOfWeek = 0;
    while (r < stock.prices.size() && WeekFriday(stock.prices[r].day) <= friday) {
      const PriceRow& row = stock.prices[r++];
      while (splitIndex < weeks.splits.size() && weeks.splits[splitIndex].day <= row.day) {
        rowBasis = weeks.splits[splitIndex++].basisAfter;
      }
      // Prices as traded on a day of basis b are b / final of today's prices.
      const double factor = rowBasis.Value() / finalBasis;
      const double adjustedDividend = row.dividend * factor;
      if (row.dividend > 0) {
        dividends.push_back({row.day, adjustedDividend});
        trailing += adjustedDividend;
      }
      if (WeekFriday(row.day) < friday) {
        lastClose = row.close * factor;  // a row before the calendar begins
        continue;
      }
      if (!traded) firstRowOfWeek = r - 1;
      const double h = row.high * factor, l = row.low * factor;
      high = traded ? std::max(high, h) : h;
      low = traded ? std::min(low, l) : l;
      close = row.close * factor;
      volume += row.volume / factor;
      dividend += adjustedDividend;
      traded = true;
    }
    if (traded) {
      if (listed && endsGap(stock.prices[firstRowOfWeek], unlisted)) return false;
      if (!listed) weeks.firstListed = w;
      listed = true;
      lastTraded = w;
      withoutRow += unlisted;
      unlisted = 0;
    } else {
      high = low = close = lastClose;
      if (listed) ++unlisted;
    }
    lastClose = close;
    while (oldestDividend < dividends.size() && dividends[oldestDividend].first <= friday - 364) {
      trailing -= dividends[oldestDividend++].second;
    }
    weeks.high[w] = high;
    weeks.low[w] = low;
    weeks.close[w] = close;
    weeks.volumePerDay[w] = volume / std::max(1, calendar[w].tradingDays);
    weeks.dividend[w] = dividend;
    weeks.annualDividend[w] = std::max(0.0, trailing);
    weeks.basis[w] = rowBasis;  // the basis of the week's last row
  }
  // Rows after the calendar list the stock to the last week.
  if (r < stock.prices.size()) {
    const int beyond = (WeekFriday(stock.prices[r].day) - lastFriday) / 7 - 1;
    if (endsGap(stock.prices[r], unlisted + beyond)) return false;
    lastTraded = n - 1;
    withoutRow += unlisted;
  }
  weeks.lastListed = lastTraded;
  weeks.carriedWeeks = withoutRow;
  // The weeks outside the span: the nearest listed week's close, no volume, no dividend.
  for (std::size_t w = 0; w < n; ++w) {
    if (w >= weeks.firstListed && w <= weeks.lastListed) continue;
    const std::size_t nearest = w < weeks.firstListed ? weeks.firstListed : weeks.lastListed;
    weeks.high[w] = weeks.low[w] = weeks.close[w] = weeks.close[nearest];
    weeks.volumePerDay[w] = 0;
    weeks.dividend[w] = 0;
    weeks.annualDividend[w] = weeks.annualDividend[nearest];
    weeks.basis[w] = weeks.basis[nearest];
  }
  if (weeks.carriedWeeks > 0) {
    report.Notice(stock.priceFile + ": " + std::to_string(weeks.carriedWeeks) +
                  " weeks without a row were filled from the previous close (volume 0)");
  }
  return true;
}

bool FundamentalsAt(const StockSource& stock, const StockWeeks& weeks, int day, int lagDays,
                    double& annualEps, double& shares) {
  // The latest four rows (by their dates) published by the day. Without announced days the rows
  // known are those dated lagDays before the day or earlier.
  const auto& rows = stock.fundamentals;
  std::size_t known[4];
  std::size_t count = 0;
  for (std::size_t i = rows.size(); i-- > 0 && count < 4;) {
    const int published = rows[i].hasAnnounced ? rows[i].announced : rows[i].day + lagDays;
    if (published <= day) known[count++] = i;
  }
  if (count == 0) return false;
  const double finalBasis = weeks.finalBasis.Value();
  double sum = 0;
  for (std::size_t k = count; k-- > 0;) {
    const FundamentalRow& r = rows[known[k]];
    sum += r.eps * BasisAt(weeks, r.day).Value() / finalBasis;
  }
  annualEps = sum * 4.0 / static_cast<double>(count);
  const FundamentalRow& last = rows[known[0]];
  shares = last.shares * finalBasis / BasisAt(weeks, last.day).Value();
  return true;
}

}  // namespace vt::dataload
