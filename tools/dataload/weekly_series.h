// Daily or weekly rows turned into the weeks of the calendar, each week dated by its Friday.
// Stock figures are split-adjusted to the stock's last share basis.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/dataload/import_report.h"
#include "tools/dataload/import_source.h"

namespace vt::dataload {

// An exact fraction for split ratios and share bases (always reduced, den > 0).
struct Ratio {
  int64_t num = 1;
  int64_t den = 1;
  Ratio Times(const Ratio& other) const;
  double Value() const { return static_cast<double>(num) / static_cast<double>(den); }
};
// The fraction with denominator up to 1000 that a split ratio stands for (1.5 = 3/2); false
// when there is none.
bool RatioFromSplit(double split, Ratio& ratio);

struct CalendarWeek {
  int friday = 0;       // day number of the week's Friday
  int tradingDays = 5;  // index rows of the week when indexes.csv is daily, else 5
  double sp500 = 0, djia = 0, djta = 0, djua = 0;  // last value of the week
  double dividendRate = 0;  // S&P 500 annual dividend rate in force (index points)
};

// The weeks of indexes.csv. A week with no row between two others, daily rows mixed with a
// stretch of weekly ones, or more weeks than a week number can count, is an error.
std::vector<CalendarWeek> BuildCalendar(const std::vector<IndexRow>& rows, ImportReport& report);

// One stock over the calendar, in dollars and shares of its last share basis.
struct StockWeeks {
  std::vector<double> high, low, close;
  std::vector<double> volumePerDay;    // shares per trading day
  std::vector<double> dividend;        // paid in the week
  std::vector<double> annualDividend;  // paid in the 52 weeks ending with the week
  std::vector<Ratio> basis;            // product of the splits up to the week's Friday
  Ratio finalBasis;                    // product of the splits up to the last week
  struct Split {
    int day = 0;
    Ratio basisAfter;  // product of the splits up to and including this one
  };
  std::vector<Split> splits;
  int carriedWeeks = 0;  // weeks of the span without a row, filled from the previous close
  // The listed weeks (calendar indexes from 0): from the week of the first row, or the first
  // week when rows begin before the calendar, to the week of the last row, or the last week
  // when rows run on past it. The weeks outside are filled from the nearest listed week.
  std::size_t firstListed = 0;
  std::size_t lastListed = 0;
  bool FullSpan(std::size_t weekCount) const {
    return firstListed == 0 && lastListed + 1 == weekCount;
  }
};

// A stock without a row for this many weeks running between its first listed week and its last
// was not listed in between: such a gap cannot be one span and is refused. Shorter runs (a
// trading halt) repeat the previous close with volume 0.
inline constexpr int kListingGapWeeks = 13;

// False (and errors reported) when no row lies in the calendar, the rows have a gap, or a split
// ratio is not a simple fraction.
bool BuildStockWeeks(const StockSource& stock, const std::vector<CalendarWeek>& calendar,
                     StockWeeks& weeks, ImportReport& report);

// The share basis in force at the end of a day.
Ratio BasisAt(const StockWeeks& weeks, int day);

// The split-adjusted fundamentals known on a day: of the rows published by then, the trailing
// four quarters of earnings per share (fewer quarters are scaled to a year) and the latest
// shares figure. A row is published on its announced day, or lagDays after its date when it has
// none. False when no row is known by the day.
bool FundamentalsAt(const StockSource& stock, const StockWeeks& weeks, int day, int lagDays,
                    double& annualEps, double& shares);

}  // namespace vt::dataload
