/*
 * Shows the account record as seven numbered items and lets the user change them one at a time.
 * EditAccount reads the record into a local copy, redraws the whole screen from that copy after
 * each change, and writes it back only on Enter. Item 5 steps through its choices on a keypress,
 * while the other items go through AskItemValue, which combines ReadTypedLine with
 * ParseTypedNumber. The changed flag links the loop to the screen: it selects the Esc prompt that
 * is drawn and the exit code that Esc returns.
 */
#include "screen/views/account_editor.h"

#include <cstdlib>

#include "screen/prompts.h"
#include "screen/zones.h"
#include "text/number_text.h"

namespace vt {

// Checks the syntax by hand before calling strtod, which alone would also take exponents,
// hexadecimal, "inf" or trailing text. So " -3.5 " gives -3.5, while "1e5", "1.2.3" and a lone "-"
// or "." give nullopt.
std::optional<double> ParseTypedNumber(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::string t = text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::size_t i = 0;
  if (t[i] == '-' || t[i] == '+') ++i;
  int digits = 0, points = 0;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      ++digits;
    } else if (t[i] == '.' && points == 0) {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return std::strtod(t.c_str(), nullptr);
}

namespace {

constexpr int kValueColumn = 60;
constexpr int kTextColumn = 6;
constexpr std::size_t kMaxTyped = 20;

std::string Money(float value) {
  return "$" + NumberText(value);
}
std::string Percent(float rate) {
  return NumberText(100.0 * rate) + "%";
}

void DrawAccount(ScreenContext& ctx, const AccountEditor& editor, const AccountSettings& a,
                 bool changed) {
  TextScreen& s = ctx.Screen();
  SetNormalColours(ctx);
  ClearScreen(ctx);
  s.Locate(1, 1);
  PrintCentred(ctx, "Set up Account");
  // The order is fixed: the item printed on row 3 + i is chosen with key i + 1, and EditAccount's
  // switch relies on the same numbers.
  const std::string items[7][2] = {
      {"1) Initial balance", Money(a.initialBalance)},
      {"2) Weekly investment into account", Money(a.weeklyInvestment)},
      {"3) Target investment per trade", Money(a.targetInvestment)},
      {"4) Commission per trade", Money(a.commission)},
      {"5) Borrow when cash depleted", a.borrowText.Trimmed()},
      {"6) Annual interest rate paid on borrowed money", Percent(a.borrowRate)},
      {"7) Annual interest rate earned on uninvested cash", Percent(a.cashRate)},
  };
  for (int i = 0; i < 7; ++i) {
    s.Locate(3 + i, kTextColumn);
    s.Print(items[i][0]);
    s.Locate(3 + i, kValueColumn);
    s.PrintGlyphs(items[i][1]);
  }
  if (!editor.settingsLine.empty()) {
    s.Locate(12, 1);
    PrintCentred(ctx, editor.settingsLine);
  }
  if (editor.promptLines) {
    s.Locate(20, 1);
    PrintCentred(ctx, "Enter number of item to change or Enter to accept.");
    s.Locate(22, 1);
    PrintCentred(ctx, changed ? " Esc to reset " : "Esc to back up");
  } else {
    ShowNotice(ctx, "These are your trading account parameters, which can be modified.");
  }
}

// A line typed at the cursor: Enter ends it, Esc abandons it (nullopt).
std::optional<std::string> ReadTypedLine(ScreenContext& ctx) {
  TextScreen& s = ctx.Screen();
  std::string typed;
  const int row = s.CursorRow(), column = s.CursorColumn();
  s.ShowCursor(true);
  while (true) {
    const std::string key = WaitKey(ctx);
    const int code = KeyCode(key);
    if (code == key::kEnter) break;
    if (code == key::kEsc) {
      s.ShowCursor(false);
      return std::nullopt;
    }
    // Only one-byte keys edit the line; a longer key string falls through to the continue and
    // leaves the field undrawn.
    if (code == key::kBackspace && key.size() == 1) {
      if (!typed.empty()) typed.pop_back();
    } else if (key.size() == 1 && key[0] >= ' ' && typed.size() < kMaxTyped) {
      typed += key[0];
    } else {
      continue;
    }
    s.Locate(row, column);
    // The trailing blank erases the character Backspace removed: "12" cut to "1" is printed as "1
    // ". The cursor then moves back to just after the text.
    s.Print(typed + " ");
    s.Locate(row, column + static_cast<int>(typed.size()));
  }
  s.ShowCursor(false);
  return typed;
}

// Asks for the new value of an item until a number is typed; false when abandoned with Esc.
bool AskItemValue(ScreenContext& ctx, int item, double& value) {
  TextScreen& s = ctx.Screen();
  while (true) {
    SetNormalColours(ctx);
    s.Locate(25, 1);
    // Wipes the previous attempt, which a shorter new line would not cover.
    s.Print(std::string(79, ' '));
    s.Locate(25, 1);
    s.Print("Enter new value for item " + PromptNumberText(item) + "? ");
    const std::optional<std::string> typed = ReadTypedLine(ctx);
    if (!typed) return false;
    if (const std::optional<double> number = ParseTypedNumber(*typed)) {
      value = *number;
      return true;
    }
  }
}

void ShowFileFault(ScreenContext& ctx, const std::string& message) {
  // A long message (a file name with its directory) runs over the three lines of the box.
  auto part = [&](std::size_t k) {
    // The test keeps substr from starting past the end, where it would throw. A message of 100
    // characters gives parts of 78, 22 and 0; text beyond 234 is not shown.
    return k * 78 < message.size() ? message.substr(k * 78, 78) : "";
  };
  ShowMessageBox(ctx, part(0), part(1), part(2));
  ctx.Screen().Locate(24, 1);
  HitAnyKey(ctx);
}

}  // namespace

AccountExit EditAccount(ScreenContext& ctx, const AccountEditor& editor) {
  bool changed = false;
  SetNormalColours(ctx);
  AccountSettings account;
  if (Status status = ReadAccount(editor.path, account); !status) {
    ShowFileFault(ctx, status.message());
    return AccountExit::kBack;
  }
  while (true) {
    DrawAccount(ctx, editor, account, changed);
    // The tour waits once and returns before any key can edit or write the record.
    if (ctx.QuickTour()) {
      TourWaitKey(ctx);
      return AccountExit::kAccepted;
    }
    int item = 0;
    while (item == 0) {
      const std::string key = WaitKey(ctx);
      const int code = KeyCode(key);
      if (code == key::kEnter) {
        if (Status status = WriteAccount(editor.path, account); !status) {
          ShowFileFault(ctx, status.message());
        }
        return AccountExit::kAccepted;
      }
      if (code == key::kEsc) return changed ? AccountExit::kBackAfterChanges : AccountExit::kBack;
      if (key.size() == 1 && key[0] >= '1' && key[0] <= '7') item = key[0] - '0';
    }
    if (item == 5) {
      // Cycles none, unlimited, margin and back to none; any other stored mode also becomes none.
      switch (account.borrowMode) {
        case kBorrowNone:
          account.borrowMode = kBorrowUnlimited;
          break;
        case kBorrowUnlimited:
          account.borrowMode = kBorrowMargin;
          break;
        default:
          account.borrowMode = kBorrowNone;
          break;
      }
      // DrawAccount prints the text, not the mode, so both must change together.
      account.borrowText.Assign(BorrowModeText(account.borrowMode));
      changed = true;
      continue;
    }
    double value = 0;
    if (!AskItemValue(ctx, item, value)) continue;  // Esc leaves the item as it was
    // Rates are held as fractions: 7 is taken as a percentage and becomes 0.07, while 0.07 stays.
    // Exactly 1 is not divided and shows as 100%.
    if ((item == 6 || item == 7) && value > 1) value /= 100;
    const auto single = static_cast<float>(value);
    switch (item) {
      case 1:
        account.initialBalance = single;
        break;
      case 2:
        account.weeklyInvestment = single;
        break;
      case 3:
        account.targetInvestment = single;
        break;
      case 4:
        account.commission = single;
        break;
      case 6:
        account.borrowRate = single;
        break;
      case 7:
        account.cashRate = single;
        break;
      default:
        break;
    }
    // Set even when the number typed equals the old one.
    changed = true;
  }
}

}  // namespace vt
