/*
 * Turns the options of one test into the stock universe and the weeks of a TestPlan, checked
 * against the database, and throws BadArgument with a one-line reason when they cannot be met.
 * ChooseUniverse takes the first that applies of a ticker list, a random list, a group restriction
 * and all stocks; ChooseTimeFrame does the same with weeks, months, all but the final year and the
 * entire span. The plan is filled as the work goes on, so a refused ticker can leave earlier ones
 * in it. CheckTimeFrame reads the system and the weeks from the plan, so both must be set before
 * it is called.
 */
#include "sweeps/batch_choices.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include "tester/backtest_setup.h"
#include "text/cp437.h"

namespace vt {

namespace {

// The year is returned as typed: "88-09" gives {88, 9} and "1988-09" gives {1988, 9}. The count of
// 3 makes the fourth conversion a trap for trailing text, since "88-09x" converts four items and
// is refused.
std::optional<MonthEntry> ParseMonth(const std::string& text, const char* option) {
  int year = -1;
  int month = -1;
  char dash = 0;
  char extra = 0;
  // The year in two digits (the century rule) or in four.
  const std::size_t yearDigits = text.find('-');
  if ((yearDigits != 2 && yearDigits != 4) ||
      std::sscanf(text.c_str(), "%d%c%d%c", &year, &dash, &month, &extra) != 3 || dash != '-' ||
      year < 0 || month < 1 || month > 12) {
    throw BadArgument{std::string(option) + " " + text +
                      ": expected YY-MM or YYYY-MM (for example 88-09 or 1988-09)"};
  }
  return MonthEntry{year, month};
}

// --tickers: exactly the stocks named, in their order.
std::string ChooseTickers(const MarketDatabase& db, const BatchOptions& o, TestPlan& plan) {
  // Indexed by stock number, which starts at 1 because Find answers 0 for an unknown ticker; hence
  // the extra element. Repeats are caught by number rather than by the text typed.
  std::vector<bool> seen(static_cast<std::size_t>(db.stockCount) + 1, false);
  const TickerIndex index(db);
  for (std::size_t i = 0; i < o.tickers.size(); ++i) {
    const std::string& t = o.tickers[i];
    if (t.find_first_not_of(' ') == std::string::npos) {
      throw BadArgument{"--tickers: ticker " + std::to_string(i + 1) + " of the list is empty"};
    }
    // Typed in UTF-8, stored in code page 437.
    const int stock = index.Find(Utf8ToCp437(t));
    if (stock == 0) throw BadArgument{"unknown ticker " + t};
    if (seen[static_cast<std::size_t>(stock)]) {
      throw BadArgument{"ticker " + t + " is given twice"};
    }
    seen[static_cast<std::size_t>(stock)] = true;
    // Appends, so the plan must come in with an empty stock list.
    plan.testStocks.push_back(static_cast<int16_t>(stock));
  }
  plan.universeMode = 1;
  // A single stock gets the label UniverseLabel makes for it; three stocks give "3 SELECT".
  return plan.testStocks.size() == 1 ? UniverseLabel(db, 1, false, plan.testStocks)
                                     : std::to_string(plan.testStocks.size()) + " SELECT";
}

// --include-groups or --exclude-groups as a restriction (none when neither is given).
GroupRestriction ChooseRestriction(const MarketDatabase& db, const BatchOptions& o) {
  // The include list wins if both lists are filled. With neither, the restriction goes back as
  // constructed, and ChooseUniverse relies on its choice then being kAllGroups.
  GroupRestriction restriction;
  const std::vector<int>* codes = nullptr;
  if (!o.includeGroups.empty()) {
    restriction.choice = GroupChoice::kIncludeOnlyGroups;
    codes = &o.includeGroups;
  } else if (!o.excludeGroups.empty()) {
    restriction.choice = GroupChoice::kExcludeGroups;
    codes = &o.excludeGroups;
  }
  if (codes == nullptr) return restriction;
  for (int code : *codes) {
    if (!IndustryCodeExists(db, code)) {
      throw BadArgument{"unknown industry group " + std::to_string(code)};
    }
    restriction.codes.push_back(static_cast<int16_t>(code));
  }
  return restriction;
}

// --weeks FIRST:LAST.
TimeFrame WeeksFrame(const MarketDatabase& db, const BatchOptions& o) {
  int first = 0;
  int last = 0;
  char colon = 0;
  char extra = 0;
  if (std::sscanf(o.weeks.c_str(), "%d%c%d%c", &first, &colon, &last, &extra) != 3 ||
      colon != ':') {
    throw BadArgument{"--weeks " + o.weeks + ": expected FIRST:LAST"};
  }
  // Weeks count as reversed only when both could be in the database. With 500 weeks, "300:200" is
  // reported here, while "600:200" falls through to the message about the weeks held.
  if (first > last && first <= db.weekCount && last >= 1) {
    throw BadArgument{"--weeks " + o.weeks + ": the weeks are reversed (the first, " +
                      std::to_string(first) + ", comes after the last, " + std::to_string(last) +
                      ")"};
  }
  // The last condition still matters: "600:200" of 500 weeks passes the first two and is stopped
  // by first > last.
  if (first < 1 || last > db.weekCount || first > last) {
    throw BadArgument{"--weeks " + o.weeks + ": the database holds weeks 1 to " +
                      std::to_string(db.weekCount)};
  }
  TimeFrame frame;
  frame.firstWeek = first;
  frame.lastWeek = last;
  return frame;
}

// --from and/or --to, each YY-MM or YYYY-MM.
TimeFrame MonthsFrame(const MarketDatabase& db, const BatchOptions& o) {
  // An option left out stays an empty optional, so TimeFrameFromMonths can tell an open end from a
  // month that was typed.
  std::optional<MonthEntry> begin;
  std::optional<MonthEntry> end;
  if (!o.from.empty()) begin = ParseMonth(o.from, "--from");
  if (!o.to.empty()) end = ParseMonth(o.to, "--to");
  TimeFrame frame;
  bool endFound = true;
  if (TimeFrameFromMonths(db, begin, end, frame, endFound) != FrameResult::kOk) {
    throw BadArgument{"--from " + o.from + ": no week of that month in the database"};
  }
  if (!endFound) throw BadArgument{"--to " + o.to + ": no week of that month in the database"};
  // The order is judged by the weeks found, not by the text, because one month may have a
  // two-digit year and the other a four-digit one.
  if (frame.lastWeek < frame.firstWeek) {
    throw BadArgument{"--to " + o.to + " lies before --from " + o.from};
  }
  return frame;
}

}  // namespace

// Accepts digits with nothing around them: "12a" stops before the end and is "not a number".
// "99999999999" is consumed whole but reports an overflow, so it gets the range message, as "0"
// and "-3" do. Empty text needs its own test, because there the stopping point equals the end.
int ChooseSystemNumber(const std::string& text, int systemsStored) {
  if (systemsStored < 1) {
    throw BadArgument{
        "--system: no system is stored yet (sys1db.vtd is empty); build one with "
        "rulebild first"};
  }
  const std::string range =
      "--system needs a system number from 1 to " + std::to_string(systemsStored);
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || stop != end) throw BadArgument{range + "; \"" + text + "\" is not a number"};
  if (error != std::errc() || number < 1 || number > systemsStored) {
    throw BadArgument{range + ", not " + text};
  }
  return static_cast<int>(number);
}

