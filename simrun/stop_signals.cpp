/*
 * Swaps in a handler that only records the signal's number, for Caught() to report.
 */
#include "simrun/stop_signals.h"

namespace vt {

namespace {

volatile std::sig_atomic_t gCaught = 0;

void OnStopSignal(int signal) {
  gCaught = signal;
}

}  // namespace

StopSignals::StopSignals() {
  // Cleared before the handlers go in; clearing later could lose a signal arriving during the
  // loop.
  gCaught = 0;
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    sigaction(kStopSignals[i], &stop, &previous_[i]);
  }
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    // Index i pairs each signal with the action the constructor saved.
    sigaction(kStopSignals[i], &previous_[i], nullptr);
  }
}

int StopSignals::Caught() {
  return gCaught;
}

}  // namespace vt
