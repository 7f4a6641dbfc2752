// InputNumber: a number within bounds typed into a field on the prompt line.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "screen/prompts.h"
#include "screen/zones.h"
#include "text/number_text.h"

namespace vt {

namespace {

// Counts the sign and the points as well as the digits.
constexpr int kMaxCharacters = 10;

// The value of the longest leading part that reads as a number ("1.2.3" is 1.2, "-" is 0).
double ValueOfEntry(const std::string& entry) {
  std::string number;
  bool point = false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    const char c = entry[i];
    if (c == '-' && i == 0) {
      number += c;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else if (c >= '0' && c <= '9') {
      number += c;
    } else {
      break;
    }
  }
  // Covers "", "-" and ".", which hold no digit.
  if (number.find_first_of("0123456789") == std::string::npos) return 0;
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

// Each pass of the outer loop is one attempt: prompt and field are drawn, keys are collected in
// entry, and the result is checked against the bounds, which are themselves allowed values. A
// value out of range leaves its notice standing and starts the next attempt with an empty entry.
// The cursor is hidden on every way out.
NumberInput InputNumber(ScreenContext& ctx, double low, double high, EmptyEntry empty,
                        const std::function<double(double typed)>& interpret) {
  TextScreen& s = ctx.Screen();
  const ScreenConfig& c = ctx.config;
  // The prompt starts where the caller left the cursor; a renewed attempt starts there again.
  const int c0 = s.CursorColumn();
  std::string previous;
  while (true) {
    s.Locate(24, c0);
    s.Print("(" + PromptNumberText(low) + "to" + PromptNumberText(high) + " - Esc to Redo):");
    const int c1 = s.CursorColumn();
    // Wide enough to cover the last attempt: after a rejected "12345" at least five underscores
    // overwrite it.
    const int width =
        std::max(static_cast<int>(NumberText(high).size()), static_cast<int>(previous.size()));
    s.SetColour(c.statusFg, c.statusBg);
    s.Locate(24, c1);
    s.Print(std::string(width, '_'));
    std::string entry;
    ClearRows(ctx, 25, 25);
    s.Locate(24, c1);
    s.ShowCursor(true);
    if (ctx.QuickTour()) {
      ShowTourBanner(ctx);
      TourWaitKey(ctx);
      s.ShowCursor(false);
      // The tour gets 1 whatever low, high and interpret are.
      return {NumberInput::End::kNumber, 1};
    }
    bool entered = false;
    while (!entered) {
      const std::string key = WaitKey(ctx);
      const int code = KeyCode(key);
      if (code == key::kEnter) {
        if (entry.empty() && empty == EmptyEntry::kEnds) {
          s.ShowCursor(false);
          return {NumberInput::End::kEmpty, 0};
        }
        // An empty entry that does not end the input counts as 0 and goes through the bounds
        // check.
        entered = true;
      } else if (code == key::kEsc) {
        s.ShowCursor(false);
        return {NumberInput::End::kEscape, 0};
      } else if (key.size() == 1 && ((key[0] >= '0' && key[0] <= '9') || key[0] == '.' ||
                                     (key[0] == '-' && entry.empty()))) {
        // A minus sign is taken only as the first character; a second point is taken too, but ends
        // the number in ValueOfEntry.
        entry += key[0];
        if (static_cast<int>(entry.size()) == kMaxCharacters) {
          entered = true;  // the tenth character ends the entry
        } else {
          ClearNotice(ctx);
          s.SetColour(c.statusFg, c.statusBg);
          s.Locate(24, c1 + static_cast<int>(entry.size()) - 1);
          s.Print(key);
        }
      } else if (code == key::kBackspace && key.size() == 1) {
        if (!entry.empty()) entry.pop_back();
        s.SetColour(c.statusFg, c.statusBg);
        s.Locate(24, c1);
        // One underscore more than the characters left wipes the removed one: "123" becomes "12_".
        s.Print(std::string(entry.size() + 1, '_'));
        s.Locate(24, c1);
        s.Print(entry);
      }
    }
    previous = entry;
    const double typed = ValueOfEntry(entry);
    // The bounds apply to the interpreted value, which is also the one returned.
    const double v = interpret ? interpret(typed) : typed;
    SetNormalColours(ctx);
    if (v < low) {
      ShowNotice(ctx, "Value too low. Please try again");
    } else if (v > high) {
      ShowNotice(ctx, "Value too high. Please try again.");
    } else {
      ClearNotice(ctx);
      s.ShowCursor(false);
      return {NumberInput::End::kNumber, v};
    }
  }
}

}  // namespace vt
