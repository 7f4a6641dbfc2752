// What a running test tells those who watch it: the engine emits events (the test started, a
// stock is tested, a trade, a week closed, the account's limit on new positions reached or
// cleared, the end) and asks whether to stop. How an event is shown — texts, pauses, keys — is
// the watcher's business. A test gives the same results with any observer.
#pragma once

#include "tester/backtest_rules.h"
#include "tester/book.h"

namespace vt {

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
  // The entry classes of a stock found the account at a limit on new positions, or no longer at
  // one (kNone): told when it changes, and once at the first stock's entry class.
  virtual void OnAccountLimit(AccountLimit /*limit*/) {}
  // A trade was made and booked.
  virtual void OnTrade(const TradeFigures& /*trade*/, const AccountState& /*account*/) {}
  // The week was closed (long and short values of the week are still in the account).
  virtual void OnWeekClosed(int /*week*/, const AccountState& /*account*/) {}
  // Asked after each stock (once a week, before the week's stocks, for an observer that does not
  // follow them) and after each week of the data retrieval: true ends the test now, and the last
  // completed week is recorded.
  virtual bool StopRequested() { return false; }
  // False for an observer that shows nothing of the stocks: it is not told of each stock or of
  // the account's limit, and it is asked to stop once a week, before the week's stocks.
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
