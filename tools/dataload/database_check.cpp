#include "tools/dataload/database_check.h"

#include <map>

#include "data/market_database.h"
#include "data/record_file.h"
#include "tools/dataload/encode_database.h"

namespace vt::dataload {

namespace {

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

int Digits(const std::string& text) {
  int v = 0;
  if (text.empty()) return -1;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string DateText(const CalendarRecord& c) {
  return c.day.Raw() + "-" + c.monthName.Raw() + "-" + c.year.Raw();
}

// yyyymmdd of a calendar record under the century rule, or -1 when it is not a date.
long SortableDate(const CalendarRecord& c) {
  static const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const int y = Digits(c.year.Raw()), m = Digits(c.month.Raw()), d = Digits(c.day.Raw());
  if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31) return -1;
  if (c.monthName.Raw() != kMonths[m - 1]) return -1;
  const int year = y >= 50 ? 1900 + y : 2000 + y;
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

}  // namespace

CheckResult CheckDatabase(const std::string& directory) {
  CheckResult result;
  DatabaseImage db;
  bool present = Load(directory, kStockFile, db.stocks, result);
  present = Load(directory, kWeeklyFile, db.weekly, result) && present;
  present = Load(directory, kQuarterlyFile, db.quarterly, result) && present;
  present = Load(directory, kCalendarFile, db.calendar, result) && present;
  present = Load(directory, kIndustryFile, db.industries, result) && present;
  present = Load(directory, kIndustryAverageFile, db.groupAverages, result) && present;
  result.found = present;
  if (!present) return result;

  const std::size_t stocks = db.stocks.size(), weeks = db.calendar.size(),
                    groups = db.industries.size();
  const std::size_t quarters = stocks > 0 ? db.quarterly.size() / stocks : 0;
  const int anchor = FindQuarterAnchorWeek(db.calendar);
  result.summary.push_back("stocks " + std::to_string(stocks) + ", weeks " +
                           std::to_string(weeks) + ", industry groups " + std::to_string(groups) +
                           ", quarters " + std::to_string(quarters));
  if (weeks > 0) {
    result.summary.push_back("weeks from " + DateText(db.calendar.front()) + " to " +
                             DateText(db.calendar.back()));
  }
  result.summary.push_back(anchor > 0 ? "anchor week " + std::to_string(anchor) + " (30-SEP-88)"
                                      : "anchor week: none (no week dated 30-SEP-88)");

  auto problem = [&](const std::string& p) { result.problems.push_back(p); };
  if (stocks == 0) problem("stklst.vtd: no stocks");
  if (weeks == 0) problem("tcal.vtd: no weeks");
  if (groups == 0) problem("indlst.vtd: no industry groups");
  if (weeks > 32767) problem("tcal.vtd: more weeks than a week number can count");
  if (db.weekly.size() != weeks * stocks) {
    problem("wkly.vtd: " + std::to_string(db.weekly.size()) + " records, expected weeks x stocks = " +
            std::to_string(weeks * stocks));
  }
  if (db.groupAverages.size() != weeks * groups) {
    problem("igavg.vtd: " + std::to_string(db.groupAverages.size()) +
            " records, expected weeks x groups = " + std::to_string(weeks * groups));
  }
  if (stocks > 0 && db.quarterly.size() % stocks != 0) {
    problem("qtrly.vtd: " + std::to_string(db.quarterly.size()) +
            " records is not a whole number of quarters of " + std::to_string(stocks) + " stocks");
  }
  if (weeks > 0 && stocks > 0) {
    const int needed = QuarterOfWeek(static_cast<int>(weeks), anchor) + 1;
    if (quarters < static_cast<std::size_t>(needed)) {
      problem("qtrly.vtd: " + std::to_string(quarters) + " quarters, the weeks need " +
              std::to_string(needed));
    }
  }

  long previous = 0;
  for (std::size_t w = 0; w < weeks; ++w) {
    const long d = SortableDate(db.calendar[w]);
    if (d < 0) {
      problem("tcal.vtd: week " + std::to_string(w + 1) + " has no valid date (\"" +
              db.calendar[w].year.Raw() + db.calendar[w].month.Raw() + db.calendar[w].monthName.Raw() +
              db.calendar[w].day.Raw() + "\")");
      break;
    }
    if (d <= previous) {
      problem("tcal.vtd: week " + std::to_string(w + 1) + " (" + DateText(db.calendar[w]) +
              ") is not after the week before it");
      break;
    }
    previous = d;
  }

  std::map<int, int> memberCounts;
  for (std::size_t s = 0; s < stocks; ++s) {
    const StockRecord& r = db.stocks[s];
    const std::string name = "stock " + std::to_string(s + 1) + " (" + r.ticker.Trimmed() + ")";
    if (r.industryIndex < 1 || static_cast<std::size_t>(r.industryIndex) > groups) {
      problem("stklst.vtd: " + name + " has group index " + std::to_string(r.industryIndex) +
              ", outside 1.." + std::to_string(groups));
    } else {
      ++memberCounts[r.industryIndex];
      if (db.industries[static_cast<std::size_t>(r.industryIndex - 1)].industryCode != r.industryCode) {
        problem("stklst.vtd: " + name + " has industry code " + std::to_string(r.industryCode) +
                " but its group's code is " +
                std::to_string(db.industries[static_cast<std::size_t>(r.industryIndex - 1)].industryCode));
      }
    }
    if (!(r.priceDivisor > 0)) problem("stklst.vtd: " + name + " has a price divisor of 0 or below");
  }
  for (std::size_t g = 0; g < groups; ++g) {
    const int n = memberCounts[static_cast<int>(g + 1)];
    if (db.industries[g].memberCount != n) {
      problem("indlst.vtd: group " + std::to_string(g + 1) + " counts " +
              std::to_string(db.industries[g].memberCount) + " members, the stock list " +
              std::to_string(n));
    }
  }

  Tally zeroPrice, zeroBasis, badRange, zeroGroup, zeroMarket;
  const std::size_t wkly = std::min(db.weekly.size(), weeks * stocks);
  for (std::size_t i = 0; i < wkly; ++i) {
    const WeeklyRecord& r = db.weekly[i];
    const std::string where = "stock " + std::to_string(i % stocks + 1) + " week " +
                              std::to_string(i / stocks + 1);
    if (r.high <= 0 || r.low <= 0 || r.close <= 0) zeroPrice.Add(where);
    if (r.splitDivisor <= 0) zeroBasis.Add(where);
    if (r.low > r.high || r.close > r.high || r.close < r.low) badRange.Add(where);
  }
  const std::size_t igavg = std::min(db.groupAverages.size(), weeks * groups);
  for (std::size_t i = 0; i < igavg; ++i) {
    const IndustryAverageRecord& r = db.groupAverages[i];
    if (r.close <= 0 || r.divisor <= 0) {
      zeroGroup.Add("group " + std::to_string(i % groups + 1) + " week " + std::to_string(i / groups + 1));
    }
  }
  for (std::size_t w = 0; w < weeks; ++w) {
    if (db.calendar[w].marketClose <= 0 || !(db.calendar[w].sp500 > 0)) {
      zeroMarket.Add("week " + std::to_string(w + 1));
    }
  }
  auto report = [&](const Tally& t, const std::string& what) {
    if (t.count > 0) problem(what + ": " + std::to_string(t.count) + " (first: " + t.first + ")");
  };
  report(zeroPrice, "wkly.vtd: weeks with a price of 0 or below");
  report(zeroBasis, "wkly.vtd: weeks with a split divisor of 0 or below");
  report(badRange, "wkly.vtd: weeks whose close or low lies outside low-high");
  report(zeroGroup, "igavg.vtd: group weeks with a close or divisor of 0 or below");
  report(zeroMarket, "tcal.vtd: weeks with a market close or S&P 500 of 0 or below");
  return result;
}

}  // namespace vt::dataload
