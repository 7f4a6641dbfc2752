// How every program of the suite starts: MakeConsole picks the backend, RunProgram runs the
// program's body on it and gives the terminal back however the body ends.
#pragma once

#include <functional>
#include <memory>

#include "platform/console.h"

namespace vt {

// The terminal console normally; the headless console when the environment variable
// VANTREL_KEYS holds a key script ("@path" reads the script from a file). For headless runs
// VANTREL_SCREEN names a file for the final screen, VANTREL_SCREENS_DIR a directory for a
// screen at every key wait, VANTREL_DISPLAY the display it stands for (ParseDisplayDescription),
// VANTREL_DATE (YYYY-MM-DD) and VANTREL_TIME (HH:MM:SS) set the
// clock. Throws std::runtime_error with a message for the user when neither can be made.
std::unique_ptr<Console> MakeConsole();

// Creates the console, runs the body and returns its status; EndProgram{status} ends the body
// with that status; any other exception gives status 1 and its message on standard error
// after the terminal has been restored.
int RunProgram(const std::function<int(Console&)>& body);

}  // namespace vt
