/*
 * Draws numbered menus on a text screen and turns key presses into a MenuChoice. DrawScreenFrame
 * lays down the fixed rows, DrawMenu paints the items, and MenuSelect reads keys and calls
 * DrawMenu again after each arrow move, so a menu must be drawn before it is selected from. The
 * caller's highlighted variable carries the current item between them. In the quick tour DrawMenu
 * takes the key press, then MenuSelect returns the scripted item and advances ctx.tour.step.
 */
#include "screen/menu_engine.h"

#include <string>

#include "screen/prompts.h"
#include "screen/zones.h"
#include "text/number_text.h"

namespace vt {

std::string KeyTable::Line() const {
  std::string line;
  for (const MenuKey& k : keys) {
    if (k.label.empty()) continue;
    if (!line.empty()) line += separator;
    line += k.label;
  }
  return line;
}

// The first entry with the code wins, and null means the key is unbound. The pointer refers into
// keys, so it lasts only while that list is unchanged.
const MenuKey* KeyTable::Find(int code) const {
  for (const MenuKey& k : keys) {
    if (k.code == code) return &k;
  }
  return nullptr;
}

namespace {

// The text of all item numbers run together: 12345 for five items, 12345678910 for ten.
std::string ItemNumbers(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i);
  return text;
}

// With a footer, DrawMenu writes rows 24 and 25 itself, so clearing is enough; otherwise the
// headings and the hint come back only through DrawScreenFrame.
void RedrawAfterHelp(ScreenContext& ctx, const MenuProgram& program, const Menu& menu,
                     int& highlighted) {
  if (program.footer) {
    ClearRows(ctx, 2, 25);
  } else {
    DrawScreenFrame(ctx, program, menu);
  }
  DrawMenu(ctx, program, menu, highlighted);
}

void PrintHeader(ScreenContext& ctx, const std::string& text, HeaderPlace place) {
  if (place.row >= 1) PrintRow(ctx, text, place.row, place.align);
}

void DrawItem(ScreenContext& ctx, const MenuProgram& program, const MenuItem& item, int number,
              bool highlighted) {
  TextScreen& s = ctx.Screen();
  std::string text = item.text;
  // Pads or cuts the text to 40 characters so the highlight bar does not vary with it: item 2
  // prints " 2) " and 40 characters, columns 17 to 60.
  text.resize(40, ' ');
  s.Locate(number + program.itemRowOffset, 17);
  // Dimming shows only on the highlighted item and is tested first, or the highlight colours would
  // win.
  if (highlighted && item.dimmed) {
    s.SetColour(8, ctx.config.textBg);
  } else if (highlighted) {
    SetHighlightColours(ctx);
  } else {
    s.SetColour(item.colour == 0 ? ctx.config.textFg : item.colour, ctx.config.textBg);
  }
  s.Print(NumberText(number) + ") " + text);
  if (highlighted) SetNormalColours(ctx);
}

}  // namespace

void DrawScreenFrame(ScreenContext& ctx, const MenuProgram& program, const Menu& menu) {
  ClearRows(ctx, 1, 25);
  PrintRow(ctx, ctx.programTitle, 1, 1);
  PrintHeader(ctx, menu.title, program.titlePlace);
  PrintHeader(ctx, menu.subtitle, program.subtitlePlace);
  PrintHeader(ctx, menu.keys.Line(), program.keyLinePlace);
  PrintRow(
      ctx,
      std::string("Type choice or select with ") + cp::kArrowUp + cp::kArrowDown + " - then ENTER",
      24, 0);
}

void DrawMenu(ScreenContext& ctx, const MenuProgram& program, const Menu& menu, int& highlighted) {
  PrintRow(ctx, ctx.programTitle, 1, 1);
  if (!menu.contextLine.empty()) PrintRow(ctx, menu.contextLine, 2, 1);
  if (program.footer) {
    PrintRow(ctx, std::string("Select with ") + cp::kArrowUp + cp::kArrowDown + " - Then ENTER", 24,
             1);
    PrintRow(ctx, menu.keys.Line(), 25, 0);
  }
  ClearRows(ctx, 7, 18);
  // Step 0 has no scripted item, so the caller's highlight stays.
  if (ctx.QuickTour() && ctx.tour.step > 0) highlighted = ctx.tour.ItemOfStep(ctx.tour.step);
  for (int i = 1; i <= menu.ItemCount(); ++i) {
    DrawItem(ctx, program, menu.items[i - 1], i, i == highlighted);
  }
  if (ctx.QuickTour()) {
    ShowTourBanner(ctx);
    // Narration comes before the wait so that it is on screen until the key press; F10 there
    // throws EndProgram.
    if (program.tourNarration) program.tourNarration(ctx, menu);
    TourWaitKey(ctx);
  }
}

MenuChoice MenuSelect(ScreenContext& ctx, const MenuProgram& program, const Menu& menu,
                      int& highlighted) {
  while (true) {
    if (ctx.QuickTour()) {
      TourState& tour = ctx.tour;
      // Steps count from 1; for step 0 ItemOfStep would give 0, which is no item.
      if (tour.step < 1) tour.step = 1;
      highlighted = tour.ItemOfStep(tour.step);
      ++tour.step;
      return MenuChoice::Item(highlighted);
    }
    const int n = menu.ItemCount();
    const std::string key = WaitKey(ctx);
    const int code = KeyCode(key);
    if (code == key::kDown) {
      highlighted = highlighted >= n ? 1 : highlighted + 1;
      DrawMenu(ctx, program, menu, highlighted);
      continue;
    }
    if (code == key::kUp) {
      highlighted = highlighted <= 1 ? n : highlighted - 1;
      DrawMenu(ctx, program, menu, highlighted);
      continue;
    }
    if (code == key::kEnter) return MenuChoice::Item(highlighted);
    if (const MenuKey* bound = menu.keys.Find(code)) {
      switch (bound->action) {
        case MenuKeyAction::kBack:
          return MenuChoice::Of(MenuChoice::Kind::kBack);
        case MenuKeyAction::kConfirmFirstMenu:
          if (AskAreYouSure(ctx) == "Y") return MenuChoice::Of(MenuChoice::Kind::kFirstMenu);
          continue;
        case MenuKeyAction::kHelp:
          ShowHelpSection(ctx, program.helpFile, menu.number, program.helpTopRow);
          RedrawAfterHelp(ctx, program, menu, highlighted);
          continue;
        case MenuKeyAction::kReview:
          if (program.review) program.review();
          RedrawAfterHelp(ctx, program, menu, highlighted);
          continue;
      }
    }
    // A digit selects at once. With ten items the key 0 stands in the text "10" and selects
    // item 10.
    const std::size_t at = key.empty() ? std::string::npos : ItemNumbers(n).find(key);
    // An empty key was mapped to npos above, because find matches an empty string at position 0
    // and would choose item 1.
    if (at == std::string::npos) return MenuChoice::Of(MenuChoice::Kind::kNothing);
    // Positions count from 0: with five items, key 3 is found at 2 and gives 3. With ten, key 0 is
    // found at 10, and 11 is cut to 10.
    highlighted = static_cast<int>(at) + 1 > n ? n : static_cast<int>(at) + 1;
    return MenuChoice::Item(highlighted);
  }
}

MenuChoice ShowMenu(ScreenContext& ctx, const MenuProgram& program, const Menu& menu,
                    int& highlighted) {
  DrawScreenFrame(ctx, program, menu);
  DrawMenu(ctx, program, menu, highlighted);
  return MenuSelect(ctx, program, menu, highlighted);
}

}  // namespace vt
