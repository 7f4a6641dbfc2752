// The small dialogues every program shares: waiting for a key, the "hit any key" pause, the
// "Are You Sure?" confirmation, the choice of one key from a set, the number entry on the
// prompt line and the chime. In the quick tour they show the tour banner and answer for the
// user after one key; F10 there ends the program (EndProgram is thrown).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "screen/screen_context.h"

namespace vt {

// Waits for a key and returns its text.
std::string WaitKey(ScreenContext& ctx);
// Prints "Hit any key to continue" (40 columns: "Hit any key") at the cursor and waits.
void HitAnyKey(ScreenContext& ctx);
// Asks "Are You Sure?"; returns the key upper-cased (the caller compares it with "Y").
std::string AskAreYouSure(ScreenContext& ctx);
// "This feature not yet available", a pause, then a cleared screen.
void ShowNotAvailable(ScreenContext& ctx);
// The 1-based position in keys of the key pressed (case-insensitive), 0 for Esc; other keys
// are ignored. In the quick tour: 1 after one key.
int ChooseKey(ScreenContext& ctx, std::string_view keys);
// How a number entry ended.
struct NumberInput {
  enum class End {
    kNumber,  // a number within the bounds was entered: value
    kEscape,  // Esc
    kEmpty,   // Enter on an empty field, where the caller allows it (EmptyEntry::kEnds)
  };
  End end = End::kNumber;
  double value = 0;

  bool HasNumber() const { return end == End::kNumber; }
  bool Escaped() const { return end == End::kEscape; }
};

// What Enter on an empty field means: the number 0 (checked against the bounds like any
// other), or the end of the entry without a number (the back-tester's prompts).
enum class EmptyEntry { kIsZero, kEnds };

// Reads a number in low .. high on row 24 from the cursor's column; a number out of bounds is
// asked for again. In the quick tour the answer is 1 after one key.
//
// interpret, when given, turns the number as typed into the value that is checked against the
// bounds and returned (a year typed with two digits read as four, for instance).
NumberInput InputNumber(ScreenContext& ctx, double low, double high,
                        EmptyEntry empty = EmptyEntry::kIsZero,
                        const std::function<double(double typed)>& interpret = nullptr);
// The two-note figure: rising during the tour and for a Buy (1) or Sell Short (3) rule, else
// falling. ruleClass is the class of the rule being built, 0 for none.
void Chime(ScreenContext& ctx, int ruleClass = 0);

// A program's last message (its notice before it ends) stays up for about a second, or until a
// key, which is taken and returned ("" when none came); then the program ends and the
// terminal's own screen comes back.
inline constexpr double kLastMessageSeconds = 1.0;
std::string HoldLastMessage(ScreenContext& ctx, double seconds = kLastMessageSeconds);

// The quick-tour banner on row 25.
void ShowTourBanner(ScreenContext& ctx);
// The tour's wait for one key: F10 ends the program at once; with upperCase the key is
// upper-cased first, so that d acts as F10 too. Returns the key.
std::string TourWaitKey(ScreenContext& ctx, bool upperCase = false);

// The key upper-cased (plain characters only).
std::string UpperKey(std::string key);

}  // namespace vt
