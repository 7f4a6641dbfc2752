// The estimate of the minutes a running test still needs, shown while pause-after-each-trade is
// off. Time is read from a monotonic clock in seconds, so the estimate never jumps at midnight
// or when the wall clock is set.
#pragma once

namespace vt {

class TestTimer {
 public:
  // Starts counting: the weeks left are the weeks still to test after this moment.
  void Start(double now, double weeksLeft, double weeksCounted = 0);
  // The start moves to now; the weeks counted and left stay (the close of the first week).
  void Restart(double now) { start_ = now; }
  // One more week counted; the minutes still needed, or nothing while fewer than two weeks
  // have been counted since the start ("Initializing Timer").
  bool CountWeek(double now, int& minutes);

  double WeeksCounted() const { return weeksCounted_; }
  double WeeksLeft() const { return weeksLeft_; }

 private:
  double start_ = 0;
  double weeksCounted_ = 0;
  double weeksLeft_ = 0;
};

}  // namespace vt
