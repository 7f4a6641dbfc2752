// A one-line progress bar for batch runs, redrawn when the percentage changes.
#pragma once

#include <cstdio>

#include "tester/observer.h"

namespace vt {

class ProgressBarObserver final : public TestObserver {
 public:
  explicit ProgressBarObserver(std::FILE* out) : out_(out) {}
  void OnRetrieval(int percent) override;
  void OnTestStarted(const TestStart& start) override;
  void OnWeekClosed(int week, const AccountState& account) override;
  void OnTestFinished(int lastWeek, bool stopped) override;

 private:
  void Draw(const char* label, int percent, int week);
  std::FILE* out_;
  int first_ = 0;
  int last_ = 0;
  int shown_ = -1;
  bool retrieving_ = false;
};

}  // namespace vt
