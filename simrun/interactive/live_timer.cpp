#include "simrun/interactive/live_timer.h"

#include <algorithm>
#include <cmath>

namespace vt {

void TestTimer::Start(double now, double weeksLeft, double weeksCounted) {
  start_ = now;
  weeksLeft_ = weeksLeft;
  weeksCounted_ = weeksCounted;
}

bool TestTimer::CountWeek(double now, int& minutes) {
  weeksCounted_ += 1;
  if (weeksCounted_ <= 1) return false;
  const double elapsed = std::max(0.0, now - start_) / 60;
  // What the weeks counted so far took, scaled to the weeks left, less the time already gone;
  // never below zero when the test runs faster towards its end.
  const double estimate = weeksLeft_ * elapsed / weeksCounted_ - elapsed;
  minutes = static_cast<int>(std::floor(std::max(0.0, estimate)));
  return true;
}

}  // namespace vt
