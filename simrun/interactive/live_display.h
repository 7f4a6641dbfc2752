// The live display of a running test, as the engine's observer: the data-retrieval screen while
// the working copy is built, then the graphics test screen (panels, bottom rows, balance chart),
// the pause after each trade, F5, the estimate of the minutes left, and the keys that stop the
// test. The screen model (text cells and framebuffer) is exact after every week; the console
// sends it to the terminal at a capped frame rate, and always at a pause, after a rescale and
// at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/market_database.h"
#include "platform/console.h"
#include "screen/screen_context.h"
#include "simrun/interactive/balance_chart.h"
#include "simrun/interactive/live_panels.h"
#include "simrun/interactive/live_timer.h"
#include "tester/observer.h"

namespace vt {

// What the display shows of the universe.
struct DisplayedUniverse {
  int universeMode = 0;             // 0 every stock (position = stock number), 1 the list
  std::vector<int16_t> testStocks;  // the database stock of each position (universeMode 1)
  std::string label;                // shown after the title
  std::string retrievalText;        // row 12 of the data-retrieval screen
};

// Keys that act while a test runs (read without waiting, when the engine asks whether to stop).
enum class TestCommand {
  kNone,         // no key, or a key without meaning here
  kStop,         // Esc or F10: end the test now; the last completed week is recorded
  kTogglePause,  // F5: pause after each trade on/off
};

// The text of the message row for the account's limit: 17 characters, blanks for none.
std::string_view AccountLimitText(AccountLimit limit);

// The live display: it shows the events of the test and reads the keyboard (Esc and F10 stop
// the test, F5 switches the pause after each trade, which it makes itself).
class LiveDisplay final : public TestObserver {
 public:
  LiveDisplay(Console& console, const MarketDatabase& db, const ScreenConfig& config,
              TestHeading heading, DisplayedUniverse universe, bool tour);
  ~LiveDisplay() override;

  // The data-retrieval screen (before the working copy of a listed universe is built).
  void ShowRetrievalScreen();

  void OnRetrieval(int percent) override;
  void OnTestStarted(const TestStart& start) override;
  void OnWeekStarted(int week) override;
  void OnStockTested(int week, int position) override;
  void OnAccountLimit(AccountLimit limit) override;
  void OnTrade(const TradeFigures& trade, const AccountState& account) override;
  void OnWeekClosed(int week, const AccountState& account) override;
  bool StopRequested() override;
  // Switches the pause after each trade (F5) and shows it.
  void SetPauseAfterTrade(bool pause);
  void OnTestFinished(int lastWeek, bool stopped) override;

  // The end line, then a wait for Enter (in the quick tour F10 ends the program there).
  void WaitForEnd();

  // For tests.
  const TestScreenLayout& Layout() const { return layout_; }
  const BalanceChart* Chart() const { return chart_.get(); }

 private:
  std::string PauseMessage(bool pause) const;
  double Now() const;
  void PauseForKey(bool closing);
  // What a key does during the test (F1 in 40 columns switches the panels at once).
  TestCommand CommandOf(const std::string& key);
  std::string TickerOf(int position) const;
  void StartTimer(int week);
  void ShowPendingMessage();

  Console& console_;
  const MarketDatabase& db_;
  ScreenConfig config_;
  TestScreenLayout layout_;
  TestHeading heading_;
  DisplayedUniverse universe_;
  bool tour_ = false;
  bool graphics_ = false;  // the configured graphics mode could be switched on
  bool testing_ = false;   // past the data retrieval
  bool pause_ = false;
  std::unique_ptr<TestPanels> panels_;
  std::unique_ptr<BalanceChart> chart_;
  TestTimer timer_;
  int firstTradingWeek_ = 0;
  int lastWeek_ = 0;
  int positions_ = 0;
  int tradingWeeksStarted_ = 0;
  int currentWeek_ = 0;
  int stocksDoneThisWeek_ = 0;
  std::string shownDate_;       // the "Now Testing Date" last shown
  std::string pendingMessage_;  // the message row as the stock being tested left it
  // A key of the test pressed at a pause, acted on when the engine next asks whether to stop.
  TestCommand pendingCommand_ = TestCommand::kNone;
};

}  // namespace vt
