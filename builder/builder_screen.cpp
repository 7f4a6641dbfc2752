#include "builder/builder_screen.h"

#include "builder/builder_session.h"
#include "builder/menu_definitions.h"
#include "data/system_records.h"
#include "screen/menu_engine.h"
#include "screen/prompts.h"
#include "screen/views/rule_listing.h"
#include "screen/zones.h"
#include "text/number_text.h"

namespace vt {

namespace {

// The tour's introduction on the CREATE menu: two boxes, a key between them.
void TourNarration(ScreenContext& ctx, const Menu& menu) {
  if (menu.number != kCreateMenu) return;
  ShowMessageBox(ctx, "You are about to observe an entire (albeit simple) trading system built",
                 "through menus.  The procedure is exactly as if you had selected CREATE",
                 "from the Main Menu, except that all selections are made for you. (more)");
  TourWaitKey(ctx);
  ShowMessageBox(ctx, "During normal operation, various 'F' keys have special functions, such as",
                 "F1=HELP for the screen being viewed, F7=REVIEW all rules in the active",
                 "system, etc.  THESE KEYS ARE ALL DISBALED DURING THE QUICK TOUR.");
}

}  // namespace

void SetUpBuilderMenus(BuilderSession& s, const std::string& helpFile) {
  s.menuProgram.itemRowOffset = 7;
  s.menuProgram.helpFile = helpFile;
  s.menuProgram.review = [&s] { ReviewCurrentRules(s); };
  s.menuProgram.tourNarration = TourNarration;
}

void BeginMenu(BuilderSession& s, int menu) {
  if (s.listFromMemory) s.ListFromMemory();
  s.currentMenu = menu;
  s.highlightedItem = 1;
  DrawScreenFrame(s.screen, s.menuProgram, s.menus[menu]);
}

MenuChoice ChooseFromMenu(BuilderSession& s) {
  ScreenContext& ctx = s.screen;
  // The menu as it is drawn now: the rule in progress above it, and on the variable menu the
  // exit item greyed while a Buy or Sell Short rule is built.
  Menu menu = s.menus[s.currentMenu];
  if (s.rule.ruleNumber > 0 && s.currentMenu >= kVariableMenu) {
    menu.contextLine = s.rule.classWord + " RULE #" + NumberText(s.rule.ruleNumber);
  }
  if (s.currentMenu == kVariableMenu) {
    menu.items[5].dimmed = s.rule.ruleClass == kBuy || s.rule.ruleClass == kSellShort;
  }
  DrawMenu(ctx, s.menuProgram, menu, s.highlightedItem);
  if (s.tour && s.currentMenu == kClassMenu && ctx.tour.step > 0 &&
      ctx.tour.ItemOfStep(ctx.tour.step) != 5) {
    ShowNotice(ctx, "You are about to build a RULE for buying or selling");
    TourWaitKey(ctx, true);
  }
  return MenuSelect(ctx, s.menuProgram, menu, s.highlightedItem);
}

void SetMenuSubtitle(BuilderSession& s, int menu, std::string_view text) {
  s.menus[menu].subtitle = std::string(text);
}

void SetMenuItem(BuilderSession& s, int menu, int item, std::string_view text) {
  s.menus[menu].items[item - 1].text = std::string(text);
}

void PrintScreenRow(BuilderSession& s, std::string_view text, int row, int align) {
  PrintRow(s.screen, text, row, align);
}

void ClearScreenRows(BuilderSession& s, int first, int last) {
  ClearRows(s.screen, first, last);
}

void WriteRow24(BuilderSession& s, std::string_view text) {
  ClearRows(s.screen, 24, 24);
  SetNormalColours(s.screen);
  s.screen.Screen().Locate(24, 1);
  s.screen.Screen().Print(text);
}

void WriteAtCursor(BuilderSession& s, std::string_view text) {
  s.screen.Screen().Print(text);
}

void ConstructionWindow(BuilderSession& s, std::string_view text) {
  ShowConstructionWindow(s.screen, text);
}

bool AskNumber(BuilderSession& s, std::string_view prompt, double low, double high, double& value,
               double tourAnswer) {
  ScreenContext& ctx = s.screen;
  PrintRow(ctx, prompt, 24, 0);
  ctx.Screen().Locate(24, static_cast<int>(prompt.size()) + 2);
  const NumberInput entry = InputNumber(ctx, low, high);
  if (s.tour) {
    value = tourAnswer;
    return true;
  }
  if (entry.Escaped()) return false;
  value = entry.value;
  return true;
}

int AskLetter(BuilderSession& s, std::string_view question, std::string_view keys, int tourAnswer) {
  ScreenContext& ctx = s.screen;
  ClearRows(ctx, 24, 24);
  SetNormalColours(ctx);
  TextScreen& screen = ctx.Screen();
  screen.Locate(24, 1);
  std::size_t i = 0;
  while (i < question.size()) {
    if (question[i] == '[' && i + 2 < question.size() && question[i + 2] == ']') {
      PrintBlinking(ctx, question.substr(i + 1, 1));
      i += 3;
    } else {
      const std::size_t next = question.find('[', i + 1);
      const std::size_t end = next == std::string_view::npos ? question.size() : next;
      screen.Print(question.substr(i, end - i));
      i = end;
    }
  }
  const int answer = ChooseKey(ctx, keys);
  SetNormalColours(ctx);
  return s.tour ? tourAnswer : answer;
}

void Notice(BuilderSession& s, std::string_view text) {
  ShowNotice(s.screen, text);
}

void RemoveNotice(BuilderSession& s) {
  ClearNotice(s.screen);
}

void PauseForKey(BuilderSession& s, int row, int column) {
  s.screen.Screen().Locate(row, column);
  HitAnyKey(s.screen);
}

bool AreYouSure(BuilderSession& s) {
  return AskAreYouSure(s.screen) == "Y";
}

std::string ReadKey(BuilderSession& s) {
  return WaitKey(s.screen);
}

void TourWait(BuilderSession& s) {
  TourWaitKey(s.screen, true);
}

void ReviewCurrentRules(BuilderSession& s) {
  if (s.listFromMemory) s.ListFromMemory();
  ReviewRules(s.screen, s.Listing());
}

}  // namespace vt
