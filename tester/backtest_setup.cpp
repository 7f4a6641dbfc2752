/*
 * Turns set-up choices into the values a test runs on: a list of stock numbers, a first and last
 * week, and the texts that describe them. The exclusion flags worked out from the industry groups
 * feed both the count of available stocks and the random draw, so all three must come from the
 * same database. Stocks and weeks count from 1 while the vectors count from 0, hence the
 * subtractions of 1. The time-frame functions only propose weeks; CheckTestedWeeks decides whether
 * a system can trade in them, and RunBackTest asks it before preparing any rule.
 */
#include "tester/backtest_setup.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "data/dates.h"

namespace vt {

std::vector<bool> ExcludedStocks(const MarketDatabase& db, const GroupRestriction& r) {
  std::vector<bool> excluded(static_cast<std::size_t>(db.stockCount), false);
  if (r.choice == GroupChoice::kAllGroups) return excluded;
  for (int s = 1; s <= db.stockCount; ++s) {
    const int16_t code = db.stocks[static_cast<std::size_t>(s - 1)].industryCode;
    const bool picked = std::find(r.codes.begin(), r.codes.end(), code) != r.codes.end();
    // With no codes picked nothing matches, so excluding leaves every stock available and
    // including only the picked groups leaves none.
    excluded[static_cast<std::size_t>(s - 1)] =
        r.choice == GroupChoice::kExcludeGroups ? picked : !picked;
  }
  return excluded;
}

int AvailableCount(const std::vector<bool>& excluded) {
  return static_cast<int>(std::count(excluded.begin(), excluded.end(), false));
}

int LargestRandomCount(int available) {
  // The cast drops the fraction before the one is added: 10 stocks give 2.5, then 2, then 3. With
  // 0 available the result is still 1, and DrawStockList cuts that back to an empty list.
  return static_cast<int>(static_cast<float>(available) * 0.25f) + 1;
}

std::string RestrictionText(const GroupRestriction& r) {
  if (r.choice == GroupChoice::kAllGroups) return "None - All Groups Included";
  std::string text = r.choice == GroupChoice::kExcludeGroups ? "Excluded: " : "Included: ";
  for (int16_t code : r.codes) {
    text += code < 0 ? "" : " ";
    text += std::to_string(code);
  }
  return text;
}

bool IndustryCodeExists(const MarketDatabase& db, int code) {
  return std::any_of(db.industries.begin(), db.industries.end(),
                     [&](const IndustryRecord& g) { return g.industryCode == code; });
}

std::vector<int16_t> DrawStockList(const MarketDatabase& db, const std::vector<bool>& excluded,
                                   int count, StockDrawRandom& random) {
  std::vector<int16_t> list;
  count = std::min(count, AvailableCount(excluded));
  // Must come before the reserve, where a negative count would turn into a huge size.
  if (count <= 0 || db.stockCount <= 0) return list;
  list.reserve(static_cast<std::size_t>(count));
  std::vector<bool> taken(static_cast<std::size_t>(db.stockCount), false);
  while (static_cast<int>(list.size()) < count) {
    // The generator's number has to be at least 0 and below 1 for the stock to stay within 1 and
    // stockCount: 0.25 of 500 stocks is 125, which gives stock 126.
    const int stock = static_cast<int>(random.Next() * db.stockCount) + 1;
    const std::size_t i = static_cast<std::size_t>(stock - 1);
    // A rejected draw still uses up a number of the sequence. The list keeps the order of drawing,
    // so with the same seed and flags a larger count begins with the stocks of the smaller one.
    if (excluded[i] || taken[i]) continue;
    taken[i] = true;
    list.push_back(static_cast<int16_t>(stock));
  }
  return list;
}

std::vector<int16_t> DrawRandomList(const MarketDatabase& db, const std::vector<bool>& excluded,
                                    int count, bool newSet) {
  // The generator is made afresh from this seed on each call, so the standard list repeats for the
  // same database, flags and count.
  uint32_t seed = kStandardListSeed;
  if (newSet) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits of the microsecond count, which come round again after about
    // 71 minutes.
    seed =
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
  }
  StockDrawRandom random(seed);
  return DrawStockList(db, excluded, count, random);
}

std::string UniverseLabel(const MarketDatabase& db, int universeMode, bool random,
                          const std::vector<int16_t>& testStocks) {
  if (universeMode == 0) return "ALL STOCKS";
  // Only a chosen list of one stock shows its ticker; a random list of one reads "1 RANDOM".
  if (!random && testStocks.size() == 1) {
    return db.stocks[static_cast<std::size_t>(testStocks[0] - 1)].ticker.Trimmed();
  }
  return std::to_string(testStocks.size()) + (random ? " RANDOM" : " SELECT");
}

TimeFrame EntireSpan(const MarketDatabase& db) {
  TimeFrame f;
  f.firstWeek = 1;
  f.lastWeek = db.weekCount;
  f.beginDate = FormatWeekDate(db, f.firstWeek);
  f.endDate = FormatWeekDate(db, f.lastWeek);
  return f;
}

