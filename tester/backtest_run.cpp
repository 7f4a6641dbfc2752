#include "tester/backtest_run.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "tester/account.h"
#include "tester/backtest_setup.h"
#include "tester/engine_state.h"
#include "tester/evaluate_rule.h"
#include "tester/window_calc.h"
#include "tester/working_copy_build.h"

namespace vt {

namespace {

bool StopRequested(EngineState& e) {
  return e.events.observer->StopRequested();
}

// Hands a week's transactions on to the results when the week closes, so that a week left
// unfinished leaves none behind.
class WeekByWeekSink final : public ResultSink {
 public:
  explicit WeekByWeekSink(ResultSink& results) : results_(results) {}
  void RecordTransaction(const TransactionRecord& record) override {
    week_.push_back({record, false});
  }
  void MarkDelisting() override {
    if (!week_.empty()) week_.back().delisting = true;
  }
  void RecordWeek(const WeeklyAccountRecord& row) override {
    for (const Held& t : week_) {
      results_.RecordTransaction(t.record);
      if (t.delisting) results_.MarkDelisting();
    }
    week_.clear();
    results_.RecordWeek(row);
  }
  Status WriteTestSummary(const TestSummaryRecord& summary) override {
    return results_.WriteTestSummary(summary);
  }
  void DropUnfinishedWeek() { week_.clear(); }

