/*
 * Shows the saved systems page by page and turns keys into a choice or a change to the system
 * files. ChooseSystem runs two loops: the outer one rescans the files and redraws everything
 * through ShowSystemList, the inner one repaints the page, reads a key and hands it to digit
 * typing, Enter, the key table or the highlight movement. Act's answer decides whether the inner
 * loop goes on, falls back to a rescan or ends. Page, row and system numbers count from 1 and the
 * caller keeps the state between calls.
 */
#include "screen/views/system_list.h"

#include <string>

#include "screen/prompts.h"
#include "screen/title_field.h"
#include "screen/views/rule_listing.h"
#include "screen/zones.h"
#include "text/number_text.h"

namespace vt {

// Esc has an empty label: KeyLine leaves it out of row 25, but FindKey still matches its code.
std::vector<SystemListKey> StandardSystemListKeys() {
  return {{key::kF1, "F1=Help", SystemListAction::kHelp},
          {key::kF2, "F2=Change Title", SystemListAction::kRetitle},
          {key::kF7, "F7=Rules", SystemListAction::kReview},
          {key::kDel, "Del=Delete System", SystemListAction::kDelete},
          {key::kF10, "F10=Main Menu", SystemListAction::kLeave},
          {key::kEsc, "", SystemListAction::kLeave}};
}

namespace {

int SystemCount(const SystemListState& state) {
  return static_cast<int>(state.catalogue.systems.size());
}

// Rounds up: 10 systems give 9 / 10 + 1 = 1 page, 11 give 2. With 0 systems the division truncates
// to 0 and the result is 1.
int PageCount(int systems) {
  return (systems - 1) / kSystemsPerPage + 1;
}

// Systems on a page (the last page has the remaining ones).
int RowsOnPage(int systems, int page) {
  // With 23 systems page 3 has 23 - 20 = 3 rows, while page 1 is capped at 10. The page must
  // exist: one past the end gives zero or less.
  const int rows = systems - kSystemsPerPage * (page - 1);
  return rows < kSystemsPerPage ? rows : kSystemsPerPage;
}

std::string KeyLine(const SystemList& list) {
  std::string line;
  for (const SystemListKey& k : list.keys) {
    if (k.label.empty()) continue;
    // The separator goes in only once the line has text, so hidden keys leave no stray separators.
    if (!line.empty()) line += list.keySeparator;
    line += k.label;
  }
  return line;
}

// The first entry with the code wins. The pointer leads into list.keys; nullptr sends the key on
// to Move.
const SystemListKey* FindKey(const SystemList& list, int code) {
  for (const SystemListKey& k : list.keys) {
    if (k.code == code) return &k;
  }
  return nullptr;
}

void DrawFrame(ScreenContext& ctx, const SystemList& list) {
  ClearRows(ctx, 1, 25);
  PrintRow(ctx, ctx.programTitle, 1, 1);
  PrintRow(ctx, list.heading, 3, 1);
  PrintRow(ctx, list.subheading, 6, list.subheadingAlign);
  PrintRow(ctx, list.prompt, 24, 0);
  PrintRow(ctx, KeyLine(list), 25, 0);
}

// The systems of the page on rows 8 .. 17: number, title and date, the highlighted row in the
// highlight colours.
void DrawPage(ScreenContext& ctx, const SystemListState& state) {
  TextScreen& screen = ctx.Screen();
  // Clears one row more than the list on either side; a short last page would otherwise leave rows
  // of the page before it.
  ClearRows(ctx, 7, 18);
  const int rows = RowsOnPage(SystemCount(state), state.page);
  for (int i = 1; i <= rows; ++i) {
    // Page 3, row 2 is system 10 * 2 + 2 = 22, held at index 21 of the catalogue.
    const int number = kSystemsPerPage * (state.page - 1) + i;
    const TradingSystem& system = state.catalogue.systems[number - 1].system;
    if (i == state.row) {
      SetHighlightColours(ctx);
    } else {
      SetNormalColours(ctx);
    }
    screen.Locate(7 + i, 11);
    screen.Print(NumberText(number) + ")");
    screen.Locate(7 + i, 15);
    screen.PrintGlyphs(system.title.Raw());
    screen.Locate(7 + i, 56);
    screen.PrintGlyphs(system.dateCreated.Raw());
  }
  // The highlighted row may be the last one printed, so the normal colours are put back for
  // whatever prints next.
  SetNormalColours(ctx);
}

// Reads the whole system, replaces its title and writes it back under the same number. A failed
// read or write returns before the catalogue in memory is touched.
Status Retitle(ScreenContext& ctx, const SystemList& list, SystemListState& state, int number) {
  StoredSystem stored;
  if (Status status = ReadSystem(list.directory, number, stored); !status) return status;
  PrintRow(ctx, "Enter New Title for System (40 Char. Max)", 22, 0);
  ClearRows(ctx, 23, 23);
  stored.system.title.Assign(ReadTitle(ctx, 23));
  if (Status status = WriteSystemInPlace(list.directory, number, stored.system); !status) {
    return status;
  }
  // Keeps the catalogue in step with the file, so the next DrawPage shows the new title without a
  // rescan.
  state.catalogue.systems[number - 1].system.title = stored.system.title;
  ClearRows(ctx, 22, 23);
  return Status::Ok();
}

// Changes only the files; the catalogue in memory is out of date until the rescan that Act asks
// for with kRedraw.
Status DeleteSystem(const SystemList& list, int number) {
  RewritePlan plan;
  plan.kind = RewritePlan::Kind::kDeleteSystem;
  plan.systemNumber = number;
  return SystemFileRewrite(list.directory, plan);
}

SystemListChoice Failed(Status status) {
  return {SystemListChoice::Kind::kFailed, 0, std::move(status)};
}

// What follows a key of the table.
enum class AfterKey { kStay, kRedraw, kEnd };

// What a key of the table does to the highlighted system; with kEnd, `end` is what the list
// returns (left, or a file that failed).
AfterKey Act(ScreenContext& ctx, const SystemList& list, SystemListState& state,
             SystemListAction action, int highlighted, SystemListChoice& end) {
  switch (action) {
    case SystemListAction::kRetitle:
      if (Status status = Retitle(ctx, list, state, highlighted); !status) {
        end = Failed(status);
        return AfterKey::kEnd;
      }
      return AfterKey::kStay;
    case SystemListAction::kDelete:
      if (AskAreYouSure(ctx) != "Y") return AfterKey::kStay;
      if (Status status = DeleteSystem(list, highlighted); !status) {
        end = Failed(status);
        return AfterKey::kEnd;
      }
      // The rescan also repairs the position: after deleting system 21 of 21, ShowSystemList moves
      // from page 3 to page 2, and after the last system is gone it returns kEmpty.
      return AfterKey::kRedraw;
    case SystemListAction::kReview:
      ReviewRules(ctx, RuleSource::FromFiles(list.directory, highlighted));
      return AfterKey::kRedraw;
    case SystemListAction::kHelp:
      ShowHelp(ctx, list.help);
      return AfterKey::kRedraw;
    case SystemListAction::kLeave:
      end = {SystemListChoice::Kind::kLeft, 0, Status::Ok()};
      return AfterKey::kEnd;
  }
  return AfterKey::kStay;
}

// Moves the highlight by a key: rows within the page, pages wrapping, the row back to 1 on
// a new page.
void Move(int code, int count, SystemListState& state) {
  const int pages = PageCount(count);
  int& page = state.page;
  int& row = state.row;
  switch (code) {
    case key::kDown:
      // Down on a page's last row opens the next page. With 3 pages, page 3 gives 3 % 3 + 1 = 1;
      // with a single page the highlight returns to row 1.
      if (++row > RowsOnPage(count, page)) {
        page = page % pages + 1;
        row = 1;
      }
      break;
    case key::kUp:
      // Up from row 1 opens the previous page at its first row, not its last.
      if (--row < 1) {
        page = page == 1 ? pages : page - 1;
        row = 1;
      }
      break;
    case key::kPgDn:
      page = page % pages + 1;
      row = 1;
      break;
    case key::kPgUp:
      page = page == 1 ? pages : page - 1;
      row = 1;
      break;
    default:
      break;
  }
}

// A typed system number of up to two digits, echoed at row 24 from column 46; a third digit
// beeps.
void TypeDigit(ScreenContext& ctx, char digit, std::string& typed) {
  // Two digits at most, so systems from 100 on can be reached only with the highlight.
  if (typed.size() >= 2) {
    ctx.console.Audio().Beep();
    return;
  }
  typed += digit;
  SetNormalColours(ctx);
  ctx.Screen().Locate(24, 46);
  ctx.Screen().Print(typed);
}

// Enter: the highlighted system, or the typed number when it names a system (otherwise the
// digits are cleared and 0 returned).
int SystemOfEnter(ScreenContext& ctx, const SystemList& list, std::string& typed, int count,
                  int highlighted) {
  if (typed.empty()) return highlighted;
  // The text holds one or two digits here, so the conversion cannot fail; "07" gives 7, and "0"
  // falls to the range check.
  const int number = std::stoi(typed);
  if (number >= 1 && number <= count) return number;
  // With the digits gone, the next Enter takes the highlighted system.
  typed.clear();
  PrintRow(ctx, list.prompt, 24, 0);
  return 0;
}

}  // namespace

SystemListChoice ShowSystemList(ScreenContext& ctx, const SystemList& list,
                                SystemListState& state) {
  if (Status status = ScanCatalogue(list.directory, state.catalogue); !status) {
    return Failed(status);
  }
  const int count = SystemCount(state);
  if (count == 0) return {SystemListChoice::Kind::kEmpty, 0, Status::Ok()};
  // The page is corrected before the row, because RowsOnPage needs a page that exists. A row
  // beyond a shortened page goes to 1.
  if (state.page > PageCount(count)) state.page = PageCount(count);
  if (state.row > RowsOnPage(count, state.page)) state.row = 1;
  DrawFrame(ctx, list);
  DrawPage(ctx, state);
  return {SystemListChoice::Kind::kChosen, kSystemsPerPage * (state.page - 1) + state.row,
          Status::Ok()};
}

SystemListChoice ChooseSystem(ScreenContext& ctx, const SystemList& list, SystemListState& state) {
  for (;;) {
    const SystemListChoice shown = ShowSystemList(ctx, list, state);
    if (shown.kind != SystemListChoice::Kind::kChosen) return shown;
    const int count = SystemCount(state);
    // Lives as long as one drawing of the list: a redraw drops the typed digits, moving the
    // highlight keeps them.
    std::string typed;
    bool redraw = false;
    while (!redraw) {
      DrawPage(ctx, state);
      const std::string key = WaitKey(ctx);
      const int code = KeyCode(key);
      const int highlighted = kSystemsPerPage * (state.page - 1) + state.row;
      // Digits and Enter are tested before the key table, so an entry of list.keys bound to one of
      // them would not be reached.
      if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        TypeDigit(ctx, key[0], typed);
      } else if (code == key::kEnter) {
        // System numbers start at 1, so 0 can stand for "no choice" and the loop reads on.
        if (const int chosen = SystemOfEnter(ctx, list, typed, count, highlighted)) {
          return {SystemListChoice::Kind::kChosen, chosen, Status::Ok()};
        }
      } else if (const SystemListKey* bound = FindKey(list, code)) {
        SystemListChoice end;
        const AfterKey after = Act(ctx, list, state, bound->action, highlighted, end);
        if (after == AfterKey::kEnd) return end;
        redraw = after == AfterKey::kRedraw;
      } else {
        Move(code, count, state);
      }
    }
  }
}

}  // namespace vt
