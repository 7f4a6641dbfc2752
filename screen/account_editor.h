// The screen on which the user reviews and changes the seven parameters of the simulated
// trading account (vtacct.ini). Changes reach the file only when the user leaves with Enter.
#pragma once

#include <optional>
#include <string>

#include "screen/screen_context.h"

namespace vt {

// Edits the record of ctx.accountPath. On return lastKeyCode is 0 (left with Enter, or a
// quick-tour pass), 68 (Esc, nothing changed) or 99 (Esc after changes, which are discarded).
void EditAccount(ScreenContext& ctx);

// A signed decimal number as typed ("12", "-3.5", ".07"), blanks around it allowed.
std::optional<double> ParseTypedNumber(const std::string& text);

}  // namespace vt
