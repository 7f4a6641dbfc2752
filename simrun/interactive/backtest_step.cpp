// The account screen and the test itself: the live display over the engine, the results files
// written as the batch front end writes them, and the end of the program after the test.
#include <string>

#include "data/results_files.h"
#include "data/settings_files.h"
#include "data/test_settings.h"
#include "screen/prompts.h"
#include "screen/views/account_editor.h"
#include "screen/zones.h"
#include "simrun/interactive/live_display.h"
#include "simrun/interactive/setup_screens.h"
#include "simrun/interactive/signal_stop.h"
#include "tester/backtest_run.h"

namespace vt {

namespace {

std::string RetrievalText(const SimrunSession& s) {
  switch (s.universe) {
    case UniverseKind::kOneStock:
      return " Retrieving data for " + s.universeLabel + "...";
    case UniverseKind::kRandomList:
      return " Retrieving data for random list of stocks";
    default:
      return " Retrieving data for selected stocks";
  }
}

// Back to the text screen: the message, a key, a clear screen.
void ShowTestedMessage(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  ctx.console.Gfx().SetMode(0);
  ctx.Screen().SetMode(80, 25);
  SetNormalColours(ctx);
  ClearScreen(ctx);
  ShowNotice(ctx, std::string("System tested successfully.  ") +
                      (s.tour ? "Press any key to start Reports."
                              : "Request reports before testing another"));
  if (s.tour) {
    TourWaitKey(ctx);
  } else {
    WaitKey(ctx);
  }
  SetNormalColours(ctx);
  ClearScreen(ctx);
}

}  // namespace

SetupStep AccountScreen(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  const AccountEditor editor{.path = s.File(kAccountFile), .promptLines = !s.tour};
  for (;;) {
    switch (EditAccount(ctx, editor)) {
      case AccountExit::kAccepted:
        return SetupStep::kTest;
      case AccountExit::kBack:
        return SetupStep::kTimeFrame;
      case AccountExit::kBackAfterChanges:
        continue;  // the stored values again
    }
  }
}

SetupStep TestStep(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  SystemRules system = s.system;  // the engine prepares its own copy of the rules
  TestPlan plan;
  plan.system = &system;
  plan.universeMode = s.universeMode;
  plan.testStocks = s.testStocks;
  plan.firstWeek = s.frame.firstWeek;
  plan.lastWeek = s.frame.lastWeek;
  plan.directory = s.directory;
  Check(ReadAccount(s.File(kAccountFile), plan.account));
  Check(ReadFolderTestSettings(s.directory, plan.settings));

  TestHeading heading{s.systemNumber, s.system.system.title.Raw(), s.universeLabel};
  DisplayedUniverse universe{s.universeMode, s.testStocks, s.universeLabel, RetrievalText(s)};
  LiveDisplay display(ctx.console, s.db, ctx.config, heading, universe, s.tour);
  if (s.universeMode != 0) display.ShowRetrievalScreen();

  ResultsFileWriter writer(s.directory);
  Check(writer.Begin(plan.universeMode, plan.testStocks));
  writer.KeepTestedSystem(TestedRecords(s.system));
  writer.KeepTestSettings(plan.settings);
  TestOutcome outcome;
  SignalStoppedDisplay watched(display);
  {
    const StopSignals stopSignals;
    Check(RunBackTest(s.db, plan, watched, writer, outcome));
  }
  // Stopped by a signal: the completed weeks are written; the program ends (the terminal is
  // restored on the way out).
  if (watched.Ended()) throw EndProgram{watched.ExitStatus()};
  if (outcome.retrievalInterrupted) return SetupStep::kAccount;
  display.WaitForEnd();
  ShowTestedMessage(s);
  return SetupStep::kEnd;
}

}  // namespace vt
