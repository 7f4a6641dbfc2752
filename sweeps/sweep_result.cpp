/*
 * Builds the result object of a sweep test by handing its rules, outcome, transactions and weekly
 * series to the batch report, either for a finished test or for an empty one made from a stored
 * system.
 */
#include "sweeps/sweep_result.h"

#include "sweeps/batch_summary.h"
#include "tester/backtest_rules.h"

namespace vt {

nlohmann::ordered_json SweepResultObject(const MarketDatabase& db, const FinishedTest& t) {
  const BatchReport report{&db,
                           t.system,
                           t.universe->label,
                           t.positions,
                           t.outcome,
                           &t.results->transactions,
                           &t.results->weeks};
  return BatchResultJson(report);
}

nlohmann::ordered_json SweepSampleResult(const SweepWorkspace& w) {
  // Both front() calls need at least one system and one universe, so w has to be prepared first.
  const SweepSystemPlan& system = w.setup.systems.front();
  const SystemRules rules = MakeSystemRules(system.variants.Stored(), system.number);
  const TestOutcome outcome;
  const MemorySink results;
  FinishedTest t;
  t.system = &rules;
  t.universe = &w.setup.universes.front();
  t.outcome = &outcome;
  t.results = &results;
  return SweepResultObject(w.db, t);
}

}  // namespace vt
