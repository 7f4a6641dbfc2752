// Screen 3 of the set-up: the weeks of the test. The whole database, all but its final year, or
// a beginning and an ending month typed as years and months (a blank year for the earliest or
// the latest week).
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "data/dates.h"
#include "screen/prompts.h"
#include "screen/zones.h"
#include "simrun/interactive/setup_menus.h"
#include "simrun/interactive/setup_screens.h"

namespace vt {

namespace {

// How a date prompt ended.
enum class DateEntry { kMonth, kBlank, kEscape };

// Reads a year (four digits, or two by the century rule) within the years of the calendar, then
// a month.
DateEntry AskMonth(SimrunSession& s, const std::string& blankHint, MonthEntry& out) {
  ScreenContext& ctx = s.screen;
  const int firstYear = WeekYear(s.db, 1);
  const int lastYear = WeekYear(s.db, s.db.weekCount);
  PrintRow(ctx, blankHint, 23, 0);
  PrintRow(ctx, "Enter YEAR:", 24, 0);
  ctx.Screen().Locate(24, 13);
  const NumberInput year = InputNumber(ctx, firstYear, lastYear, EmptyEntry::kEnds, [](double v) {
    return v >= 0 && v < 100 ? FourDigitYear(static_cast<int>(v)) : v;
  });
  if (year.Escaped()) return DateEntry::kEscape;
  if (!year.HasNumber()) return DateEntry::kBlank;
  for (;;) {
    PrintRow(ctx, "Enter MONTH:", 24, 0);
    ctx.Screen().Locate(24, 14);
    const NumberInput month = InputNumber(ctx, 1, 12, EmptyEntry::kEnds);
    if (month.Escaped()) return DateEntry::kEscape;
    if (!month.HasNumber()) continue;
    out = MonthEntry{static_cast<int>(year.value), static_cast<int>(month.value)};
    return DateEntry::kMonth;
  }
}

// A time frame in which no week would be tested (it ends before the rules have their history,
// or the rules need more history than the data base holds) is refused, saying why.
bool LeavesTradingWeeks(SimrunSession& s, const TimeFrame& frame) {
  const Status weeks = CheckTestedWeeks(s.db, s.system, frame.firstWeek, frame.lastWeek);
  if (weeks) return true;
  ScreenContext& ctx = s.screen;
  std::string text = weeks.message();
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  ctx.console.Audio().Beep();
  ShowMessageBoxText(ctx, text + ".");
  ClearRows(ctx, 24, 24);
  ctx.Screen().Locate(24, 1);
  HitAnyKey(ctx);
  return false;
}

// The beginning and the ending month; false to show screen 3 again.
bool SpecifyWeeks(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  PrintRow(ctx, std::string("F1=Help  ") + cp::kVertical + "  Esc=Back up", 25, 0);

  ShowNotice(ctx, "Enter beginning date");
  std::optional<MonthEntry> begin;
  MonthEntry entry;
  switch (AskMonth(s, "Leave blank and hit ENTER for earliest possible date", entry)) {
    case DateEntry::kEscape:
      return false;
    case DateEntry::kBlank:
      break;
    case DateEntry::kMonth:
      begin = entry;
      break;
  }
  TimeFrame frame;
  bool endFound = true;
  // A beginning month without a week starts the screen again.
  if (TimeFrameFromMonths(s.db, begin, std::nullopt, frame, endFound) != FrameResult::kOk) {
    return false;
  }

  ClearNotice(ctx);
  ShowNotice(ctx, "Enter ending date ( " + frame.beginDate + " to ...");
  std::optional<MonthEntry> end;
  switch (AskMonth(s, "Leave blank and hit ENTER for latest possible date", entry)) {
    case DateEntry::kEscape:
      return false;
    case DateEntry::kBlank:
      break;
    case DateEntry::kMonth:
      end = entry;
      break;
  }
  TimeFrameFromMonths(s.db, begin, end, frame, endFound);
  ClearNotice(ctx);
  ClearRows(ctx, 23, 24);
  if (frame.lastWeek < frame.firstWeek) {
    // A test of no weeks would be reported as done: refused.
    ctx.console.Audio().Beep();
    ShowNotice(ctx, "The ending date " + frame.endDate + " lies before the beginning date " +
                        frame.beginDate);
    ctx.Screen().Locate(24, 1);
    HitAnyKey(ctx);
    return false;
  }
  if (!LeavesTradingWeeks(s, frame)) return false;
  ShowNotice(ctx, frame.beginDate + " to " + frame.endDate);
  PrintRow(ctx, "Hit any key to continue or Esc to Redo", 24, 0);
  if (KeyCode(WaitKey(ctx)) == key::kEsc) return false;
  s.frame = frame;
  return true;
}

}  // namespace

SetupStep TimeFrameScreen(SimrunSession& s) {
  ScreenContext& ctx = s.screen;
  const Menu menu = TimeFrameMenu();
  for (;;) {
    ctx.programTitle = "TEST SYSTEM";
    // Under the menu the restriction of screen 2 (none for one stock), whatever the screen
    // shown before (the account screen, a date prompt, a refusal) left in those rows.
    ClearRows(ctx, 2, 25);
    if (s.universe != UniverseKind::kOneStock) ShowRestriction(s);
    PrintRow(ctx, menu.title, 3, 1);
    DrawMenu(ctx, s.menus, menu, s.highlighted[kTimeFrameMenu]);
    const MenuChoice choice = MenuSelect(ctx, s.menus, menu, s.highlighted[kTimeFrameMenu]);
    if (choice.Is(MenuChoice::Kind::kBack)) {
      return s.universe == UniverseKind::kOneStock ? SetupStep::kGroups : SetupStep::kStocks;
    }
    if (choice.Is(MenuChoice::Kind::kFirstMenu)) return SetupStep::kGroups;
    if (!choice.IsItem()) continue;
    switch (choice.item) {
      case 1:
      case 2: {
        const TimeFrame frame = choice.item == 1 ? EntireSpan(s.db) : AllButFinalYear(s.db);
        if (!LeavesTradingWeeks(s, frame)) {
          // The tour has no other time frame to choose: it ends here.
          if (s.tour) return SetupStep::kEnd;
          continue;
        }
        s.frame = frame;
        return SetupStep::kAccount;
      }
      case 3:
        if (SpecifyWeeks(s)) return SetupStep::kAccount;
        continue;
      default:
        continue;
    }
  }
}

}  // namespace vt