 private:
  struct Held {
    TransactionRecord record;
    bool delisting = false;
  };
  ResultSink& results_;
  std::vector<Held> week_;
};

int WalkWeeks(EngineState& e, bool& stopped, WeekByWeekSink* sink) {
  const int n = e.frame.positionCount;
  Book& book = e.book;
  // An observer that follows each stock is told of it and polled after it; any other is polled
  // once a week, before the week's stocks.
  TestObserver* const eachStock = e.events.observerFollowsStocks ? e.events.observer : nullptr;
  for (int week = std::max(e.frame.firstWeek, e.frame.firstTradingWeek); week <= e.frame.lastWeek;
       ++week) {
    if (e.events.observer) {
      e.events.observer->OnWeekStarted(week);
      if (eachStock == nullptr && StopRequested(e)) {
        stopped = true;
        return week;
      }
    }
    // A stop within the week ends the test at the close of the week before: the trades of the
    // unfinished week are taken back, so that the summary, the transactions and the weekly
    // series all end at the last completed week.
    const AccountFigures weekStart = book.account;
    const int64_t transactionsBefore = book.transactions;
    const int64_t delistingsBefore = book.delistings;
    const SkippedSignals skippedBefore = book.skipped;
    const auto takeBackWeek = [&] {
      stopped = true;
      static_cast<AccountFigures&>(book.account) = weekStart;
      book.transactions = transactionsBefore;
      book.delistings = delistingsBefore;
      book.skipped = skippedBefore;
      if (sink) sink->DropUnfinishedWeek();
    };
    std::fill(std::begin(e.rules.marketRulesSettled), std::end(e.rules.marketRulesSettled), false);
    book.openPositions = 0;
    if (e.choice.choosing) {
      if (!TestWeekChoosing(e, week, eachStock)) {
        takeBackWeek();
        return week;
      }
      CloseWeek(book, e.events, e.market.db(), e.frame, week);
      continue;
    }
    if (eachStock == nullptr) {
      TestWeekStocks(e, week);
      CloseWeek(book, e.events, e.market.db(), e.frame, week);
      continue;
    }
    for (int p = 1; p <= n; ++p) {
      if (eachStock) eachStock->OnStockTested(week, p);
      TestStock(e, p, week);
      if (book.positions[p].shares != 0) {  // a flat position is worth 0
        ++book.openPositions;
        ValuePosition(book, e.market, p, week);
      }
      if (eachStock && StopRequested(e)) {
        takeBackWeek();
        return week;
      }
    }
    CloseWeek(book, e.events, e.market.db(), e.frame, week);
  }
  return e.frame.lastWeek + 1;
}

// The first week the test settings read for the tested weeks (the weeks a ranking's change
// and an equal risk's range look back over); no earlier than week 1.
int SettingsBaseWeek(const TestSettings& settings, const TestFrame& frame) {
  int lookBack = 0;
  if (settings.choice.rankBy == RankBy::kVariable) lookBack = settings.choice.changeWeeks;
  if (settings.sizing.riskAmount > 0) lookBack = std::max(lookBack, settings.sizing.rangeWeeks - 1);
  const int start = std::max(frame.firstWeek, frame.firstTradingWeek);
  return lookBack > 0 ? std::max(1, start - lookBack) : INT_MAX;
}

}  // namespace

int RunTest(EngineState& e, bool& stopped) {
  stopped = false;
  if (e.events.sink == nullptr) return WalkWeeks(e, stopped, nullptr);
  ResultSink* const results = e.events.sink;
  WeekByWeekSink byWeek(*results);
  e.events.sink = &byWeek;
  const int endWeek = WalkWeeks(e, stopped, &byWeek);
  e.events.sink = results;
  return endWeek;
}

TestSummaryRecord MakeTestSummary(const EngineState& e, int systemNumber, int universeMode,
                                  int lastCompletedWeek) {
  const AccountState& a = e.book.account;
  TestSummaryRecord s;
  s.systemNumber = static_cast<int16_t>(systemNumber);
  s.testedAccount = e.book.terms.settings;
  s.universeMode = static_cast<int16_t>(universeMode);
  s.firstWeek = static_cast<int16_t>(e.frame.firstTradingWeek);
  s.lastWeek = static_cast<int16_t>(lastCompletedWeek);
  s.closedProfit = a.closedProfit;
  // The net profit of the balance at the close of the last completed week (a test stopped
  // within a week has taken that week's trades back).
  s.netProfit = a.totalBalance - a.totalInvested;
  s.finalCash = a.cash;
  s.cashInvested = a.totalInvested;
  s.initialBalance = e.book.terms.settings.initialBalance;
  s.finalBalance = a.totalBalance;
  const int w = std::clamp(lastCompletedWeek, 0, static_cast<int>(a.sp500Equivalent.size()) - 1);
  s.sp500Balance = a.sp500Equivalent.empty() ? s.initialBalance : a.sp500Equivalent[w];
  s.finalStockValue = a.netStockValue;
  const auto store = [](const auto& extreme, float& value, int16_t& week) {
    value = extreme.value;
    week = static_cast<int16_t>(extreme.week);
  };
  store(a.highestBalance, s.highestBalance, s.highestBalanceWeek);
  store(a.lowestBalance, s.lowestBalance, s.lowestBalanceWeek);
  store(a.minimumCash, s.minimumCash, s.minimumCashWeek);
  store(a.maximumCash, s.maximumCash, s.maximumCashWeek);
  store(a.maximumStock, s.maximumStock, s.maximumStockWeek);
  store(a.minimumStock, s.minimumStock, s.minimumStockWeek);
  s.interestEarned = a.interestEarned;
  s.interestPaid = a.interestPaid;
  s.dividendsReceived = a.dividendsTotal;
  return s;
}

Status RunBackTest(const MarketDatabase& db, const TestPlan& plan, TestObserver& observer,
                   ResultSink& sink, TestOutcome& outcome) {
  outcome = TestOutcome{};
  if (plan.system == nullptr) return Status::Error("no system to test");
  const int n = plan.universeMode == 0 ? db.stockCount : static_cast<int>(plan.testStocks.size());
  if (n <= 0) return Status::Error("the universe holds no stock");
  if (plan.universeMode != 0) {
    for (int16_t stock : plan.testStocks) {
      if (stock < 1 || stock > db.stockCount) {
        return Status::Error("stock " + std::to_string(stock) + " is not in the database");
      }
    }
  }
  // A frame in which no week would be tested is refused, so that no summary of weeks outside
  // the frame (or the database) is ever written.
  if (Status s = CheckTestedWeeks(db, *plan.system, plan.firstWeek, plan.lastWeek); !s) return s;

  EngineState e;
  MarketView view;
  view.db = &db;
  e.market.view = &view;
  RulePlan& rules = e.rules;
  rules.system = plan.system;
  rules.prepared = PrepareRules(*plan.system, plan.firstWeek, n, plan.ringBudget);
  // The earliest week a rule reads is its week less its need, one week less than the history.
  rules.listedHistory = std::max(0, rules.prepared.history - 1);
  TestFrame& frame = e.frame;
  frame.positionCount = n;
  frame.firstWeek = plan.firstWeek;
  frame.lastWeek = plan.lastWeek;
  frame.firstTradingWeek = rules.prepared.firstTradingWeek;
  e.events.observer = &observer;
  e.events.observerFollowsStocks = observer.FollowsEachStock();
  e.events.sink = &sink;
  outcome.prepared = rules.prepared;

  FetchState& fetch = e.market.fetch;
  // The weeks the copy holds: those the rules read, and those the ranking and the sizing look
  // back over.
  const int baseWeek = std::min(rules.prepared.baseWeek, SettingsBaseWeek(plan.settings, frame));
  WorkingCopy copy;
  const WorkingCopy* shared = plan.sharedCopy;
  if (shared != nullptr && (shared->positions != n || shared->baseWeek > baseWeek ||
                            shared->lastWeek < plan.lastWeek || shared->table.empty())) {
    shared = nullptr;  // it does not hold every week the test reads: the test builds its own
  }
  if (plan.universeMode != 0 && shared != nullptr) {
    fetch.sourceMode = kSourceTable;
    fetch.working = shared;
    fetch.baseWeek = static_cast<int16_t>(shared->baseWeek);
  } else if (plan.universeMode != 0) {
    WorkingCopyRequest request;
    request.testStocks = &plan.testStocks;
    request.baseWeek = baseWeek;
    request.lastWeek = plan.lastWeek;
    request.tableBudget = plan.workingTableBudget;
    request.directory = plan.directory;
    bool interrupted = false;
    Status s = BuildWorkingCopy(db, request, observer, copy, fetch.sourceMode, interrupted);
    if (!s) return s;
    if (interrupted) {
      outcome.retrievalInterrupted = true;
      return Status::Ok();
    }
    fetch.working = &copy;
    fetch.baseWeek = static_cast<int16_t>(copy.baseWeek);
  }
  outcome.sourceMode = fetch.sourceMode;
  AttachStockWeekSource(view, fetch);
  WeeklyColumns columns;
  const unsigned columnsRead = WeeklyColumnsRead(*plan.system);
  if (plan.sharedColumns != nullptr &&
      plan.sharedColumns->Cover(view.inMemory, columnsRead, baseWeek, plan.lastWeek)) {
    view.columns = plan.sharedColumns;
  } else if (columnsRead != 0 && view.inMemory.bytes != nullptr) {
    // Only the weeks the test reads: the rules' look-back and the frame.
    BuildWeeklyColumns(view.inMemory, columnsRead, baseWeek, plan.lastWeek, columns);
    view.columns = &columns;
  }
  if (!db.spans.empty()) {
    view.listedFrom.assign(static_cast<std::size_t>(n) + 1, 0);
    view.listedTo.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int p = 1; p <= n; ++p) {
      const int stock =
          plan.universeMode == 0 ? p : plan.testStocks[static_cast<std::size_t>(p - 1)];
      const ListingSpanRecord& span = db.spans[static_cast<std::size_t>(stock - 1)];
      view.listedFrom[static_cast<std::size_t>(p)] = span.firstWeek;
      // A stock listed to the database's last week was not delisted: nothing closes it.
      view.listedTo[static_cast<std::size_t>(p)] =
          span.lastWeek >= db.weekCount ? INT16_MAX : span.lastWeek;
    }
  }

