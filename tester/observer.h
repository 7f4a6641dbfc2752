// What a display sees of a running test, and how it hands the keyboard to the engine. The engine
// calls the observer; the observer never changes the test except through the commands it
// returns from PollKeyboard. A test gives the same results with any observer.
#pragma once

#include <string_view>

#include "tester/engine_state.h"

namespace vt {

// Keys the engine acts on while a test runs (read without waiting: between stocks, or once a week
// for an observer that does not follow them, and between weeks while the working copy is built).
enum class TestCommand {
  kNone,         // no key, or a key without meaning here
  kStop,         // Esc or F10: end the test now; the last completed week is recorded
  kTogglePause,  // F5: pause after each trade on/off
};

// What the display is told when the test starts.
struct TestStart {
  int systemNumber = 0;
  const SystemRules* system = nullptr;
  int positions = 0;
  int firstWeek = 0;
  int lastWeek = 0;
  int firstTradingWeek = 0;
  const AccountState* account = nullptr;
};

class TestObserver {
 public:
  virtual ~TestObserver() = default;
  // Building the working copy: percent complete (0 .. 100), called once per week held.
  virtual void OnRetrieval(int /*percent*/) {}
  virtual void OnTestStarted(const TestStart& /*start*/) {}
  // A trading week begins (warm-up weeks are not reported).
  virtual void OnWeekStarted(int /*week*/) {}
  // The stock of position p is being tested.
  virtual void OnStockTested(int /*week*/, int /*position*/) {}
  // The 17-character message row: "OUT OF CASH      ", "NOT ENOUGH MARGIN" or blanks.
  virtual void OnMessage(std::string_view /*text*/) {}
  // A trade was made and booked. With pauseAfterTrade on, a display waits for a key here.
  virtual void OnTrade(const TradeFigures& /*trade*/, const AccountState& /*account*/,
                       bool /*pauseAfterTrade*/) {}
  // The week was closed (long and short values of the week are still in the account).
  virtual void OnWeekClosed(int /*week*/, const AccountState& /*account*/) {}
  virtual void OnPauseChanged(bool /*pauseAfterTrade*/) {}
  // The keyboard, read without waiting.
  virtual TestCommand PollKeyboard() { return TestCommand::kNone; }
  // False for an observer that shows nothing of the stocks: it is not told of each stock or of
  // the message row, and its keyboard is read once a week, before the week's stocks.
  virtual bool FollowsEachStock() const { return true; }
  // The test is over: lastWeek is the last completed week; stopped when ended by a key.
  virtual void OnTestFinished(int /*lastWeek*/, bool /*stopped*/) {}
};

// Sees nothing and never stops the test.
class NullObserver final : public TestObserver {
 public:
  bool FollowsEachStock() const override { return false; }
};

}  // namespace vt
