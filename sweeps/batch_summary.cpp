#include "sweeps/batch_summary.h"

#include <cmath>
#include <cstdio>

#include "analysis/monte_carlo_json.h"
#include "analysis/numbers.h"
#include "analysis/risk_json.h"
#include "analysis/week_dates.h"
#include "data/dates.h"
#include "text/cp437.h"

namespace vt {

namespace {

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

// The costs beyond the flat commission, shown when extended costs were in force.
std::vector<Figure> CostFigures(const CostTotals& c) {
  if (!c.extended) return {};
  return {
      {"commissions", "Commissions", c.commissions, 0},
      {"slippage", "Slippage", c.slippage, 0},
      {"borrowFees", "Borrowing fees", c.borrowFees, 0},
  };
}

// The dates of the first and last week tested ("" when outside the calendar).
struct TestedDates {
  std::string first;
  std::string last;
};

TestedDates DatesOf(const MarketDatabase& db, const TestSummaryRecord& s) {
  return {s.firstWeek <= db.weekCount ? FormatWeekDate(db, s.firstWeek) : "",
          s.lastWeek >= 1 ? FormatWeekDate(db, s.lastWeek) : ""};
}

void PrintText(const BatchReport& r) {
  const TestOutcome& o = *r.outcome;
  const TestSummaryRecord& s = o.summary;
  const TestedDates dates = DatesOf(*r.db, s);
  std::printf("System #%d) %s  %s\n", s.systemNumber,
              Cp437ToUtf8(r.system->system.title.Trimmed()).c_str(),
              Cp437ToUtf8(r.universeLabel).c_str());
  std::printf("%-22s %d to %d (%s to %s)%s\n", "Weeks tested", s.firstWeek, s.lastWeek,
              dates.first.c_str(), dates.last.c_str(), o.stopped ? ", stopped" : "");
  std::printf("%-22s %lld (closed %d: %d winning, %d losing)\n", "Transactions",
              static_cast<long long>(o.transactions), o.winningTrades + o.losingTrades,
              o.winningTrades, o.losingTrades);
  if (!r.db->spans.empty()) {
    std::printf("%-22s %lld\n", "Delistings", static_cast<long long>(o.delistings));
  }
  if (o.signals.shown) {
    std::printf("%-22s %lld for cash, %lld for slots\n", "Signals skipped",
                static_cast<long long>(o.signals.skipped.forCash),
                static_cast<long long>(o.signals.skipped.forSlots));
  }
  std::vector<Figure> figures = Figures(s);
  for (const Figure& f : CostFigures(o.costs)) figures.push_back(f);
  for (const Figure& f : figures) {
    // Sums of figures near the largest a single holds overflow; such a figure is said to have.
    char value[32];
    if (std::isfinite(f.value)) {
      std::snprintf(value, sizeof value, "%14.2f", static_cast<double>(f.value));
    } else {
      std::snprintf(value, sizeof value, "%14s", "overflow");
    }
    if (f.week != 0) {
      std::printf("%-22s %s  week %d\n", f.text, value, f.week);
    } else {
      std::printf("%-22s %s\n", f.text, value);
    }
  }
}

}  // namespace

nlohmann::ordered_json BatchResultJson(const BatchReport& r) {
  const TestOutcome& o = *r.outcome;
  const TestSummaryRecord& s = o.summary;
  nlohmann::ordered_json j;
  j["system"] = s.systemNumber;
  j["title"] = Cp437ToUtf8(r.system->system.title.Trimmed());
  j["universe"] = Cp437ToUtf8(r.universeLabel);
  j["universeMode"] = s.universeMode;
  j["stocks"] = r.positions;
  j["firstWeek"] = s.firstWeek;
  // Dates in ISO form, as every JSON and CSV output writes them ("" outside the calendar).
  j["firstDate"] = IsoWeekDate(*r.db, s.firstWeek);
  j["lastWeek"] = s.lastWeek;
  j["lastDate"] = s.lastWeek >= 1 ? IsoWeekDate(*r.db, s.lastWeek) : "";
  j["stopped"] = o.stopped;
  j["transactions"] = o.transactions;
  j["closedTrades"] = o.winningTrades + o.losingTrades;
  j["winningTrades"] = o.winningTrades;
  j["losingTrades"] = o.losingTrades;
  // Positions closed at their stock's last listed week: only a database with listing spans
  // has any.
  if (!r.db->spans.empty()) j["delistings"] = o.delistings;
  for (const Figure& f : Figures(s)) {
    j[f.key] = Single(f.value);
    if (f.week != 0) j[std::string(f.key) + "Week"] = f.week;
  }
  if (o.costs.extended) {
    nlohmann::ordered_json costs = nlohmann::ordered_json::object();
    for (const Figure& f : CostFigures(o.costs)) costs[f.key] = Single(f.value);
    j["costs"] = costs;
  }
  // The entry signals not taken, with sizing, limits or a ranking in force.
  if (o.signals.shown) {
    j["signalsSkipped"] = {{"forCash", o.signals.skipped.forCash},
                           {"forSlots", o.signals.skipped.forSlots}};
  }
  j["stockWeeks"] = o.stockWeeks;
  j["ruleEvaluations"] = o.ruleEvaluations;
  static const std::vector<TransactionRecord> kNone;
  static const std::vector<WeeklyAccountRecord> kNoWeeks;
  j["risk"] = RiskJson(ComputeRiskStatistics(s, r.transactions ? *r.transactions : kNone,
                                             r.weeks ? *r.weeks : kNoWeeks),
                       r.db);
  if (r.monteCarloRuns > 0) {
    j["monteCarlo"] =
        MonteCarloJson(MonteCarloOfTest(s, r.transactions ? *r.transactions : kNone,
                                        r.monteCarloRuns, r.monteCarloSeed, r.settings));
  }
  return j;
}

void PrintSummary(const BatchReport& report, bool json) {
  if (json) {
    // Text of the records that is not valid UTF-8 is replaced rather than refused.
    const std::string text =
        BatchResultJson(report).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
  } else {
    PrintText(report);
  }
}

}  // namespace vt
