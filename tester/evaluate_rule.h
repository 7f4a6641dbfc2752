// EvaluateRule: whether one rule holds for one position at one evaluation week.
#pragma once

#include "tester/engine_state.h"

namespace vt {

// The rule's outcome for position p at evaluation week W (the tested week minus the lag); a
// kind without a computation never holds. Updates the rule's running figures for p.
bool EvaluateRule(EngineState& e, TestRule& rule, int p, int week);

// Whether class actionClass (1 BUY .. 4 COVER SHORT) holds for position p at the tested week:
// its conditions (an entry class is disabled for a position already open, out of cash or
// without margin; an exit class needs its position), then its rules — every normal rule, or
// any SUPER rule. A disabled class still evaluates the rules that keep running figures or are
// market-wide; its other rules count as false.
bool EvaluateClass(EngineState& e, int actionClass, int p, int week);
// One stock in one week: its classes in order, BUY to COVER SHORT; the first that holds and can
// trade at the week's price makes its trade, which is booked, and ends the stock's week.
void TestStock(EngineState& e, int p, int week);
// Closes the open position of p at the week's close because its stock is listed no longer: a
// SELL for a long, a COVER SHORT for a short, booked as an ordinary transaction and counted in
// e.book.delistings. false when p is flat or the week's price allows no trade.
bool CloseDelisted(EngineState& e, int p, int week);
// Lists the running figures each class resets when it is disabled (the figure tables are
// allocated): called once before the weeks are walked.
void PlanClassResets(RunningFigures& figures, const SystemRules& system);
// Every stock of a week in position order, each as TestStock, then valued when it holds shares
// (openPositions counted): the week of an observer that does not follow the stocks.
void TestWeekStocks(EngineState& e, int week);
// Every stock of a week in position order, each as TestStock, without valuing them: the stocks
// of a week that chooses among its entry signals, for an observer that does not follow them.
void TestEveryStock(EngineState& e, int week);
// Marks the class disabled; true when it is skipped at once (an exit class, or an entry class
// without running figures).
bool DisableClass(EngineState& e, int actionClass, int p);

// A stored value in the units the fixed-target rules are entered in, using the records of the
// last fetch (kinds 201 .. 204).
float ToDisplayUnits(const FetchState& fetch, float x, DataObject object, DataVariable variable);

// x + |x| × percent × 0.01: the point a signed percent above or below x.
inline float PointOf(float x, float percent) {
  return x + (x < 0 ? -x : x) * percent * 0.01f;
}

}  // namespace vt
