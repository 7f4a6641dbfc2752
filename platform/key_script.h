// The readable notation of scripted keys used by the headless console and by tests:
//
//   plain characters      typed as they are (UTF-8, converted to code page 437)
//   {Enter} {Esc} {Tab} {Backspace} {Space}
//   {F1} .. {F11} {Up} {Down} {Left} {Right} {PgUp} {PgDn} {Home} {End} {Ins} {Del}
//   {PrSc}                Shift-PrSc: the console saves the screen itself (programs never see it)
//   {Wait}                PollKey answers "no key" once (WaitKey skips it)
//   {Idle}                PollKey answers "no key" until the next WaitKey, which skips it
//   {{                    a literal "{" ("}" alone is literal too)
//   {Down*3}              any token followed by *n repeats it n times (1 .. 9999)
//
// Names are not case-sensitive. Line breaks are ignored (press {Enter} for Enter), so a script
// may be laid out over several lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct ScriptedKey {
  enum class Kind { kKey, kWait, kIdle };
  Kind kind = Kind::kKey;
  std::string text;  // the key text for kKey
  bool operator==(const ScriptedKey&) const = default;
};

// The keys of a script, or nullopt with a message naming the position of the fault.
std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view script,
                                                       std::string* error = nullptr);

}  // namespace vt
