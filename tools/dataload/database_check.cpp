/*
 * Audits a database folder and collects the findings as lines of text in one CheckResult.
 * CheckDatabase locks the file set, decodes the files into a DatabaseImage, derives the record
 * counts and passes both through a shared Check to a chain of checks. These compare the files with
 * one another, then look at dates, group links, stored values, price spikes and listing spans. The
 * counts must be set before the checks run, because they serve as loop bounds and divisors.
 * Inconsistencies become problems, while doubtful prices become warnings.
 */
#include "tools/dataload/database_check.h"

#include <cmath>
#include <map>
#include <tuple>

#include "data/market_database.h"
#include "data/record_file.h"
#include "text/cp437.h"
#include "tools/dataload/encode_database.h"
#include "tools/dataload/price_spikes.h"

namespace vt::dataload {

namespace {

// Decodes one file into out. A failed read adds a problem and returns false. A length that is not
// a multiple of the record size also adds a problem but still returns true, so the later checks
// run on what was decoded. If records were 50 bytes, a file of 1020 bytes would leave 20 over and
// be reported.
template <class R>
bool Load(const std::string& directory, const char* name, std::vector<R>& out,
          CheckResult& result) {
  const std::string path = JoinPath(directory, name);
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(path, bytes);
  if (!s) {
    result.problems.push_back(std::string(name) + ": file not found");
    return false;
  }
  if (bytes.size() % R::kSize != 0) {
    result.problems.push_back(std::string(name) + ": length " + std::to_string(bytes.size()) +
                              " is not a whole number of " + std::to_string(R::kSize) +
                              "-byte records");
  }
  out = DecodeAll<R>(bytes);
  return true;
}

// Gives 7 for "07", and -1 for an empty text or one holding anything but digits, such as a space
// or a sign. SortableDate turns that -1 away through its lower bounds.
int Digits(const std::string& text) {
  int v = 0;
  if (text.empty()) return -1;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Uses the fields as they are stored, so a message shows a faulty date exactly as the file has it.
std::string DateText(const CalendarRecord& c) {
  return c.day.Raw() + "-" + c.monthName.Raw() + "-" + c.year.Raw();
}

// yyyymmdd of a calendar record under the century rule, or -1 when it is not a date.
long SortableDate(const CalendarRecord& c) {
  static const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const int y = Digits(c.year.Raw()), m = Digits(c.month.Raw()), d = Digits(c.day.Raw());
  if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31) return -1;
  // The month is stored both as a number and as a name, and the two must agree: "09" with "OCT" is
  // refused. The range test above has to come first, since it keeps m - 1 inside the table.
  if (c.monthName.Raw() != kMonths[m - 1]) return -1;
  // Two-digit years 50 to 99 become 1950 to 1999, and 00 to 49 become 2000 to 2049.
  const int year = y >= 50 ? 1900 + y : 2000 + y;
  // Year 88, month 9, day 30 gives 19880000 + 900 + 30 = 19880930, so comparing two results as
  // numbers compares the dates.
  return static_cast<long>(year) * 10000 + m * 100 + d;
}

// Counts faults of one kind and keeps the first case for the message.
struct Tally {
  long count = 0;
  std::string first;
  void Add(const std::string& where) {
    if (count++ == 0) first = where;
  }
};

// The image being checked, its counts, and where the problems go.
struct Check {
  // Both are references to locals of CheckDatabase, which must outlive this object.
  const DatabaseImage& db;
  CheckResult& result;
  std::size_t stocks = 0;
  std::size_t weeks = 0;
  std::size_t groups = 0;
  std::size_t quarters = 0;
  // A week number counted from 1; Summarize reads 0 as no anchor.
  int anchor = 0;

