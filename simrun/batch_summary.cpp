/*
 * Prints the result of one finished test to standard output, either as one line of JSON or as
 * aligned text. PrintSummary picks the form, and both forms take their dollar figures from the
 * same table and their dates from the same helper, so a figure added to the table appears in both.
 * The report holds plain pointers that are followed without a check, so the database, the system
 * and the outcome must be set and stay alive during the call.
 */
#include "simrun/batch_summary.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "data/dates.h"

namespace vt {

namespace {

// std::to_chars gives the shortest digits that read back as the same float, whatever the locale:
// 0.1f becomes 0.1, not 0.10000000149. It writes no terminating zero, so the string's length comes
// from result.ptr.
std::string Number(float x) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  // The bytes are taken as unsigned so that those from 0x80 up do not turn negative and fall under
  // the control character test; they pass through unchanged.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      out += b;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// One figure of the summary: its JSON key, its text label, its value and the week it was
// reached (0 for figures without one).
struct Figure {
  const char* key;
  const char* text;
  float value;
  int week;
};

// The summary figures in the order they are printed.
std::vector<Figure> Figures(const TestSummaryRecord& s) {
  return {
      {"closedProfit", "Closed profit", s.closedProfit, 0},
      {"netProfit", "Net profit", s.netProfit, 0},
      {"finalCash", "Final cash", s.finalCash, 0},
      {"cashInvested", "Cash invested", s.cashInvested, 0},
      {"initialBalance", "Initial balance", s.initialBalance, 0},
      {"finalBalance", "Final balance", s.finalBalance, 0},
      {"sp500Balance", "S&P 500 equivalent", s.sp500Balance, 0},
      {"finalStockValue", "Final stock value", s.finalStockValue, 0},
      {"highestBalance", "Highest balance", s.highestBalance, s.highestBalanceWeek},
      {"lowestBalance", "Lowest balance", s.lowestBalance, s.lowestBalanceWeek},
      {"minimumCash", "Minimum cash", s.minimumCash, s.minimumCashWeek},
      {"maximumCash", "Maximum cash", s.maximumCash, s.maximumCashWeek},
      {"maximumStock", "Maximum stock value", s.maximumStock, s.maximumStockWeek},
      {"minimumStock", "Minimum stock value", s.minimumStock, s.minimumStockWeek},
      {"interestEarned", "Interest earned", s.interestEarned, 0},
      {"interestPaid", "Interest paid", s.interestPaid, 0},
      {"dividendsReceived", "Dividends received", s.dividendsReceived, 0},
  };
}

// The dates of the first and last week tested ("" when outside the calendar).
struct TestedDates {
  std::string first;
  std::string last;
};

// A first week past the end of the calendar or a last week before week 1 has no date to look up.
// With 500 weeks in the calendar, a first week of 501 gives "".
TestedDates DatesOf(const MarketDatabase& db, const TestSummaryRecord& s) {
  return {s.firstWeek <= db.weekCount ? FormatWeekDate(db, s.firstWeek) : "",
          s.lastWeek >= 1 ? FormatWeekDate(db, s.lastWeek) : ""};
}

void PrintJson(const BatchReport& r) {
  const TestOutcome& o = *r.outcome;
  const TestSummaryRecord& s = o.summary;
  const TestedDates dates = DatesOf(*r.db, s);
  std::ostringstream j;
  j << "{\"system\":" << s.systemNumber
    << ",\"title\":" << JsonText(r.system->system.title.Trimmed())
    << ",\"universe\":" << JsonText(r.universeLabel) << ",\"universeMode\":" << s.universeMode
    << ",\"stocks\":" << r.positions << ",\"firstWeek\":" << s.firstWeek
    << ",\"firstDate\":" << JsonText(dates.first) << ",\"lastWeek\":" << s.lastWeek
    << ",\"lastDate\":" << JsonText(dates.last) << ",\"stopped\":" << (o.stopped ? "true" : "false")
    << ",\"transactions\":" << o.transactions
    << ",\"closedTrades\":" << (o.winningTrades + o.losingTrades)
    << ",\"winningTrades\":" << o.winningTrades << ",\"losingTrades\":" << o.losingTrades;
  for (const Figure& f : Figures(s)) {
    j << ",\"" << f.key << "\":" << Number(f.value);
    // The week's key is the figure's key with "Week" added, as in highestBalanceWeek. It is left
    // out when the week is 0, so readers of the JSON must treat it as optional.
    if (f.week != 0) j << ",\"" << f.key << "Week\":" << f.week;
  }
  j << ",\"stockWeeks\":" << o.stockWeeks << ",\"ruleEvaluations\":" << o.ruleEvaluations << "}\n";
  // JsonText has escaped the control characters, so no zero byte in a title can cut the output
  // short at c_str().
  std::fputs(j.str().c_str(), stdout);
}

void PrintText(const BatchReport& r) {
  const TestOutcome& o = *r.outcome;
  const TestSummaryRecord& s = o.summary;
  const TestedDates dates = DatesOf(*r.db, s);
  std::printf("System #%d) %s  %s\n", s.systemNumber, r.system->system.title.Trimmed().c_str(),
              r.universeLabel.c_str());
  std::printf("%-22s %d to %d (%s to %s)%s\n", "Weeks tested", s.firstWeek, s.lastWeek,
              dates.first.c_str(), dates.last.c_str(), o.stopped ? ", stopped" : "");
  std::printf("%-22s %lld (closed %d: %d winning, %d losing)\n", "Transactions",
              static_cast<long long>(o.transactions), o.winningTrades + o.losingTrades,
              o.winningTrades, o.losingTrades);
  for (const Figure& f : Figures(s)) {
    if (f.week != 0) {
      std::printf("%-22s %14.2f  week %d\n", f.text, static_cast<double>(f.value), f.week);
    } else {
      // Text rounds to cents, while the JSON keeps the float's full precision.
      std::printf("%-22s %14.2f\n", f.text, static_cast<double>(f.value));
    }
  }
}

}  // namespace

void PrintSummary(const BatchReport& report, bool json) {
  if (json) {
    PrintJson(report);
  } else {
    PrintText(report);
  }
}

}  // namespace vt
