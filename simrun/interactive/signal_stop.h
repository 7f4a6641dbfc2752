// The live display of an interactive test, stopped by Ctrl-C, SIGTERM or SIGHUP as by Esc: the
// engine writes the results of the completed weeks, and the program then ends. A closed window
// stops it the same way: the terminal goes with the SIGHUP, and the display's reads may find it
// gone before the signal arrives; that end of the program (EndProgram) is held back until the
// results are written.
#pragma once

#include "platform/console.h"
#include "simrun/stop_signals.h"
#include "tester/observer.h"

namespace vt {

class SignalStoppedDisplay final : public TestObserver {
 public:
  explicit SignalStoppedDisplay(TestObserver& display) : display_(display) {}

  void OnRetrieval(int percent) override {
    Show([&] { display_.OnRetrieval(percent); });
  }
  void OnTestStarted(const TestStart& start) override {
    Show([&] { display_.OnTestStarted(start); });
  }
  void OnWeekStarted(int week) override {
    Show([&] { display_.OnWeekStarted(week); });
  }
  void OnStockTested(int week, int position) override {
    Show([&] { display_.OnStockTested(week, position); });
  }
  void OnAccountLimit(AccountLimit limit) override {
    Show([&] { display_.OnAccountLimit(limit); });
  }
  void OnTrade(const TradeFigures& trade, const AccountState& account) override {
    Show([&] { display_.OnTrade(trade, account); });
  }
  void OnWeekClosed(int week, const AccountState& account) override {
    Show([&] { display_.OnWeekClosed(week, account); });
  }
  bool StopRequested() override {
    bool stop = false;
    Show([&] { stop = display_.StopRequested(); });
    return stop || Ended();
  }
  bool FollowsEachStock() const override { return display_.FollowsEachStock(); }
  void OnTestFinished(int lastWeek, bool stopped) override {
    Show([&] { display_.OnTestFinished(lastWeek, stopped); });
  }

  // The test was stopped by a signal or the loss of the terminal: the program is to end, with
  // 128 + the signal as its exit status (as a shell reports a program ended by it), or the
  // status of the terminal's loss.
  bool Ended() const { return StopSignals::Caught() != 0 || terminalGone_; }
  int ExitStatus() const {
    return StopSignals::Caught() != 0 ? 128 + StopSignals::Caught() : terminalGoneStatus_;
  }

 private:
  // The display is left alone once the program is to end.
  template <class F>
  void Show(F&& show) {
    if (Ended()) return;
    try {
      show();
    } catch (const EndProgram& end) {
      if (!end.terminalGone && !Ended()) throw;  // F10 in the tour: as before
      terminalGone_ = true;
      terminalGoneStatus_ = end.status;
    }
  }

  TestObserver& display_;
  bool terminalGone_ = false;
  int terminalGoneStatus_ = 1;
};

}  // namespace vt
