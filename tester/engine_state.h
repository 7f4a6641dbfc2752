// The state of one back-test as owned parts: the market it reads (a view shared read-only, and
// the fetch of this test), the rule plan, the running figures, the book (positions and account)
// and the outlets its events go to. Each engine procedure takes the parts it needs.
#pragma once

#include <cstdint>

#include "tester/backtest_rules.h"
#include "tester/book.h"
#include "tester/candidate_choice.h"
#include "tester/hot_inline.h"
#include "tester/market_view.h"
#include "tester/running_figures.h"

namespace vt {

class TestObserver;
class ResultSink;

// The rules of the tested system as the test evaluates them.
struct RulePlan {
  SystemRules* system = nullptr;
  PreparedRules prepared;
  // Per class, within the week being tested: its market-wide rules have been evaluated for a
  // stock, and their outcomes are reused for the other stocks.
  bool marketRulesSettled[5] = {};
  int64_t ruleEvaluations = 0;
  // Weeks a stock must have been listed before its rules are evaluated: the most weeks back any
  // rule reads, so that no rule looks at the filled weeks before a listing.
  int listedHistory = 0;
};

// Where the test's events go: the observer watching it, and the results.
struct EventOutlets {
  TestObserver* observer = nullptr;
  bool observerFollowsStocks = true;         // the observer's FollowsEachStock
  AccountLimit limit = AccountLimit::kNone;  // as the observer was last told
  bool limitTold = false;                    // whether it was told any yet
  ResultSink* sink = nullptr;
};

// The positions and weeks of the test.
struct TestFrame {
  int positionCount = 0;
  int firstWeek = 0;
  int lastWeek = 0;
  int firstTradingWeek = 0;
};

struct EngineState {
  MarketReader market;
  RulePlan rules;
  RunningFigures figures;
  Book book;
  EventOutlets events;
  TestFrame frame;
  ChoiceState choice;  // the week's entry signals, when the test chooses among them
};

// v(w) of one rule for one position, week by week, with the rule's running figures. A variable
// that is a field of the stock's weekly record (the rule's weeklyColumn, worked out by
// PrepareRules) is read from the position's float column of it in memory, which gives the same
// value as the fetch's table entry; every other variable, any week outside the memory and any
// column not decoded go through FetchStockWeek.
class RuleValues {
 public:
  VT_HOT_INLINE RuleValues(MarketReader& reader, FigureTables& tables, const TestRule& rule,
                           int position, const PositionRecords& records)
      : market(reader),
        figures(tables),
        r(rule),
        p(position),
        records_(records),
        column_(records.Column(rule.weeklyColumn)),
        firstWeek_(records.ColumnFirstWeek()),
        weeks_(records.ColumnWeeks()) {}

  VT_HOT_INLINE float operator()(int week) const {
    const unsigned at = static_cast<unsigned>(week - firstWeek_);
    if (column_ != nullptr && at < weeks_) return column_[at];
    return Fetch(week);
  }
  const uint8_t* Record(int week) const { return records_.Record(week); }
  const PositionRecords& Records() const { return records_; }

  MarketReader& market;
  FigureTables& figures;
  const TestRule& r;
  const int p;

 private:
  float Fetch(int week) const;  // through FetchStockWeek

  const PositionRecords& records_;
  const float* const column_;  // the position's column of the field, if decoded
  const int firstWeek_;        // of the column
  const unsigned weeks_;       // weeks of the column
};

}  // namespace vt
