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
DateEntry AskMonth(ScreenContext& ctx, const MarketDatabase& db, const std::string& blankHint,
                   MonthEntry& out) {
  const int firstYear = WeekYear(db, 1);
  const int lastYear = WeekYear(db, db.weekCount);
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
bool LeavesTradingWeeks(ScreenContext& ctx, const MarketDatabase& db, const SystemRules& system,
                        const TimeFrame& frame) {
  const Status weeks = CheckTestedWeeks(db, system, frame.firstWeek, frame.lastWeek);
  if (weeks) return true;
  std::string text = weeks.message();
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  ctx.console.Audio().Beep();
  ShowMessageBoxText(ctx, text + ".");
  ClearRows(ctx, 24, 24);
  ctx.Screen().Locate(24, 1);
  HitAnyKey(ctx);
  return false;
}

// The beginning and the ending month; nothing to show screen 3 again.
std::optional<TimeFrame> SpecifyWeeks(ScreenContext& ctx, const MarketDatabase& db,
                                      const SystemRules& system) {
  PrintRow(ctx, std::string("F1=Help  ") + cp::kVertical + "  Esc=Back up", 25, 0);

  ShowNotice(ctx, "Enter beginning date");
  std::optional<MonthEntry> begin;
  MonthEntry entry;
  switch (AskMonth(ctx, db, "Leave blank and hit ENTER for earliest possible date", entry)) {
    case DateEntry::kEscape:
      return std::nullopt;
    case DateEntry::kBlank:
      break;
    case DateEntry::kMonth:
      begin = entry;
      break;
  }
  TimeFrame frame;
  bool endFound = true;
  // A beginning month without a week starts the screen again.
  if (TimeFrameFromMonths(db, begin, std::nullopt, frame, endFound) != FrameResult::kOk) {
    return std::nullopt;
  }

  ClearNotice(ctx);
  ShowNotice(ctx, "Enter ending date ( " + frame.beginDate + " to ...");
  std::optional<MonthEntry> end;
  switch (AskMonth(ctx, db, "Leave blank and hit ENTER for latest possible date", entry)) {
    case DateEntry::kEscape:
      return std::nullopt;
    case DateEntry::kBlank:
      break;
    case DateEntry::kMonth:
      end = entry;
      break;
  }
  TimeFrameFromMonths(db, begin, end, frame, endFound);
  ClearNotice(ctx);
  ClearRows(ctx, 23, 24);
  if (frame.lastWeek < frame.firstWeek) {
    // A test of no weeks would be reported as done: refused.
    ctx.console.Audio().Beep();
    ShowNotice(ctx, "The ending date " + frame.endDate + " lies before the beginning date " +
                        frame.beginDate);
    ctx.Screen().Locate(24, 1);
    HitAnyKey(ctx);
    return std::nullopt;
  }
  if (!LeavesTradingWeeks(ctx, db, system, frame)) return std::nullopt;
  ShowNotice(ctx, frame.beginDate + " to " + frame.endDate);
  PrintRow(ctx, "Hit any key to continue or Esc to Redo", 24, 0);
  if (KeyCode(WaitKey(ctx)) == key::kEsc) return std::nullopt;
  return frame;
}

}  // namespace

TimeFrameChoice TimeFrameScreen(const SetupContext& c, int& highlighted,
                                const UniverseChoice& universe, const SystemRules& system) {
  ScreenContext& ctx = c.screen;
  const Menu menu = TimeFrameMenu();
  const bool oneStock = universe.kind == UniverseKind::kOneStock;
  for (;;) {
    ctx.programTitle = "TEST SYSTEM";
    // Under the menu the restriction of screen 2 (none for one stock), whatever the screen
    // shown before (the account screen, a date prompt, a refusal) left in those rows.
    ClearRows(ctx, 2, 25);
    if (!oneStock) ShowRestriction(ctx, universe);
    PrintRow(ctx, menu.title, 3, 1);
    DrawMenu(ctx, c.menus, menu, highlighted);
    const MenuChoice choice = MenuSelect(ctx, c.menus, menu, highlighted);
    if (choice.Is(MenuChoice::Kind::kBack)) {
      return {oneStock ? SetupStep::kGroups : SetupStep::kStocks};
    }
    if (choice.Is(MenuChoice::Kind::kFirstMenu)) return {SetupStep::kGroups};
    if (!choice.IsItem()) continue;
    switch (choice.item) {
      case 1:
      case 2: {
        const TimeFrame frame = choice.item == 1 ? EntireSpan(c.db) : AllButFinalYear(c.db);
        if (!LeavesTradingWeeks(ctx, c.db, system, frame)) {
          // The tour has no other time frame to choose: it ends here.
          if (c.tour) return {SetupStep::kEnd};
          continue;
        }
        return {SetupStep::kAccount, frame};
      }
      case 3:
        if (const std::optional<TimeFrame> frame = SpecifyWeeks(ctx, c.db, system)) {
          return {SetupStep::kAccount, *frame};
        }
        continue;
      default:
        continue;
    }
  }
}

}  // namespace vt
