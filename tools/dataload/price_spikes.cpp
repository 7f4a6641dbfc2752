/*
 * Compares the close and the low of each inner row with the rows on both sides and adds a warning
 * for each spike; the prices themselves stay unchanged.
 */
#include "tools/dataload/price_spikes.h"

#include <cstddef>
#include <sstream>

#include "tools/dataload/calendar_days.h"

namespace vt::dataload {

namespace {

std::string Number(double v) {
  std::ostringstream out;
  out.precision(6);
  out << v;
  return out.str();
}

}  // namespace

bool IsOneWeekSpike(double before, double value, double after) {
  // Written as a negation so that NaN is turned away along with zero and negative prices.
  if (!(before > 0 && value > 0 && after > 0)) return false;
  // Both neighbours must agree: in 60, 10, 10 the price falls sixfold but stays there, so it is no
  // spike.
  const bool above = value >= kSpikeFactor * before && value >= kSpikeFactor * after;
  const bool below = value * kSpikeFactor <= before && value * kSpikeFactor <= after;
  return above || below;
}

std::string SpikeText(const char* field, double before, double value, double after) {
  return std::string(field) + " " + Number(value) + " is a one-week spike (" + Number(before) +
         " before it, " + Number(after) + " after it)";
}

void WarnOfPriceSpikes(const std::string& fileName, const std::vector<PriceRow>& prices,
                       const std::vector<int>& lines, ImportReport& report) {
  // The first and last rows lack a neighbour, so fewer than three rows give no warning.
  for (std::size_t i = 1; i + 1 < prices.size() && i < lines.size(); ++i) {
    const PriceRow &a = prices[i - 1], &r = prices[i], &b = prices[i + 1];
    const std::string where =
        fileName + ":" + std::to_string(lines[i]) + ": " + IsoDate(r.day) + ": ";
    if (IsOneWeekSpike(a.close, r.close, b.close)) {
      report.Warning(where + SpikeText("close", a.close, r.close, b.close));
    }
    if (IsOneWeekSpike(a.low, r.low, b.low)) {
      report.Warning(where + SpikeText("low", a.low, r.low, b.low));
    }
  }
}

}  // namespace vt::dataload
