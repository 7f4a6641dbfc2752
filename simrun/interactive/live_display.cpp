/*
 * Turns the events of a test into text and chart updates, and keys into commands for the engine.
 * Before OnTestStarted there are no panels, and the retrieval screen is written straight to the
 * text screen. OnTestStarted sets the mode, takes the layout from the resulting grid and creates
 * the panels, plus the chart when graphics are on; the week, trade and end handlers need those
 * panels. Account messages wait in pendingMessage_ and commands typed at a pause in
 * pendingCommand_, until StopRequested or an earlier handler takes them up.
 */
#include "simrun/interactive/live_display.h"

#include <algorithm>
#include <cmath>

#include "data/dates.h"
#include "screen/views/display_mode.h"
#include "text/number_text.h"

namespace vt {

namespace {

// The three limit texts are all 17 characters long, so that each one fully covers another written
// before it.
constexpr const char* kNoLimit = "                 ";
constexpr const char* kOutOfCash = "OUT OF CASH      ";
constexpr const char* kNotEnoughMargin = "NOT ENOUGH MARGIN";

constexpr const char* kPauseOn = "Pause After Each Trade is ON (F5 to change)";
constexpr const char* kPauseOff = "Pause After Each Trade is OFF (F5 to change)";
// The two chimes: rising for an opening trade (and all through the quick tour), falling for a
// closing one.
constexpr const char* kRisingChime = "o4 L32 C L24 F";
constexpr const char* kFallingChime = "O4 L32 F L24 C";

bool MonochromeMode(int mode) {
  return mode == 2 || mode == 3 || mode == 10 || mode == 11;
}

}  // namespace

std::string_view AccountLimitText(AccountLimit limit) {
  switch (limit) {
    case AccountLimit::kOutOfCash:
      return kOutOfCash;
    case AccountLimit::kNotEnoughMargin:
      return kNotEnoughMargin;
    case AccountLimit::kNone:
      break;
  }
  return kNoLimit;
}

// The console and the database are kept by reference and must outlive the display; the
// configuration, heading and universe are its own copies.
LiveDisplay::LiveDisplay(Console& console, const MarketDatabase& db, const ScreenConfig& config,
                         TestHeading heading, DisplayedUniverse universe, bool tour)
    : console_(console),
      db_(db),
      config_(config),
      heading_(std::move(heading)),
      universe_(std::move(universe)),
      tour_(tour) {}

LiveDisplay::~LiveDisplay() = default;

// Cutting the hint relies on both texts containing a blank followed by a bracket: without it find
// would return npos and resize would throw.
std::string LiveDisplay::PauseMessage(bool pause) const {
  std::string message = pause ? kPauseOn : kPauseOff;
  // Forty columns hold the message without its hint.
  if (layout_.Narrow()) message.resize(message.find(" ("));
  return message;
}

double LiveDisplay::Now() const {
  return console_.Time().MonotonicSeconds();
}

// Positions count from 1. With the list {12, 40}, position 2 is stock 40, held at index 39 of the
// database; without a list the position is the stock number itself. Anything out of range gives an
// empty ticker.
std::string LiveDisplay::TickerOf(int position) const {
  int stock = position;
  if (universe_.universeMode != 0) {
    stock = position >= 1 && position <= static_cast<int>(universe_.testStocks.size())
                ? universe_.testStocks[static_cast<std::size_t>(position - 1)]
                : 0;
  }
  if (stock < 1 || stock > db_.stockCount) return "";
  return db_.stocks[static_cast<std::size_t>(stock - 1)].ticker.Trimmed();
}

void LiveDisplay::ShowRetrievalScreen() {
  TextScreen& s = console_.Screen();
  s.ResetPrintArea();
  s.SetColour(config_.textFg, config_.textBg);
  s.ClearPrintArea();
  const std::string title = std::string(" VANTREL ") + "\xC4\xC4" + " DATA RETRIEVAL ";
  std::string line(80, '\xC4');
  line.replace(static_cast<std::size_t>(40 - title.size() / 2), title.size(), title);
  auto centred = [&](int row, const std::string& text) {
    // Half the length is taken off column 40: the 15 characters of the Esc line start at column
    // 33. The lower bound of 1 keeps a very long text on the row.
    s.Locate(row, std::max(1, static_cast<int>(40 - text.size() / 2)));
    s.Print(text);
  };
  s.Locate(10, 1);
  s.Print(line);
  centred(12, universe_.retrievalText);
  centred(16, "Hit Esc to halt");
  s.Locate(20, 30);
  s.Print("Percent Complete:");
  centred(22, "F5 changes the pause-after-each-trade feature for when testing begins.");
  s.Locate(25, 1);
  s.Print(std::string(79, ' '));
  s.Locate(25, 1);
  s.Print(pause_ ? kPauseOn : kPauseOff);
}

void LiveDisplay::OnRetrieval(int percent) {
  TextScreen& s = console_.Screen();
  s.SetColour(config_.textFg, config_.textBg);
  s.Locate(20, 50);
  s.Print(NumberText(percent) + " ");
}

void LiveDisplay::OnTestStarted(const TestStart& start) {
  testing_ = true;
  firstTradingWeek_ = start.firstTradingWeek;
  lastWeek_ = start.lastWeek;
  positions_ = start.positions;
  const int mode = config_.graphicsMode;
  // Mode 0, or a mode the console lacks, leaves the test on the 80 by 25 text screen without a
  // chart.
  graphics_ = mode != 0 && console_.Gfx().ModeAvailable(mode);
  TextScreen& s = console_.Screen();
  s.ResetPrintArea();
  s.SetColour(0, 0);
  if (graphics_) {
    console_.Gfx().SetMode(mode);  // the text screen takes the mode's text grid
  } else {
    s.SetMode(80, 25);
  }
  // Read only after the mode switch, because the mode decides the text grid; the panels and the
  // chart are both built from this layout.
  layout_.columns = s.Columns();
  layout_.rows = s.Rows();
  layout_.monochrome = MonochromeMode(mode) || config_.colourDisplay == 0;
  panels_ = std::make_unique<TestPanels>(s, layout_, heading_);
  const int c = layout_.columns;
  panels_->ShowStatus(c - 20, "     Working...");
  if (graphics_) {
    ChartWeeks weeks{start.firstTradingWeek, start.lastWeek, start.account->totalBalance};
    chart_ = std::make_unique<BalanceChart>(console_.Gfx(), s, db_, layout_, heading_, weeks);
    chart_->Start();
  }
  if (layout_.Narrow()) panels_->ShowMessage("F1: See a Different Display");
  panels_->DrawHeader();
  if (!graphics_) {
    // Where the chart would be: why there is none.
    std::string reason = NoChartReason(console_.Capabilities(), mode);
    // The capabilities may give no reason although the mode was not switched on, so the question
    // is put again as if there were no graphics at all.
    if (reason.empty()) reason = NoChartReason({.graphics = false}, mode);
    s.SetColour(7, 0);
    s.Locate(15, 1);
    // The lead takes 10 characters and the reason at most c - 11, so the line stops one column
    // short of the edge: 10 + 69 = 79 of 80.
    s.Print("No chart: " + reason.substr(0, static_cast<std::size_t>(std::max(0, c - 11))));
  }
  panels_->ShowStatusLine(PauseMessage(pause_));
  StartTimer(start.firstTradingWeek);
  panels_->ShowStatus(c - 26, "Initializing Calculations");
  console_.Present();
}

void LiveDisplay::StartTimer(int week) {
  // The week can lie before the first trading week: currentWeek_ is still 0 if F5 is handled
  // before the first OnWeekStarted.
  const double weeksLeft = std::round(lastWeek_ - std::max(week, firstTradingWeek_));
  // The last argument is minus the part of the current week already tested: 30 of 120 stocks done
  // gives -0.25. It is 0 when there are no positions, which avoids a division by zero.
  timer_.Start(Now(), weeksLeft,
               positions_ > 0 ? -static_cast<double>(stocksDoneThisWeek_) / positions_ : 0);
}

void LiveDisplay::OnWeekStarted(int week) {
  currentWeek_ = week;
  stocksDoneThisWeek_ = 0;
  // The first two weeks only update the counters; the time estimate and the Esc hint start with
  // the third.
  if (++tradingWeeksStarted_ < 3) return;
  const int c = layout_.columns;
  // Weeks are counted only while the pause is off, and SetPauseAfterTrade starts the timer afresh
  // when it goes off, so time spent waiting at trades stays out of the estimate.
  if (!pause_) {
    int minutes = 0;
    panels_->ClearStatus(c - 26, 27);
    if (timer_.CountWeek(Now(), minutes)) {
      panels_->ShowStatus(c - 26, "   Minutes to End:" + NumberText(minutes) + " ");
    } else {
      panels_->ShowStatus(c - 26, "Initializing Timer");
    }
  }
  panels_->ShowEscHint();
}

void LiveDisplay::OnStockTested(int /*week*/, int position) {
  stocksDoneThisWeek_ = position;
  panels_->ShowStockTested(position);
}

// The entry classes of every stock clear the message and may set it again: only what a stock
// leaves is shown, when the stock is done (before the keyboard is read, and so before a frame
// can be sent).
void LiveDisplay::OnAccountLimit(AccountLimit limit) {
  // For no limit this is 17 blanks rather than an empty text, so ShowPendingMessage still has
  // something to write and wipes the old message.
  pendingMessage_ = AccountLimitText(limit);
}

void LiveDisplay::ShowPendingMessage() {
  if (pendingMessage_.empty() || !panels_) return;
  panels_->ShowMessage(pendingMessage_);
  pendingMessage_.clear();
}

void LiveDisplay::OnTrade(const TradeFigures& trade, const AccountState& /*account*/) {
  // Must come before a possible pause, or the user would look at a message row that is out of
  // date.
  ShowPendingMessage();
  panels_->ShowTransaction(TickerOf(trade.position), FormatWeekDate(db_, trade.week), trade);
  if (pause_) PauseForKey(trade.closing);
}

void LiveDisplay::PauseForKey(bool closing) {
  const int c = layout_.columns;
  const int r = layout_.rows;
  const std::string lead = PauseMessage(pause_) + " -- ";
  // Forty columns: the message above, the prompt on the bottom row.
  const int row = layout_.Narrow() ? r - 1 : r;
  // On a wide screen the prompt follows the lead on the same row: 43 characters of message and 4
  // of separator put it at column 48.
  const int promptColumn = layout_.Narrow() ? 1 : static_cast<int>(lead.size()) + 1;
  const std::string blanks(static_cast<std::size_t>(c - 1), ' ');
  panels_->ShowRow(row, 1, blanks);
  panels_->ShowRow(row, 1, lead);
  if (layout_.Narrow()) panels_->ClearStatus(1, c - 1);
  console_.Screen().Locate(r, promptColumn);
  console_.Audio().Play(tour_ || !closing ? kRisingChime : kFallingChime);
  panels_->ShowRow(r, promptColumn, layout_.Narrow() ? "Hit any key" : "Hit any key to continue");
  const std::string key = console_.Keys().WaitKey();
  if (tour_ && (KeyCode(key) == key::kF10 || key == "d")) throw EndProgram{0};
  if (layout_.Narrow()) panels_->ShowRow(row, 1, blanks);
  panels_->ShowStatusLine(PauseMessage(pause_));
  // When trades come close together nearly every key lands here: the keys of the test act as
  // they would between stocks, when the engine next asks whether to stop.
  const TestCommand command = CommandOf(key);
  // A key without meaning must not erase a command still waiting from an earlier pause: Esc at one
  // trade and Enter at the next still stops the test. A later Esc or F5 does replace it.
  if (command != TestCommand::kNone) pendingCommand_ = command;
}

void LiveDisplay::OnWeekClosed(int week, const AccountState& account) {
  // The date shown is that of the week about to be tested. With a last week of 500, closing 499
  // shows week 500 and closing 500 leaves it standing; only a test with no date shown yet falls
  // through to its own week.
  if (week < lastWeek_) {
    shownDate_ = FormatWeekDate(db_, week + 1);
  } else if (shownDate_.empty()) {
    shownDate_ = FormatWeekDate(db_, week);
  }
  panels_->ShowWeekStatus(shownDate_, account);
  // Timing starts over once the first trading week is closed, so the time that week took is not
  // measured with the others.
  if (week == firstTradingWeek_) timer_.Restart(Now());
  if (!chart_) {
    console_.PresentIfDue();
    return;
  }
  // On a new scale the header and the chart are drawn again first, and the week is plotted last so
  // that the redraw cannot cover it. In 40 columns DrawHeader also switches the panel.
  if (chart_->Rescale(week, account)) {
    panels_->DrawHeader();
    chart_->Redraw();
    chart_->PlotWeek(week, account);
    console_.Present();  // the user sees the new scale at once
    return;
  }
  chart_->PlotWeek(week, account);
  console_.PresentIfDue();
}

void LiveDisplay::SetPauseAfterTrade(bool pause) {
  pause_ = pause;
  // During the retrieval panels_ is still null, so the message goes directly to row 25.
  if (!testing_) {
    TextScreen& s = console_.Screen();
    s.SetColour(config_.textFg, config_.textBg);
    s.Locate(25, 1);
    s.Print(std::string(79, ' '));
    s.Locate(25, 1);
    s.Print(pause_ ? kPauseOn : kPauseOff);
    return;
  }
  panels_->ShowStatusLine(PauseMessage(pause_));
  // Uses the current week and the stocks already done in it, as the pause may be switched off in
  // the middle of a week.
  if (!pause_) StartTimer(currentWeek_);
}

// Not a pure lookup: F1 redraws the panels here. F10 stops nothing during the retrieval, whereas
// Esc does.
TestCommand LiveDisplay::CommandOf(const std::string& key) {
  switch (KeyCode(key)) {
    case key::kEsc:
      return TestCommand::kStop;
    case key::kF5:
      return TestCommand::kTogglePause;
    case key::kF10:
      return testing_ ? TestCommand::kStop : TestCommand::kNone;
    case key::kF1:
      if (testing_ && layout_.Narrow()) panels_->DrawHeader();
      return TestCommand::kNone;
    default:
      return TestCommand::kNone;
  }
}

bool LiveDisplay::StopRequested() {
  ShowPendingMessage();
  TestCommand command = pendingCommand_;
  pendingCommand_ = TestCommand::kNone;
  // A command from a pause goes first and the keyboard is then left unread until the next call;
  // otherwise one key at most is taken per call.
  if (command == TestCommand::kNone) {
    const std::string key = console_.Keys().PollKey();
    if (key.empty()) return false;
    command = CommandOf(key);
  }
  if (command == TestCommand::kTogglePause) SetPauseAfterTrade(!pause_);
  return command == TestCommand::kStop;
}

void LiveDisplay::OnTestFinished(int /*lastWeek*/, bool /*stopped*/) {
  ShowPendingMessage();
}

void LiveDisplay::WaitForEnd() {
  const std::string text = "FINISHED TESTING - Press <Shift-PrSc> to print or <Enter> to continue.";
  const int c = layout_.columns;
  panels_->ClearStatus(1, c - 1);
  if (layout_.Narrow()) {
    // Forty columns: the line in two parts, above and on the bottom row.
    const std::size_t cut = text.rfind(' ', static_cast<std::size_t>(c - 1));
    panels_->ShowRow(layout_.rows - 1, 1, std::string(static_cast<std::size_t>(c - 1), ' '));
    // The cut is the last blank at or before index 39, here 37: the upper row ends with the
    // Shift-PrSc hint and the lower one starts with "to print".
    panels_->ShowRow(layout_.rows - 1, 1, text.substr(0, cut));
    panels_->ShowStatus(1, text.substr(cut + 1));
  } else {
    panels_->ShowStatus(1, text);
  }
  for (;;) {
    const std::string key = console_.Keys().WaitKey();
    if (KeyCode(key) == key::kEnter) return;
    if (tour_ && (KeyCode(key) == key::kF10 || key == "d")) throw EndProgram{0};
  }
}

}  // namespace vt