  void Problem(const std::string& p) { result.problems.push_back(p); }
  // A tally of faults of one kind, when there are any.
  void Problem(const Tally& t, const std::string& what) {
    // An empty tally adds no line, so callers can pass their tallies without testing them first.
    if (t.count > 0) Problem(what + ": " + std::to_string(t.count) + " (first: " + t.first + ")");
  }
};

// The six files read whole; false when one is missing.
bool LoadImage(const std::string& directory, DatabaseImage& db, CheckResult& result) {
  bool present = Load(directory, kStockFile, db.stocks, result);
  // Load stands to the left of && so that it runs even after an earlier file was missing; the
  // other way round, only the first missing file would be reported.
  present = Load(directory, kWeeklyFile, db.weekly, result) && present;
  present = Load(directory, kQuarterlyFile, db.quarterly, result) && present;
  present = Load(directory, kCalendarFile, db.calendar, result) && present;
  present = Load(directory, kIndustryFile, db.industries, result) && present;
  present = Load(directory, kIndustryAverageFile, db.groupAverages, result) && present;
  // The span file is optional: its absence is no problem and leaves db.spans empty, and the result
  // of loading it does not affect the return value.
  if (FileExists(JoinPath(directory, kListingSpanFile))) {
    Load(directory, kListingSpanFile, db.spans, result);
  }
  return present;
}

// Counts, span and anchor week.
void Summarize(Check& c) {
  const DatabaseImage& db = c.db;
  c.result.summary.push_back("stocks " + std::to_string(c.stocks) + ", weeks " +
                             std::to_string(c.weeks) + ", industry groups " +
                             std::to_string(c.groups) + ", quarters " + std::to_string(c.quarters));
  // An empty calendar has no front or back record to read.
  if (c.weeks > 0) {
    c.result.summary.push_back("weeks from " + DateText(db.calendar.front()) + " to " +
                               DateText(db.calendar.back()));
  }
  c.result.summary.push_back(c.anchor > 0
                                 ? "anchor week " + std::to_string(c.anchor) + " (30-SEP-88)"
                                 : "anchor week: none (no week dated 30-SEP-88)");
}

// The record counts of the files against one another.
void CheckCounts(Check& c) {
  const DatabaseImage& db = c.db;
  if (c.stocks == 0) c.Problem("stklst.vtd: no stocks");
  if (c.weeks == 0) c.Problem("tcal.vtd: no weeks");
  if (c.groups == 0) c.Problem("indlst.vtd: no industry groups");
  // 32767 is the largest int16_t, the type in which the encoder stores the week numbers of a
  // listing span.
  if (c.weeks > 32767) c.Problem("tcal.vtd: more weeks than a week number can count");
  // There is one weekly record per stock per week: 520 weeks of 100 stocks need exactly 52000
  // records, and both a shortage and a surplus are reported.
  if (db.weekly.size() != c.weeks * c.stocks) {
    c.Problem("wkly.vtd: " + std::to_string(db.weekly.size()) +
              " records, expected weeks x stocks = " + std::to_string(c.weeks * c.stocks));
  }
  if (db.groupAverages.size() != c.weeks * c.groups) {
    c.Problem("igavg.vtd: " + std::to_string(db.groupAverages.size()) +
              " records, expected weeks x groups = " + std::to_string(c.weeks * c.groups));
  }
  // The test for stocks comes first because a remainder by zero is undefined.
  if (c.stocks > 0 && db.quarterly.size() % c.stocks != 0) {
    c.Problem("qtrly.vtd: " + std::to_string(db.quarterly.size()) +
              " records is not a whole number of quarters of " + std::to_string(c.stocks) +
              " stocks");
  }
  if (c.weeks > 0 && c.stocks > 0) {
    // QuarterOfWeek counts quarters from 0, so the quarter of the last week plus 1 is the number
    // needed: a last week in quarter 39 needs 40 quarters. Surplus quarters are accepted.
    const int needed = QuarterOfWeek(static_cast<int>(c.weeks), c.anchor) + 1;
    if (c.quarters < static_cast<std::size_t>(needed)) {
      c.Problem("qtrly.vtd: " + std::to_string(c.quarters) + " quarters, the weeks need " +
                std::to_string(needed));
    }
  }
}

// Every week of the calendar a date, each after the one before.
void CheckWeekOrder(Check& c) {
  // The earliest date SortableDate can return is 19500101, so the first week passes the order test
  // against 0.
  long previous = 0;
  for (std::size_t w = 0; w < c.weeks; ++w) {
    const CalendarRecord& r = c.db.calendar[w];
    const long d = SortableDate(r);
    if (d < 0) {
      c.Problem("tcal.vtd: week " + std::to_string(w + 1) + " has no valid date (\"" +
                r.year.Raw() + r.month.Raw() + r.monthName.Raw() + r.day.Raw() + "\")");
      // Stops at the first fault, as one bad week would leave nothing sound to compare the
      // following weeks with.
      return;
    }
    // Equal dates fail as well, so a repeated week is caught.
    if (d <= previous) {
      c.Problem("tcal.vtd: week " + std::to_string(w + 1) + " (" + DateText(r) +
                ") is not after the week before it");
      return;
    }
    previous = d;
  }
}

// Each stock's group and divisor, and each group's member count.
void CheckStocksAndGroups(Check& c) {
  const DatabaseImage& db = c.db;
  // Members found in the stock list, keyed by the group number counted from 1. A stock whose index
  // is out of range is counted in no group, so it may also show up below as a wrong member count.
  std::map<int, int> memberCounts;
  for (std::size_t s = 0; s < c.stocks; ++s) {
    const StockRecord& r = db.stocks[s];
    const std::string name =
        "stock " + std::to_string(s + 1) + " (" + Cp437ToUtf8(r.ticker.Trimmed()) + ")";
    if (r.industryIndex < 1 || static_cast<std::size_t>(r.industryIndex) > c.groups) {
      c.Problem("stklst.vtd: " + name + " has group index " + std::to_string(r.industryIndex) +
                ", outside 1.." + std::to_string(c.groups));
    } else {
      ++memberCounts[r.industryIndex];
      const int groupCode =
          db.industries[static_cast<std::size_t>(r.industryIndex - 1)].industryCode;
      if (groupCode != r.industryCode) {
        c.Problem("stklst.vtd: " + name + " has industry code " + std::to_string(r.industryCode) +
                  " but its group's code is " + std::to_string(groupCode));
      }
    }
    // Tested before the sign because a NaN compares false with 0 and would slip past the second
    // test.
    if (!std::isfinite(r.priceDivisor)) {
      c.Problem("stklst.vtd: " + name + " has a price divisor that is not a finite number");
    } else if (r.priceDivisor <= 0) {
      c.Problem("stklst.vtd: " + name + " has a price divisor of 0 or below");
    }
  }
  for (std::size_t g = 0; g < c.groups; ++g) {
    // A group that no stock points to gets a count of 0 here, so its stored count must be 0 too.
    const int n = memberCounts[static_cast<int>(g + 1)];
    if (db.industries[g].memberCount != n) {
      c.Problem("indlst.vtd: group " + std::to_string(g + 1) + " counts " +
                std::to_string(db.industries[g].memberCount) + " members, the stock list " +
                std::to_string(n));
    }
  }
}

// Prices, divisors and index values of the weekly, group and calendar records.
void CheckRecordValues(Check& c) {
  const DatabaseImage& db = c.db;
  Tally zeroPrice, zeroBasis, badRange, zeroGroup, zeroMarket;
  // When the file length is wrong, the scan covers just the records that both exist and fall
  // within weeks x stocks. With no stocks this is 0, so stockWeek never divides by zero.
  const std::size_t wkly = std::min(db.weekly.size(), c.weeks * c.stocks);
  // The place of a record is written out only for the first fault of a kind.
  auto stockWeek = [&](std::size_t i) {
    // Records run week by week, with the stocks in list order inside each week. With 100 stocks, i
    // = 205 is stock 6 of week 3.
    return "stock " + std::to_string(i % c.stocks + 1) + " week " +
           std::to_string(i / c.stocks + 1);
  };
  for (std::size_t i = 0; i < wkly; ++i) {
    const WeeklyRecord& r = db.weekly[i];
    if (r.high <= 0 || r.low <= 0 || r.close <= 0) zeroPrice.Add(stockWeek(i));
    if (r.splitDivisor <= 0) zeroBasis.Add(stockWeek(i));
    // Tested independently of the zero prices, so one record can count in both tallies.
    if (r.low > r.high || r.close > r.high || r.close < r.low) badRange.Add(stockWeek(i));
  }
  const std::size_t igavg = std::min(db.groupAverages.size(), c.weeks * c.groups);
  for (std::size_t i = 0; i < igavg; ++i) {
    const IndustryAverageRecord& r = db.groupAverages[i];
    if (r.close <= 0 || r.divisor <= 0) {
      zeroGroup.Add("group " + std::to_string(i % c.groups + 1) + " week " +
                    std::to_string(i / c.groups + 1));
    }
  }
  Tally nonFiniteIndex;
  for (std::size_t w = 0; w < c.weeks; ++w) {
    const CalendarRecord& r = db.calendar[w];
    const std::string where = "week " + std::to_string(w + 1);
    bool finite = true;
    bool positive = true;
    for (float index : {r.sp500, r.djIndustrials, r.djTransports, r.djUtilities}) {
      finite = finite && std::isfinite(index);
      positive = positive && index > 0;
    }
    // A NaN also fails index > 0, so this branch comes first; a week with such a value is tallied
    // here and not as a zero as well.
    if (!finite) {
      nonFiniteIndex.Add(where);
    } else if (r.marketClose <= 0 || !positive) {
      zeroMarket.Add(where);
    }
  }
  c.Problem(zeroPrice, "wkly.vtd: weeks with a price of 0 or below");
  c.Problem(zeroBasis, "wkly.vtd: weeks with a split divisor of 0 or below");
  c.Problem(badRange, "wkly.vtd: weeks whose close or low lies outside low-high");
  c.Problem(zeroGroup, "igavg.vtd: group weeks with a close or divisor of 0 or below");
  c.Problem(zeroMarket, "tcal.vtd: weeks with a market close or index value of 0 or below");
  c.Problem(nonFiniteIndex, "tcal.vtd: weeks with an index value that is not a finite number");
}

// One-week spikes of each stock's close and low, in the split-adjusted dollars of the stored
// series, each named by its record of wkly.vtd (counted from 1), stock and week.
void CheckPriceSpikes(Check& c) {
  const DatabaseImage& db = c.db;
  // A spike is judged against the week before and the week after, so three weeks are the least
  // that can be tested. The size test keeps the indexing below inside the weekly records.
  if (c.stocks == 0 || c.weeks < 3 || db.weekly.size() < c.weeks * c.stocks) return;
  for (std::size_t s = 0; s < c.stocks; ++s) {
    const StockRecord& stock = db.stocks[s];
    // Written as a negation so that a NaN divisor is skipped along with 0 and negative ones;
    // CheckStocksAndGroups has already reported them.
    if (!(stock.priceDivisor > 0)) continue;
    // Prices are stored as dollars x divisor / 10, so this factor undoes it: with a divisor of
    // 500, a stored 2500 is 2500 x 10 / 500 = 50 dollars.
    const double toDollars = 10.0 / stock.priceDivisor;
    // The first and last weeks are left out as the middle of a spike because each lacks a
    // neighbour on one side.
    for (std::size_t w = 1; w + 1 < c.weeks; ++w) {
      const WeeklyRecord &a = db.weekly[(w - 1) * c.stocks + s], &r = db.weekly[w * c.stocks + s],
                         &b = db.weekly[(w + 1) * c.stocks + s];
      const std::string where = "wkly.vtd: record " + std::to_string(w * c.stocks + s + 1) +
                                " (stock " + std::to_string(s + 1) + " " +
                                Cp437ToUtf8(stock.ticker.Trimmed()) + ", week " +
                                std::to_string(w + 1) + " " + DateText(db.calendar[w]) + "): ";
      for (const auto& [field, x, y, z] : {std::tuple{"close", a.close, r.close, b.close},
                                           std::tuple{"low", a.low, r.low, b.low}}) {
        // The test uses the stored figures; dollars are worked out just for the message.
        if (IsOneWeekSpike(x, y, z)) {
          c.result.warnings.push_back(
              where + SpikeText(field, x * toDollars, y * toDollars, z * toDollars));
        }
      }
    }
  }
}

// The span file: a span for every stock within the calendar, and no trading in the weeks filled
// outside a span.
void CheckListingSpanFile(Check& c, const std::string& directory) {
  const DatabaseImage& db = c.db;
  // Asks the folder rather than db.spans, because an empty span file also gives no spans and still
  // has to be checked.
  if (!FileExists(JoinPath(directory, kListingSpanFile))) return;
  const Status s = CheckListingSpans(db.spans, db.spans.size() * ListingSpanRecord::kSize,
                                     static_cast<int>(c.stocks), static_cast<int>(c.weeks));
  // The loop below indexes the spans by stock and relies on their week bounds, so it must not run
  // after a failed check.
  if (!s) {
    c.Problem(s.message());
    return;
  }
  long partial = 0;
  Tally traded;
  // A weekly file of the wrong length turns off the scan for trading, but the partial spans are
  // still counted for the summary.
  const bool whole = db.weekly.size() == c.weeks * c.stocks;
  for (std::size_t i = 0; i < c.stocks; ++i) {
    const ListingSpanRecord& span = db.spans[i];
    if (span.firstWeek > 1 || static_cast<std::size_t>(span.lastWeek) < c.weeks) ++partial;
    for (std::size_t w = 1; whole && w <= c.weeks; ++w) {
      // Span weeks count from 1 and include both ends: for a span of 5 to 200, weeks 4 and 201 are
      // outside it and week 200 is not.
      if (w >= static_cast<std::size_t>(span.firstWeek) &&
          w <= static_cast<std::size_t>(span.lastWeek)) {
        continue;
      }
      const WeeklyRecord& r = db.weekly[(w - 1) * c.stocks + i];
      if (r.volume != 0 || r.dividendPaid != 0) {
        traded.Add("stock " + std::to_string(i + 1) + " week " + std::to_string(w));
      }
    }
  }
  c.result.summary.push_back("listing spans: " + std::to_string(partial) + " of " +
                             std::to_string(c.stocks) + " stocks listed late or delisted early");
  c.Problem(traded, "wkly.vtd: weeks outside a stock's listing span with a volume or dividend");
}

}  // namespace

// The lock is held until the function returns, so the later look for the span file sees the same
// set as the load. If locking fails, found stays false and the one problem is the lock's message.
CheckResult CheckDatabase(const std::string& directory) {
  CheckResult result;
  FolderLock lock;  // the six files of one generation
  const Status recovered = LockFileSetForReading(directory, DatabaseSetRule(), lock);
  if (!recovered) {
    result.problems.push_back(recovered.message());
    return result;
  }
  DatabaseImage db;
  result.found = LoadImage(directory, db, result);
  // With one of the six files missing, its count would be 0 and the checks would add misleading
  // mismatches to the real cause.
  if (!result.found) return result;

  Check c{db, result};
  c.stocks = db.stocks.size();
  c.weeks = db.calendar.size();
  c.groups = db.industries.size();
  // Rounds down, so 1050 records for 100 stocks count as 10 quarters; CheckCounts reports the
  // remainder.
  c.quarters = c.stocks > 0 ? db.quarterly.size() / c.stocks : 0;
  c.anchor = FindQuarterAnchorWeek(db.calendar);
  Summarize(c);
  CheckCounts(c);
  CheckWeekOrder(c);
  CheckStocksAndGroups(c);
  CheckRecordValues(c);
  CheckPriceSpikes(c);
  CheckListingSpanFile(c, directory);
  return result;
}

}  // namespace vt::dataload
