// Choosing among a week's entry signals. With a limit on the number of positions, or a ranking
// other than the stock list's order, a week's BUY and SELL SHORT signals are gathered while the
// stocks are tested (their exits trade at once), then taken best first while slots and cash
// allow; the ones passed over are counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/test_settings.h"
#include "tester/book.h"

namespace vt {

struct EngineState;
class TestObserver;

// An entry signal of the week: the position, its class (BUY or SELL SHORT) and the figure it is
// ranked by.
struct EntryCandidate {
  int position = 0;
  int actionClass = 0;
  double figure = 0;
};

struct ChoiceState {
  bool choosing = false;  // the week's entry signals are gathered and ranked
  std::vector<EntryCandidate> candidates;
};

// The order the candidates are taken in: the BUY signals first, best first, then the SELL SHORT
// signals, best first. The best BUY has the highest figure (the lowest with lowestFirst), the
// best SELL SHORT the opposite; a figure that is not a number comes last; ties keep the stock
// list's order.
std::vector<std::size_t> RankedOrder(const std::vector<EntryCandidate>& candidates,
                                     bool lowestFirst);

// The figure position p is ranked by at a week.
double RankFigure(EngineState& e, const CandidateChoice& choice, int p, int week);

// Gathers the entry signal of class actionClass for p in place of its trade; false when the
// week's price allows no trade (no signal, as a trade at such a price is not made).
bool GatherCandidate(EngineState& e, int actionClass, int p, int week);

// One week of a test that chooses among its candidates: every stock tested (and the observer
// told of each, when it follows them), the candidates taken, the positions valued. False when
// the observer asked to stop within the week.
bool TestWeekChoosing(EngineState& e, int week, TestObserver* eachStock);

}  // namespace vt
