// The set-up of a test as plain functions, shared by the batch front end and the set-up screens:
// the industry-group restriction and the stocks it leaves, the random draw of a list, and the
// date rules of the three time-frame choices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/market_database.h"
#include "data/status.h"
#include "data/ticker_index.h"
#include "tester/backtest_rules.h"
#include "tester/stock_draw_random.h"

namespace vt {

enum class GroupChoice { kAllGroups, kExcludeGroups, kIncludeOnlyGroups };

struct GroupRestriction {
  GroupChoice choice = GroupChoice::kAllGroups;
  std::vector<int16_t> codes;  // industry codes picked
};

// Per database stock (index s − 1): true when the restriction excludes it.
std::vector<bool> ExcludedStocks(const MarketDatabase& db, const GroupRestriction& restriction);
int AvailableCount(const std::vector<bool>& excluded);
// The largest random list of `available` stocks: a quarter of them, rounded down, plus one.
int LargestRandomCount(int available);
// "None - All Groups Included", or "Excluded: " / "Included: " and the codes, each with a
// leading blank.
std::string RestrictionText(const GroupRestriction& restriction);
// True when some database group has this industry code.
bool IndustryCodeExists(const MarketDatabase& db, int code);

// Draws `count` different available stocks: each draw picks a stock number uniformly from the
// whole database (the generator's next number scaled to the stock count), and is drawn again
// when the stock is excluded or already listed. count is limited to the available stocks (no
// endless draw).
std::vector<int16_t> DrawStockList(const MarketDatabase& db, const std::vector<bool>& excluded,
                                   int count, StockDrawRandom& random);
// The random list: Standard (seed 234) or New (seeded from the clock).
std::vector<int16_t> DrawRandomList(const MarketDatabase& db, const std::vector<bool>& excluded,
                                    int count, bool newSet);

// Universe labels of the test display.
std::string UniverseLabel(const MarketDatabase& db, int universeMode, bool random,
                          const std::vector<int16_t>& testStocks);

struct TimeFrame {
  int firstWeek = 1;
  int lastWeek = 0;
  std::string beginDate;  // day-MON-yy
  std::string endDate;
  bool clamped = false;  // the computed end lay past the database and was brought back
};

struct MonthEntry {
  int year = 0;   // four digits, or two read by the century rule (88 is 1988, 05 is 2005)
  int month = 0;  // 1 .. 12
};

// "Use entire span of data base": weeks 1 .. the last calendar week.
TimeFrame EntireSpan(const MarketDatabase& db);
// "Use all weeks except final year": weeks 1 .. weeks − 52, at least week 1 (a database shorter
// than a year keeps its first week).
TimeFrame AllButFinalYear(const MarketDatabase& db);
// The first calendar week (in record order) of a year (as MonthEntry::year) and month, 0 when
// there is none.
int FirstWeekOfMonth(const MarketDatabase& db, int year, int month);

enum class FrameResult { kOk, kNoBeginningWeek };
// "Specify beginning and end weeks": a blank entry (nullopt) is the earliest / latest week. The
// end is the fourth week of the ending month (found week + 3), brought back to the last week
// of the database when it lies past it; an ending month without a week gives the last week
// (endFound false). A beginning month without a week gives kNoBeginningWeek. The dates are those
// of the first and the last week tested.
FrameResult TimeFrameFromMonths(const MarketDatabase& db, std::optional<MonthEntry> begin,
                                std::optional<MonthEntry> end, TimeFrame& out, bool& endFound);

// Refuses a system whose rules need more history than the database holds, naming the rule.
Status CheckHistoryNeeded(const MarketDatabase& db, const SystemRules& system);
// Refuses a time frame in which no week would be tested, saying why in the user's terms: weeks
// outside the database, reversed weeks, rules that need more history than the database holds
// (CheckHistoryNeeded), or a frame that ends before the rules' warm-up lets trading start
// (saying the week it would start and the rule that sets it). Both front ends and the engine
// ask it.
Status CheckTestedWeeks(const MarketDatabase& db, const SystemRules& system, int firstWeek,
                        int lastWeek);

}  // namespace vt
