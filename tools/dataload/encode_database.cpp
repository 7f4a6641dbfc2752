#include "tools/dataload/encode_database.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

#include "data/market_database.h"
#include "text/cp437.h"
#include "tools/dataload/calendar_days.h"
#include "tools/dataload/weekly_series.h"

namespace vt::dataload {

namespace {

constexpr double kMaxField = 32767;

// Where a value belongs, for the clamp report: "AAA" and the week of 1999-11-12.
struct Place {
  const std::string& subject;  // "AAA", "group Food", "market"
  const char* when;            // "week of" or "quarter from"
  int day;
  std::string Kind(const char* field) const {
    return subject.empty() ? field : subject + " " + field;
  }
  std::string Text() const {
    return (subject.empty() ? "" : subject + " ") + when + " " + IsoDate(day);
  }
};

// A value rounded into an int16 field; one that does not fit is clamped and reported.
int16_t Fit(double value, const Place& place, const char* field, ImportReport& report) {
  const double r = std::round(value);
  if (r > kMaxField || r < -32768) {
    const double clamped = r > 0 ? kMaxField : -32768;
    char buf[96];
    std::snprintf(buf, sizeof buf,
                  std::fabs(r) < 1e15 ? ": %.0f stored as %.0f" : ": %.6g stored as %.0f", r,
                  clamped);
    report.Clamped(place.Kind(field), place.Text() + buf);
    return static_cast<int16_t>(clamped);
  }
  return static_cast<int16_t>(r);
}

// A price or a positive figure: never stored as 0 when the value is above 0.
int16_t FitPositive(double value, const Place& place, const char* field, ImportReport& report) {
  if (value > 0 && std::round(value) < 1) {
    report.Clamped(place.Kind(field), place.Text() + ": " + std::to_string(value) + " stored as 1");
    return 1;
  }
  return Fit(value, place, field, report);
}

// The largest whole multiple of step not above limit, at least step.
int64_t LargestMultiple(double limit, int64_t step) {
  const double m = std::floor(limit / static_cast<double>(step));
  return std::max<int64_t>(1, static_cast<int64_t>(m)) * step;
}

// The divisor bound that keeps price-like figures (high, EPS, dividends) within their fields.
double DivisorLimit(double maxHigh, double maxEps, double maxWeekDividend, double maxAnnual) {
  double limit = kMaxField;
  if (maxHigh > 0) limit = std::min(limit, kMaxField * 10 / maxHigh);
  if (maxEps > 0) limit = std::min(limit, kMaxField / maxEps);
  if (maxWeekDividend > 0) limit = std::min(limit, kMaxField / (10 * maxWeekDividend));
  if (maxAnnual > 0) limit = std::min(limit, 2 * kMaxField / maxAnnual);
  return limit;
}

CalendarRecord CalendarFor(const CalendarWeek& week) {
  static const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  int y = 0, m = 0, d = 0;
  CivilDate(week.friday, y, m, d);
  char buf[16];
  CalendarRecord c;
  std::snprintf(buf, sizeof buf, "%02d", y % 100);
  c.year.Assign(buf);
  std::snprintf(buf, sizeof buf, "%02d", m);
  c.month.Assign(buf);
  c.monthName.Assign(kMonths[m - 1]);
  std::snprintf(buf, sizeof buf, "%02d", d);
  c.day.Assign(buf);
  c.sp500 = static_cast<float>(week.sp500);
  c.djIndustrials = static_cast<float>(week.djia);
  c.djTransports = static_cast<float>(week.djta);
  c.djUtilities = static_cast<float>(week.djua);
  return c;
}

// Averages of a set of stocks in one week, in dollars and shares: first their sums, stock by
// stock, then their means. Only the stocks listed in the week count (a filled week is no price).
// Earnings and capitalisation are the means of the stocks that have fundamentals in force (a
// stock without them would count as earning nothing).
struct Average {
  double high = 0, low = 0, close = 0, volume = 0, annualDividend = 0, eps = 0, capitalisation = 0;
  int withFigures = 0;
  int listed = 0;
};

void AddWeek(Average& a, const StockFigures& f, std::size_t week, int quarter) {
  if (week < f.weeks.firstListed || week > f.weeks.lastListed) return;
  ++a.listed;
  const auto q = static_cast<std::size_t>(quarter);
  a.high += f.weeks.high[week];
  a.low += f.weeks.low[week];
  a.close += f.weeks.close[week];
  a.volume += f.weeks.volumePerDay[week];
  a.annualDividend += f.weeks.annualDividend[week];
  if (f.known[q]) {
    a.eps += f.eps[q];
    a.capitalisation += f.shares[q] * f.weeks.close[week] / 1e6;
    ++a.withFigures;
  }
}

Average MeanOf(Average a) {
  if (a.listed == 0) return Average{};
  const double n = static_cast<double>(a.listed);
  a.high /= n;
  a.low /= n;
  a.close /= n;
  a.volume /= n;
  a.annualDividend /= n;
  if (a.withFigures > 0) {
    a.eps /= a.withFigures;
    a.capitalisation /= a.withFigures;
  }
  return a;
}

// The means of each week; a week in which no member is listed takes the nearest week's means
// that has one (the one before, or for the first weeks the first such week).
std::vector<Average> WeeklyMeans(const std::vector<Average>& sums) {
  std::vector<Average> means(sums.size());
  std::size_t firstListed = sums.size();
  for (std::size_t w = 0; w < sums.size(); ++w) {
    means[w] = MeanOf(sums[w]);
    if (sums[w].listed > 0 && firstListed == sums.size()) firstListed = w;
  }
  if (firstListed == sums.size()) return means;
  for (std::size_t w = 0; w < sums.size(); ++w) {
    if (sums[w].listed > 0) continue;
    means[w] = w < firstListed ? means[firstListed] : means[w - 1];
  }
  return means;
}

// What every step of the encoding shares: the calendar and its quarters.
struct Frame {
  std::vector<CalendarWeek> calendar;
  std::size_t weeks = 0;
  int anchor = 0;
  int quarterCount = 0;
  std::vector<int> quarterStart;  // the first week of each quarter
  int publishedLagDays = 0;       // from a fundamentals row's date to its publication
};

// The calendar of the import, refused when a week lies outside the years a two-digit year can
// name or when there are more stocks than a stock number can count.
bool BuildFrame(const ImportSource& source, DatabaseImage& image, Frame& frame,
                ImportReport& report) {
  frame.calendar = BuildCalendar(source.indexes, report);
  if (frame.calendar.empty()) return false;
  for (const CalendarWeek& w : frame.calendar) {
    int y = 0, m = 0, d = 0;
    CivilDate(w.friday, y, m, d);
    if (y < 1950 || y > 2049) {
      report.Error("indexes.csv: week " + IsoDate(w.friday) +
                   " lies outside 1950-2049, the years a two-digit year can name");
      return false;
    }
  }
  if (source.stocks.size() > 32767) {
    report.Error("stocks.csv: more than 32767 stocks");
    return false;
  }
  for (const CalendarWeek& w : frame.calendar) image.calendar.push_back(CalendarFor(w));
  const int weekCount = static_cast<int>(frame.calendar.size());
  frame.weeks = frame.calendar.size();
  frame.publishedLagDays = 7 * source.publishedLagWeeks;
  frame.anchor = FindQuarterAnchorWeek(image.calendar);
  frame.quarterCount = QuarterOfWeek(weekCount, frame.anchor) + 1;
  frame.quarterStart.assign(static_cast<std::size_t>(frame.quarterCount), 0);
  for (int w = weekCount; w >= 1; --w) {
    frame.quarterStart[static_cast<std::size_t>(QuarterOfWeek(w, frame.anchor))] = w;
  }
  return true;
}

// One stock in dollars and shares of its last basis, per week and per quarter.
bool BuildStockFigures(const StockSource& stock, const Frame& frame, StockFigures& f,
                       ImportReport& report) {
  if (!BuildStockWeeks(stock, frame.calendar, f.weeks, report)) return false;
  const auto quarters = static_cast<std::size_t>(frame.quarterCount);
  f.eps.assign(quarters, 0);
  f.shares.assign(quarters, 0);
  f.known.assign(quarters, false);
  for (std::size_t q = 0; q < quarters; ++q) {
    const int day = frame.calendar[static_cast<std::size_t>(frame.quarterStart[q] - 1)].friday;
    // Rows published on or before the quarter's first Friday: announced by then, or (without an
    // announced day) dated the lag before it or earlier.
    double eps = 0, shares = 0;
    if (FundamentalsAt(stock, f.weeks, day, frame.publishedLagDays, eps, shares)) {
      f.eps[q] = eps;
      f.shares[q] = shares;
      f.known[q] = true;
    }
  }
  return true;
}

// The groups: the industries that have stocks, in the order of industries.csv, with their
// members (stock indexes) and each stock's group number.
struct Groups {
  std::vector<std::vector<int>> members;
  std::vector<int> groupOfStock;
};

Groups BuildGroups(const ImportSource& source, DatabaseImage& image, ImportReport& report) {
  Groups groups;
  groups.groupOfStock.assign(source.stocks.size(), 0);
  for (const IndustrySource& ind : source.industries) {
    std::vector<int> list;
    for (std::size_t s = 0; s < source.stocks.size(); ++s) {
      if (source.stocks[s].industryCode == ind.code) list.push_back(static_cast<int>(s));
    }
    if (list.empty()) {
      report.Notice("industries.csv:" + std::to_string(ind.line) + ": industry " +
                    std::to_string(ind.code) + " has no stocks and is left out");
      continue;
    }
    IndustryRecord r;
    r.industryCode = static_cast<int16_t>(ind.code);
    r.name.Assign(Utf8ToCp437(ind.name));
    if (Utf8ToCp437(ind.name).size() > 30) {
      report.Notice("industries.csv: name of " + std::to_string(ind.code) +
                    " cut to 30 characters");
    }
    r.memberCount = static_cast<int16_t>(list.size());
    r.memberCount100 = static_cast<int16_t>(list.size());
    const int number = static_cast<int>(image.industries.size()) + 1;
    for (int s : list) groups.groupOfStock[static_cast<std::size_t>(s)] = number;
    image.industries.push_back(r);
    groups.members.push_back(std::move(list));
  }
  return groups;
}

// The price divisor of a stock: as large as the fields allow, a whole multiple of the smallest
// first basis that keeps every week's share basis a whole number.
double StockDivisor(const StockSource& src, const StockFigures& f, ImportReport& report) {
  const StockWeeks& sw = f.weeks;
  int64_t baseStep = 1;
  double maxBasis = 0;
  for (const Ratio& b : sw.basis) {
    baseStep = std::lcm(baseStep, b.den);
    maxBasis = std::max(maxBasis, b.Value());
  }
  baseStep = std::lcm(baseStep, sw.finalBasis.den);
  const Ratio divisorStep = Ratio{baseStep, 1}.Times(sw.finalBasis);  // whole number
  double maxHigh = 0, maxWeekDividend = 0, maxAnnual = 0, maxEps = 0;
  for (std::size_t w = 0; w < sw.high.size(); ++w) {
    maxHigh = std::max(maxHigh, sw.high[w]);
    maxWeekDividend = std::max(maxWeekDividend, sw.dividend[w]);
    maxAnnual = std::max(maxAnnual, sw.annualDividend[w]);
  }
  for (double e : f.eps) maxEps = std::max(maxEps, std::fabs(e));
  double limit = DivisorLimit(maxHigh, maxEps, maxWeekDividend, maxAnnual);
  // Every week's basis must fit too: basis(w) = divisor × basis / final basis.
  limit = std::min(limit, kMaxField * sw.finalBasis.Value() / std::max(maxBasis, 1e-12));
  int64_t divisor = LargestMultiple(limit, divisorStep.num);
  if (divisorStep.num > limit / 8) {
    // Splits such as spin-off ratios (1.054) have no small common multiple: take the
    // largest divisor that fits and round each week's basis to a whole number.
    divisor = std::max<int64_t>(1, static_cast<int64_t>(std::floor(limit)));
    if (divisor % divisorStep.num != 0) {
      report.Notice(src.priceFile + ": its split ratios have no small common multiple; " +
                    "the weekly split divisors are rounded to whole numbers");
    }
  }
  return static_cast<double>(divisor);
}

// Stock s: its stock record, its weekly records and its quarterly records.
void EncodeStockRecords(const StockSource& src, const StockFigures& f, std::size_t s, int group,
                        const Frame& frame, DatabaseImage& image, ImportReport& report) {
  const StockWeeks& sw = f.weeks;
  const std::size_t stockCount = image.weekly.size() / frame.weeks;
  const double F = StockDivisor(src, f, report);
  StockRecord rec;
  rec.ticker.Assign(Utf8ToCp437(src.ticker));
  rec.companyName.Assign(Utf8ToCp437(src.name));
  if (Utf8ToCp437(src.name).size() > 40) {
    report.Notice("stocks.csv: name of " + src.ticker + " cut to 40 characters");
  }
  rec.industryCode = static_cast<int16_t>(src.industryCode);
  rec.priceDivisor = static_cast<float>(F);
  rec.industryIndex = static_cast<int16_t>(group);
  image.stocks[s] = rec;

  const double basisScale = F / sw.finalBasis.Value();
  for (std::size_t w = 0; w < frame.weeks; ++w) {
    const Place where{src.ticker, "week of", frame.calendar[w].friday};
    WeeklyRecord& r = image.weekly[w * stockCount + s];
    r.high = FitPositive(sw.high[w] * F / 10, where, "high", report);
    r.low = FitPositive(sw.low[w] * F / 10, where, "low", report);
    r.close = FitPositive(sw.close[w] * F / 10, where, "close", report);
    r.volume = Fit(sw.volumePerDay[w] / (10 * F), where, "volume", report);
    r.dividendPaid = Fit(sw.dividend[w] * 10 * F, where, "dividend", report);
    r.annualDividend = Fit(sw.annualDividend[w] * F / 2, where, "annual dividend", report);
    r.splitDivisor = FitPositive(sw.basis[w].Value() * basisScale, where, "share basis", report);
  }
  for (std::size_t q = 0; q < static_cast<std::size_t>(frame.quarterCount); ++q) {
    const auto firstWeek = static_cast<std::size_t>(frame.quarterStart[q] - 1);
    const Place where{src.ticker, "quarter from", frame.calendar[firstWeek].friday};
    QuarterlyRecord& r = image.quarterly[q * stockCount + s];
    r.splitDivisor = image.weekly[firstWeek * stockCount + s].splitDivisor;
    if (!f.known[q]) continue;
    r.earningsPerShare = Fit(f.eps[q] * F, where, "earnings per share", report);
    r.sharesOutstanding = FitPositive(f.shares[q] / (1000 * F), where, "shares", report);
  }
}

// Group averages: each group is stored like a stock whose figures are its members' means.
void EncodeGroupAverages(const std::vector<std::vector<Average>>& sums, const Groups& groups,
                         const Frame& frame, DatabaseImage& image, ImportReport& report) {
  const std::size_t groupCount = groups.members.size();
  image.groupAverages.resize(frame.weeks * groupCount);
  for (std::size_t g = 0; g < groupCount; ++g) {
    const std::string name = "group " + image.industries[g].name.Trimmed();
    const std::vector<Average> avg = WeeklyMeans(sums[g]);
    double maxHigh = 0, maxEps = 0, maxAnnual = 0;
    for (std::size_t w = 0; w < frame.weeks; ++w) {
      maxHigh = std::max(maxHigh, avg[w].high);
      maxEps = std::max(maxEps, std::fabs(avg[w].eps));
      maxAnnual = std::max(maxAnnual, avg[w].annualDividend);
    }
    const double D = std::max(1.0, std::floor(DivisorLimit(maxHigh, maxEps, 0, maxAnnual)));
    for (std::size_t w = 0; w < frame.weeks; ++w) {
      const Place where{name, "week of", frame.calendar[w].friday};
      IndustryAverageRecord& r = image.groupAverages[w * groupCount + g];
      const Average& a = avg[w];
      r.high = FitPositive(a.high * D / 10, where, "high", report);
      r.low = FitPositive(a.low * D / 10, where, "low", report);
      r.close = FitPositive(a.close * D / 10, where, "close", report);
      r.volume = Fit(a.volume / (10 * D), where, "volume", report);
      r.earningsPerShare = Fit(a.eps * D, where, "earnings per share", report);
      r.sharesOutstanding =
          r.close > 0 ? FitPositive(a.capitalisation * 100 / r.close, where, "shares", report)
                      : int16_t{0};
      r.divisor = static_cast<int16_t>(D);
      r.annualDividend = Fit(a.annualDividend * D / 2, where, "annual dividend", report);
    }
  }
}

// The market (VANT 500): the means of all stocks, in tenths of a dollar for prices, and the
// S&P 500's weekly dividend, in the calendar records.
void EncodeMarket(const std::vector<Average>& sums, const Frame& frame, DatabaseImage& image,
                  ImportReport& report) {
  static const std::string kMarket = "market";
  const std::vector<Average> means = WeeklyMeans(sums);
  for (std::size_t w = 0; w < frame.weeks; ++w) {
    const int day = frame.calendar[w].friday;
    const Place where{kMarket, "week of", day};
    const Average& a = means[w];
    CalendarRecord& c = image.calendar[w];
    c.marketHigh = FitPositive(a.high * 10, where, "high", report);
    c.marketLow = FitPositive(a.low * 10, where, "low", report);
    c.marketClose = FitPositive(a.close * 10, where, "close", report);
    c.marketVolume = Fit(a.volume / 1000, where, "volume", report);
    c.marketAnnualDividend = Fit(a.annualDividend * 50, where, "annual dividend", report);
    c.marketEarningsPerShare = Fit(a.eps * 100, where, "earnings per share", report);
    c.marketShares = c.marketClose > 0 ? FitPositive(a.capitalisation * 100 / c.marketClose, where,
                                                     "shares", report)
                                       : int16_t{0};
    c.sp500Dividend = Fit(frame.calendar[w].dividendRate / 52 * 1000,
                          Place{std::string(), "week of", day}, "S&P 500 dividend", report);
  }
}

}  // namespace

struct DatabaseEncoder::State {
  const ImportSource* source = nullptr;
  DatabaseImage* image = nullptr;
  Frame frame;
  Groups groups;
  std::vector<int> quarterOfWeek;               // per week (from 0)
  std::vector<std::vector<Average>> groupSums;  // per group, per week
  std::vector<Average> marketSums;              // per week
  std::vector<ListingSpanRecord> spans;         // per stock
  bool anyPartialSpan = false;
};

DatabaseEncoder::DatabaseEncoder() : state_(std::make_unique<State>()) {}
DatabaseEncoder::~DatabaseEncoder() = default;

bool DatabaseEncoder::Begin(const ImportSource& source, DatabaseImage& image,
                            ImportReport& frameReport, ImportReport& groupReport) {
  State& st = *state_;
  st = State{};
  st.source = &source;
  st.image = &image;
  image = DatabaseImage{};
  if (!BuildFrame(source, image, st.frame, frameReport)) return false;
  st.groups = BuildGroups(source, image, groupReport);
  const std::size_t stockCount = source.stocks.size();
  const std::size_t weeks = st.frame.weeks;
  image.stocks.resize(stockCount);
  image.weekly.resize(weeks * stockCount);
  image.quarterly.resize(static_cast<std::size_t>(st.frame.quarterCount) * stockCount);
  st.quarterOfWeek.resize(weeks);
  for (std::size_t w = 0; w < weeks; ++w) {
    st.quarterOfWeek[w] = QuarterOfWeek(static_cast<int>(w + 1), st.frame.anchor);
  }
  st.groupSums.assign(st.groups.members.size(), std::vector<Average>(weeks));
  st.marketSums.assign(weeks, Average{});
  st.spans.assign(stockCount, ListingSpanRecord{});
  return true;
}

bool DatabaseEncoder::EncodeStock(std::size_t s, const StockSource& stock, StockFigures& figures,
                                  ImportReport& figuresReport, ImportReport& encodeReport) {
  const State& st = *state_;
  if (!BuildStockFigures(stock, st.frame, figures, figuresReport)) return false;
  EncodeStockRecords(stock, figures, s, st.groups.groupOfStock[s], st.frame, *st.image,
                     encodeReport);
  return true;
}

void DatabaseEncoder::AddToAverages(std::size_t s, const StockFigures& figures) {
  State& st = *state_;
  st.spans[s].firstWeek = static_cast<int16_t>(figures.weeks.firstListed + 1);
  st.spans[s].lastWeek = static_cast<int16_t>(figures.weeks.lastListed + 1);
  if (!figures.weeks.FullSpan(st.frame.weeks)) st.anyPartialSpan = true;
  const int group = st.groups.groupOfStock[s];
  std::vector<Average>* groupSums =
      group >= 1 ? &st.groupSums[static_cast<std::size_t>(group - 1)] : nullptr;
  for (std::size_t w = 0; w < st.frame.weeks; ++w) {
    const int quarter = st.quarterOfWeek[w];
    if (groupSums != nullptr) AddWeek((*groupSums)[w], figures, w, quarter);
    AddWeek(st.marketSums[w], figures, w, quarter);
  }
}

void DatabaseEncoder::Finish(ImportReport& report) {
  State& st = *state_;
  EncodeGroupAverages(st.groupSums, st.groups, st.frame, *st.image, report);
  EncodeMarket(st.marketSums, st.frame, *st.image, report);
  // The span file only when a stock is not listed in every week.
  if (st.anyPartialSpan) st.image->spans = st.spans;
}

}  // namespace vt::dataload