  AllocateFigureTables(e.figures.tables, rules.prepared, n);
  PlanClassResets(e.figures, *plan.system);
  Book& book = e.book;
  book.positions.assign(static_cast<std::size_t>(n) + 1, PositionState{});
  book.terms.settings = plan.account;
  book.terms.costs = plan.settings.costs;
  book.terms.extendedCosts = plan.settings.costs.Extended();
  book.terms.sizing = plan.settings.sizing;
  book.terms.limits = plan.settings.limits;
  book.terms.ranking = plan.settings.choice;
  book.terms.sizedOrders = plan.settings.sizing.Extended() || plan.settings.limits.Extended();
  e.choice.choosing = plan.settings.ChoosesCandidates();
  StartAccount(book, db.weekCount, frame);
  sink.RecordWeek(StartingWeekRow(book, frame));

  TestStart start;
  start.systemNumber = plan.system->systemNumber;
  start.system = plan.system;
  start.positions = n;
  start.firstWeek = plan.firstWeek;
  start.lastWeek = plan.lastWeek;
  start.firstTradingWeek = frame.firstTradingWeek;
  start.account = &book.account;
  observer.OnTestStarted(start);

  bool stopped = false;
  const int endWeek = RunTest(e, stopped);
  const int lastCompleted = endWeek - 1;
  CloseWorkingCopy(copy);
  if (fetch.readFailed) return Status::Error(std::string(kWorkingFile) + ": read failed");

  outcome.stopped = stopped;
  outcome.summary = MakeTestSummary(e, plan.system->systemNumber, plan.universeMode, lastCompleted);
  const int tradingWeeks =
      std::max(0, lastCompleted - std::max(frame.firstTradingWeek, frame.firstWeek) + 1);
  outcome.stockWeeks = static_cast<int64_t>(tradingWeeks) * n;
  outcome.ruleEvaluations = rules.ruleEvaluations;
  outcome.transactions = book.transactions;
  outcome.delistings = book.delistings;
  outcome.winningTrades = book.account.winningTrades;
  outcome.losingTrades = book.account.losingTrades;
  outcome.costs = {book.terms.extendedCosts, book.account.commissionsPaid,
                   book.account.slippagePaid, book.account.borrowFeesPaid};
  outcome.signals = {book.terms.sizedOrders || e.choice.choosing, book.skipped};
  Status s = sink.WriteTestSummary(outcome.summary);
  observer.OnTestFinished(lastCompleted, stopped);
  return s;
}

}  // namespace vt
