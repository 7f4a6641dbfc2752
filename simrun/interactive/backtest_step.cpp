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

std::string RetrievalText(const UniverseChoice& universe) {
  switch (universe.kind) {
    case UniverseKind::kOneStock:
      return " Retrieving data for " + universe.label + "...";
    case UniverseKind::kRandomList:
      return " Retrieving data for random list of stocks";
    default:
      return " Retrieving data for selected stocks";
  }
}

// Back to the text screen: the message, a key, a clear screen.
void ShowTestedMessage(ScreenContext& ctx, bool tour) {
  ctx.console.Gfx().SetMode(0);
  ctx.Screen().SetMode(80, 25);
  SetNormalColours(ctx);
  ClearScreen(ctx);
  ShowNotice(ctx, std::string("System tested successfully.  ") +
                      (tour ? "Press any key to start Reports."
                            : "Request reports before testing another"));
  if (tour) {
    TourWaitKey(ctx);
  } else {
    WaitKey(ctx);
  }
  SetNormalColours(ctx);
  ClearScreen(ctx);
}

}  // namespace

SetupStep AccountScreen(const SetupContext& c) {
  ScreenContext& ctx = c.screen;
  // The folder's test settings, when they extend the account, are named in one line (a file
  // that cannot be read is reported when the test starts).
  TestSettings settings;
  std::string settingsLine;
  if (ReadFolderTestSettings(c.directory, settings) && settings.Extended()) {
    settingsLine = std::string("Extended test settings in force (") + kTestSettingsFile +
                   "): " + TestSettingsInForce(settings);
  }
  const AccountEditor editor{
      .path = c.File(kAccountFile), .promptLines = !c.tour, .settingsLine = settingsLine};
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

SetupStep TestStep(const SetupContext& c, const TestChoices& choices) {
  ScreenContext& ctx = c.screen;
  const UniverseChoice& chosen = choices.universe;
  const int universeMode = UniverseMode(chosen.kind);
  SystemRules system = choices.system.rules;  // the engine prepares its own copy of the rules
  TestPlan plan;
  plan.system = &system;
  plan.universeMode = universeMode;
  plan.testStocks = chosen.testStocks;
  plan.firstWeek = choices.frame.firstWeek;
  plan.lastWeek = choices.frame.lastWeek;
  plan.directory = c.directory;
  Check(ReadAccount(c.File(kAccountFile), plan.account));
  Check(ReadFolderTestSettings(c.directory, plan.settings));

  TestHeading heading{choices.system.number, choices.system.rules.system.title.Raw(), chosen.label};
  DisplayedUniverse universe{universeMode, chosen.testStocks, chosen.label, RetrievalText(chosen)};
  LiveDisplay display(ctx.console, c.db, ctx.config, heading, universe, c.tour);
  if (universeMode != 0) display.ShowRetrievalScreen();

  ResultsFileWriter writer(c.directory);
  Check(writer.Begin(plan.universeMode, plan.testStocks));
  writer.KeepTestedSystem(TestedRecords(choices.system.rules));
  writer.KeepTestSettings(plan.settings);
  writer.KeepDelistings(!c.db.spans.empty());
  TestOutcome outcome;
  SignalStoppedDisplay watched(display);
  {
    const StopSignals stopSignals;
    Check(RunBackTest(c.db, plan, watched, writer, outcome));
  }
  // Stopped by a signal: the completed weeks are written; the program ends (the terminal is
  // restored on the way out).
  if (watched.Ended()) throw EndProgram{watched.ExitStatus()};
  if (outcome.retrievalInterrupted) return SetupStep::kAccount;
  display.WaitForEnd();
  ShowTestedMessage(ctx, c.tour);
  return SetupStep::kEnd;
}

}  // namespace vt
