/*
 * Builds the table as one string: a heading, a line of percentiles, a row for each figure and the
 * chance of a loss.
 */
#include "reports/monte_carlo_table.h"

#include <cstdio>

#include "analysis/numbers.h"

namespace vt {

namespace {

std::string Row(const char* label, const Percentiles& values, int decimals) {
  char cell[64];
  std::string line = label;
  for (const double v : values) {
    // The value is rounded by RoundTo first, so snprintf only lays it out.
    std::snprintf(cell, sizeof cell, " %14.*f", decimals, RoundTo(v, decimals));
    line += cell;
  }
  return line + "\n";
}

}  // namespace

std::string MonteCarloTable(const MonteCarloResult& r) {
  char text[160];
  std::snprintf(text, sizeof text, "Monte Carlo: %d runs over %d closed trades, seed %llu\n",
                r.runs, r.trades, static_cast<unsigned long long>(r.seed));
  std::string out = text;
  // Without trades there are no percentiles to show, so the table ends here.
  if (r.trades == 0) return out + "No closed trade to resample.\n";
  out += "Percentile            ";
  for (const int p : kMonteCarloPercentiles) {
    // 15 characters wide, like the cells of Row, which follow a 22-character label.
    std::snprintf(text, sizeof text, " %13d%%", p);
    out += text;
  }
  out += "\n";
  out += Row("Final balance         ", r.finalBalance, 2);
  out += Row("Max drawdown %        ", r.maxDrawdownPercent, 2);
  if (r.hasAnnualReturn) out += Row("Annual return %       ", r.annualReturnPercent, 2);
  std::snprintf(text, sizeof text, "Chance of a loss: %.2f %%\n", RoundTo(r.lossChancePercent, 2));
  return out + text;
}

}  // namespace vt
