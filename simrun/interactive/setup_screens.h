// The screens of the set-up, each handed what it reads and returning what was chosen (the
// program decides the step that follows; the back-up keys of every screen lead to the step
// before it).
#pragma once

#include <optional>

#include "simrun/interactive/interactive_program.h"
#include "simrun/interactive/simrun_session.h"
#include "tester/stock_draw_random.h"

namespace vt {

// The list of stored systems: the system chosen with its rules; nothing when Esc or F10 end the
// program.
std::optional<ChosenSystem> SystemListScreen(const SetupContext& c);
// Screen 1: the group restriction and the stocks it leaves (screen 2 then chooses from them), or
// one stock, which makes the whole universe (kOneStock); nothing when backed up (the program
// ends).
std::optional<UniverseChoice> GroupScreen(const SetupContext& c, int& highlighted);
// Screen 2: every stock screen 1 left, or a random list of them drawn with the program's
// generator; nothing when backed up to screen 1.
std::optional<UniverseChoice> StockScreen(const SetupContext& c, int& highlighted,
                                          const UniverseChoice& groups, StockDrawRandom& random);
// Screen 3: the weeks of the test, checked against the system's rules; `next` is the account
// screen when `frame` was chosen, else the screen backed up to (or the end of the tour).
struct TimeFrameChoice {
  SetupStep next = SetupStep::kEnd;
  TimeFrame frame;
};
TimeFrameChoice TimeFrameScreen(const SetupContext& c, int& highlighted,
                                const UniverseChoice& universe, const SystemRules& system);
// Rows 21 .. 23: the industry-group restriction and the number of stocks it leaves (screen 2,
// and under the menu of screen 3).
void ShowRestriction(ScreenContext& ctx, const UniverseChoice& universe);
// The account screen; accepted, the test is next.
SetupStep AccountScreen(const SetupContext& c);
// Runs the test (after the data retrieval of a listed universe) and shows its end; Esc during
// the retrieval leads back to the account screen.
SetupStep TestStep(const SetupContext& c, const TestChoices& choices);

}  // namespace vt
