// Ctrl-C (SIGINT), SIGTERM and SIGHUP while a test runs: they stop it as Esc does, so that the
// results of the completed weeks are written as a set before the program ends. Outside a test
// they act as they always do.
#pragma once

#include <csignal>
#include <iterator>

namespace vt {

inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// While it lives, the stop signals are caught (the previous handlers are put back after); a
// signal caught before it was made is forgotten.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The stop signal caught (0 = none).
  static int Caught();

 private:
  struct sigaction previous_[std::size(kStopSignals)]{};
};

}  // namespace vt
