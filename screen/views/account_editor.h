// The screen on which the user reviews and changes the seven parameters of the simulated
// trading account (vtacct.ini). Changes reach the file only when the user leaves with Enter.
#pragma once

#include <optional>
#include <string>

#include "data/settings_files.h"
#include "screen/screen_context.h"

namespace vt {

struct AccountEditor {
  std::string path = kAccountFile;  // vtacct.ini
  // A program started without an argument shows the two prompt lines under the items; started
  // with one (the back-tester's "M" or "D"), a notice box instead.
  bool promptLines = true;
  // A line under the items naming the test settings that extend the account ("" for none).
  std::string settingsLine;
};

// How the editor was left.
enum class AccountExit {
  kAccepted,          // Enter (the record is written), or a quick-tour pass (nothing written)
  kBack,              // Esc without a change
  kBackAfterChanges,  // Esc after changes, which are discarded
};

// Edits the account record of editor.path. A file that cannot be read is reported in a message
// box and the editor is left as with Esc (kBack).
AccountExit EditAccount(ScreenContext& ctx, const AccountEditor& editor);

// A signed decimal number as typed ("12", "-3.5", ".07"), blanks around it allowed.
std::optional<double> ParseTypedNumber(const std::string& text);

}  // namespace vt
