// The screens of the set-up, each returning the step that follows it (the back-up keys of every
// screen lead to the step before it).
#pragma once

#include "simrun/interactive/simrun_session.h"

namespace vt {

// The list of stored systems: a system chosen loads its rules and leads to screen 1; Esc or
// F10 end the program.
SetupStep SystemListScreen(SimrunSession& s);
SetupStep GroupScreen(SimrunSession& s);      // screen 1
SetupStep StockScreen(SimrunSession& s);      // screen 2
SetupStep TimeFrameScreen(SimrunSession& s);  // screen 3
// Rows 21 .. 23: the industry-group restriction and the number of stocks it leaves (screen 2,
// and under the menu of screen 3).
void ShowRestriction(SimrunSession& s);
// The account screen; accepted, the test is next.
SetupStep AccountScreen(SimrunSession& s);
// Runs the test (after the data retrieval of a listed universe) and shows its end; Esc during
// the retrieval leads back to the account screen.
SetupStep TestStep(SimrunSession& s);

}  // namespace vt