// Mode 1 goes with an explicit stock list and mode 0 with all stocks, where the list is left
// untouched. A group restriction also narrows the stocks a random list is drawn from.
std::string ChooseUniverse(const MarketDatabase& db, const BatchOptions& o, TestPlan& plan) {
  if (!o.tickers.empty()) return ChooseTickers(db, o, plan);
  const GroupRestriction restriction = ChooseRestriction(db, o);
  const std::vector<bool> excluded = ExcludedStocks(db, restriction);
  const int available = AvailableCount(excluded);
  if (available == 0) throw BadArgument{"no stocks contained in the selected groups"};
  if (o.random) {
    const int largest = LargestRandomCount(available);
    if (*o.random < 1 || *o.random > largest) {
      throw BadArgument{"--random " + std::to_string(*o.random) + ": choose 1 to " +
                        std::to_string(largest) + " of the " + std::to_string(available) +
                        " stocks available"};
    }
    plan.universeMode = 1;
    // The seed counts only together with newSet; without newSet it is ignored and DrawRandomList
    // makes the list.
    if (o.newSet && o.seed) {
      StockDrawRandom random(*o.seed);
      plan.testStocks = DrawStockList(db, excluded, *o.random, random);
    } else {
      plan.testStocks = DrawRandomList(db, excluded, *o.random, o.newSet);
    }
    return UniverseLabel(db, 1, true, plan.testStocks);
  }
  if (restriction.choice != GroupChoice::kAllGroups) {
    StockDrawRandom programStart;  // the order of the generator as the program starts
    plan.universeMode = 1;
    // The count asked for is the number of stocks left by the restriction, so the generator
    // settles their order, not which are taken.
    plan.testStocks = DrawStockList(db, excluded, available, programStart);
    return UniverseLabel(db, 1, false, plan.testStocks);
  }
  plan.universeMode = 0;
  return "ALL STOCKS";
}

namespace {

// The options that chose the weeks, as typed.
std::string TimeFrameOptions(const BatchOptions& o) {
  // Must test the options in the same order as ChooseTimeFrame, or the message would blame an
  // option that did not choose the weeks.
  if (!o.weeks.empty()) return "--weeks " + o.weeks;
  std::string text;
  if (!o.from.empty()) text = "--from " + o.from;
  if (!o.to.empty()) text += (text.empty() ? "--to " : " --to ") + o.to;
  if (!text.empty()) return text;
  return o.exceptFinalYear ? "--except-final-year" : "the entire span";
}

}  // namespace

// Dereferences plan.system, which must therefore be set. The history check comes first so that its
// message appears without the name of a time frame option.
void CheckTimeFrame(const MarketDatabase& db, const BatchOptions& o, const TestPlan& plan) {
  // Rules that no time frame could satisfy are the system's fault, not the options'.
  if (Status s = CheckHistoryNeeded(db, *plan.system); !s) throw BadArgument{s.message()};
  if (Status s = CheckTestedWeeks(db, *plan.system, plan.firstWeek, plan.lastWeek); !s) {
    throw BadArgument{TimeFrameOptions(o) + ": " + s.message()};
  }
}

void ChooseTimeFrame(const MarketDatabase& db, const BatchOptions& o, TestPlan& plan) {
  TimeFrame frame;
  if (!o.weeks.empty()) {
    frame = WeeksFrame(db, o);
  } else if (!o.from.empty() || !o.to.empty()) {
    frame = MonthsFrame(db, o);
  } else if (o.exceptFinalYear) {
    frame = AllButFinalYear(db);
  } else {
    frame = EntireSpan(db);
  }
  plan.firstWeek = frame.firstWeek;
  plan.lastWeek = frame.lastWeek;
}

}  // namespace vt
