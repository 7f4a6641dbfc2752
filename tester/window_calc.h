// WindowCalc: the running figures of the rules (moving-average sums, window highs and lows with
// their ring buffers, variability sums), kept per position and brought up to date cheaply.
//
// A running figure is always the figure over its current window. It is updated from the
// previous period's figure (remove the value that leaves, add the one that enters) only when it
// was brought up to date at the previous period; a figure that missed a period (its class was
// skipped, another class of the stock traded first, its rule's outcome was reused) is rebuilt
// over its window, as at its start.
//
// Quarterly variables (periodWeeks 13): a window of N weeks holds K = N / 13 quarterly values,
// taken at W − N + 13, W − N + 26, ..., W. Its figure moves once a quarter: within a quarter it
// keeps the figure of the quarter's first evaluation, and a moving average is the sum over the
// K values divided by K (for a weekly variable K = N), so the start, the update and the average
// agree with one another and with the quarterly window highs and lows.
#pragma once

#include "tester/engine_state.h"

namespace vt {

enum WindowMode { kMovingAverage = 0, kWindowHigh = 1, kWindowLow = 2 };

// The week, or for a quarterly rule the quarter, that a figure at `week` belongs to.
int FigurePeriod(const EngineState& e, const TestRule& rule, int week);

// Column of the figure tables: 0 for a market-wide rule (one figure for every stock).
inline int FigureColumn(const TestRule& rule, int p) { return rule.marketWide ? 0 : p; }

// The moving average of `length` weeks at `week`, updating figure f.
float WindowAverage(EngineState& e, const TestRule& rule, RunningFigure& f, int length, int week,
                    int p);
// The moving average at `week` as a "previous average": the stored figure when it is the one of
// that week (or quarter), else computed there (stored for a weekly rule).
float PreviousAverage(EngineState& e, const TestRule& rule, RunningFigure& f, int length,
                      int week, int p);
// The window high (high = true) or low at `week`, updating figure f and ring `ring` (0 = none).
float WindowExtreme(EngineState& e, const TestRule& rule, RunningFigure& f, int ring, bool high,
                    int week, int p);

// WindowCalc(mode) at `week` with the rule's own slot (mode 1 uses its high slot and ring,
// mode 2 its low slot; for kind 121 the low ring is ringIndex − 1).
float WindowCalc(EngineState& e, const TestRule& rule, int mode, int week, int p);

// The variability sum of a kind-122 rule at `week`: ranges (high − low) of a price, or absolute
// changes from period to period.
float VariabilitySum(EngineState& e, const TestRule& rule, int week, int p);

// Back to not started: the rule's moving-average, variability and window figures for position
// p (ring buffers are not cleared). Figures shared by all stocks are left as they are: they do
// not depend on the position and are always the figure of their window.
void ResetRunningFigures(EngineState& e, const TestRule& rule, int p);

// Allocates the figure tables for the prepared slots.
void AllocateFigureTables(EngineState& e);

}  // namespace vt
