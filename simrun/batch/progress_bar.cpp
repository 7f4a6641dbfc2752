/*
 * Draws the progress of retrieval and then of the weeks on one terminal line, which a carriage
 * return overwrites; OnTestStarted must come before the first OnWeekClosed, as it sets the weeks
 * the percentage is worked out from.
 */
#include "simrun/batch/progress_bar.h"

#include <cstdio>

namespace vt {

namespace {
constexpr int kBarWidth = 40;
}

void ProgressBarObserver::Draw(const char* label, int percent, int week) {
  if (percent == shown_) return;
  shown_ = percent;
  char bar[kBarWidth + 1];
  // Rounds down: 37 percent fills 14 of the 40 places.
  const int filled = percent * kBarWidth / 100;
  for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kBarWidth] = '\0';
  if (week > 0) {
    std::fprintf(out_, "\r%-9s [%s] %3d%%  week %d of %d", label, bar, percent, week, last_);
  } else {
    std::fprintf(out_, "\r%-9s [%s] %3d%%", label, bar, percent);
  }
  std::fflush(out_);
}

void ProgressBarObserver::OnRetrieval(int percent) {
  retrieving_ = true;
  Draw("Retrieval", percent, 0);
}

void ProgressBarObserver::OnTestStarted(const TestStart& start) {
  if (retrieving_) std::fputc('\n', out_);
  retrieving_ = false;
  first_ = start.firstTradingWeek;
  last_ = start.lastWeek;
  // No percentage equals -1, so the first testing bar is drawn whatever retrieval last showed.
  shown_ = -1;
}

void ProgressBarObserver::OnWeekClosed(int week, const AccountState& /*account*/) {
  const int span = last_ - first_ + 1;
  // With weeks 11 to 20, closing week 13 gives 3 * 100 / 10 = 30.
  const int percent = span > 0 ? (week - first_ + 1) * 100 / span : 100;
  Draw("Testing", percent, week);
}

void ProgressBarObserver::OnTestFinished(int lastWeek, bool stopped) {
  if (stopped) {
    std::fprintf(out_, "\nTest stopped; results recorded up to week %d\n", lastWeek);
  } else {
    std::fputc('\n', out_);
  }
  std::fflush(out_);
}

}  // namespace vt