TimeFrame AllButFinalYear(const MarketDatabase& db) {
  TimeFrame f = EntireSpan(db);
  f.lastWeek = db.weekCount - 52;
  // 60 weeks end at week 8; 40 weeks give -12, which becomes week 1 and is marked clamped. An
  // empty database gets week 0, as it has no first week.
  if (f.lastWeek < 1) {
    f.lastWeek = std::min(1, db.weekCount);
    f.clamped = true;
  }
  f.endDate = FormatWeekDate(db, f.lastWeek);
  return f;
}

int FirstWeekOfMonth(const MarketDatabase& db, int year, int month) {
  // The entry and the calendar's two-digit year both go through the century rule before they are
  // compared, so 85 and 1985 find the same week.
  const int wanted = year < 100 ? FourDigitYear(year) : year;
  for (int w = 1; w <= db.weekCount; ++w) {
    const CalendarRecord& c = db.calendar[static_cast<std::size_t>(w - 1)];
    if (CalendarMonth(c) == month && FourDigitYear(CalendarYear2(c)) == wanted) return w;
  }
  return 0;
}

FrameResult TimeFrameFromMonths(const MarketDatabase& db, std::optional<MonthEntry> begin,
                                std::optional<MonthEntry> end, TimeFrame& out, bool& endFound) {
  // Clears what an earlier call left, the clamped flag above all, since it is only ever set
  // further down.
  out = TimeFrame{};
  endFound = true;
  if (begin) {
    out.firstWeek = FirstWeekOfMonth(db, begin->year, begin->month);
    // Returns with firstWeek 0 and both dates blank, so the caller must look at the result before
    // using the frame.
    if (out.firstWeek == 0) return FrameResult::kNoBeginningWeek;
  } else {
    out.firstWeek = 1;
  }
  out.beginDate = FormatWeekDate(db, out.firstWeek);
  // The database's last week is set first and stands when the end is blank or its month has no
  // week; only the latter clears endFound.
  out.lastWeek = db.weekCount;
  out.endDate = FormatWeekDate(db, out.lastWeek);
  if (end) {
    const int found = FirstWeekOfMonth(db, end->year, end->month);
    if (found == 0) {
      // In a database of 120 weeks, a month found at week 117 ends at 120 unclamped, while one
      // found at 118 would reach 121 and is clamped to 120.
      endFound = false;
    } else if (found + 3 > db.weekCount) {
      out.lastWeek = db.weekCount;  // the month's fourth week lies past the database
      out.endDate = FormatWeekDate(db, out.lastWeek);
      out.clamped = true;
    } else {
      out.lastWeek = found + 3;
      out.endDate = FormatWeekDate(db, out.lastWeek);
    }
  }
  return FrameResult::kOk;
}

namespace {

// "week 12 (22-MAR-85)".
std::string WeekText(const MarketDatabase& db, int week) {
  return "week " + std::to_string(week) + " (" + FormatWeekDate(db, week) + ")";
}

std::string WeeksWord(int n) {
  return std::to_string(n) + (n == 1 ? " week" : " weeks");
}

// "BUY rule 1 (length 10, lag 0) needs 11 weeks of history".
std::string HistoryNeeded(const SystemRules& system, const WarmUp& warmUp) {
  const Rule& rule = system.rules[static_cast<std::size_t>(warmUp.rule)].stored;
  // The larger of the rule's two lengths is shown. The warm-up week is the first that can trade,
  // so the history is the weeks before it: week 12 needs 11.
  return RuleName(system, warmUp.rule) + " (length " +
         std::to_string(std::max(rule.length, rule.length2)) + ", lag " + std::to_string(rule.lag) +
         ") needs " + WeeksWord(warmUp.week - 1) + " of history";
}

}  // namespace

Status CheckHistoryNeeded(const MarketDatabase& db, const SystemRules& system) {
  const WarmUp warmUp = WorkOutWarmUp(system);
  if (warmUp.week <= db.weekCount) return Status::Ok();
  return Status::Error(HistoryNeeded(system, warmUp) + ", more than the " +
                       WeeksWord(db.weekCount) + " the database holds");
}

Status CheckTestedWeeks(const MarketDatabase& db, const SystemRules& system, int firstWeek,
                        int lastWeek) {
  if (firstWeek < 1 || lastWeek > db.weekCount) {
    return Status::Error("weeks " + std::to_string(firstWeek) + " to " + std::to_string(lastWeek) +
                         " lie outside the database, which holds weeks 1 to " +
                         std::to_string(db.weekCount));
  }
  if (firstWeek > lastWeek) {
    return Status::Error("the weeks are reversed: the first, " + WeekText(db, firstWeek) +
                         ", comes after the last, " + WeekText(db, lastWeek));
  }
  // Has to pass before the last check, whose message gives the date of the warm-up week and so
  // needs that week to be in the calendar.
  if (Status s = CheckHistoryNeeded(db, system); !s) return s;
  const WarmUp warmUp = WorkOutWarmUp(system);
  // firstWeek needs no part in this, as it is already known not to come after lastWeek. With a
  // warm-up week of 12, a frame ending at week 12 has one week to trade and passes; one ending at
  // 11 is refused.
  if (warmUp.week <= lastWeek) return Status::Ok();
  return Status::Error("the time frame ends at " + WeekText(db, lastWeek) +
                       ", before trading would start at " + WeekText(db, warmUp.week) + ": " +
                       HistoryNeeded(system, warmUp) + " first (the rules' warm-up)");
}

}  // namespace vt
