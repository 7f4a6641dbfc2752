#include "builder/builder_screen.h"

#include "builder/builder_session.h"
#include "builder/menu_definitions.h"
#include "screen/menu_engine.h"
#include "screen/prompts.h"
#include "screen/rule_listing.h"
#include "screen/zones.h"

namespace vt {

void BeginMenu(BuilderSession& s, int menu) {
  ScreenContext& ctx = s.screen;
  if (ctx.rulesInMemory) s.ListFromMemory();
  ctx.currentMenu = menu;
  ctx.highlightedItem = 1;
  DrawScreenFrame(ctx);
}

int ChooseFromMenu(BuilderSession& s) {
  ScreenContext& ctx = s.screen;
  DrawMenu(ctx);
  if (s.tour && ctx.currentMenu == kClassMenu && ctx.tourStep > 0 &&
      ctx.tourItem[ctx.tourStep] != 5) {
    ShowNotice(ctx, "You are about to build a RULE for buying or selling");
    TourWaitKey(ctx, true);
  }
  return MenuSelect(ctx);
}

int EngineMenu(const BuilderSession& s) { return s.screen.currentMenu; }

void SetMenuSubtitle(BuilderSession& s, int menu, std::string_view text) {
  s.screen.menuHeaderText[menu][2] = std::string(text);
}

void SetMenuItem(BuilderSession& s, int menu, int item, std::string_view text) {
  s.screen.menuItemText[menu][item] = std::string(text);
}

void PrintScreenRow(BuilderSession& s, std::string_view text, int row, int align) {
  PrintRow(s.screen, text, row, align);
}

void ClearScreenRows(BuilderSession& s, int first, int last) { ClearRows(s.screen, first, last); }

void WriteRow24(BuilderSession& s, std::string_view text) {
  ClearRows(s.screen, 24, 24);
  SetNormalColours(s.screen);
  s.screen.Screen().Locate(24, 1);
  s.screen.Screen().Print(text);
}

void WriteAtCursor(BuilderSession& s, std::string_view text) { s.screen.Screen().Print(text); }

void ConstructionWindow(BuilderSession& s, std::string_view text) {
  ShowConstructionWindow(s.screen, text);
}

bool AskNumber(BuilderSession& s, std::string_view prompt, double low, double high,
               double& value, double tourAnswer) {
  ScreenContext& ctx = s.screen;
  PrintRow(ctx, prompt, 24, 0);
  ctx.Screen().Locate(24, static_cast<int>(prompt.size()) + 2);
  const double v = InputNumber(ctx, low, high);
  if (s.tour) {
    value = tourAnswer;
    return true;
  }
  if (ctx.inputEscaped) return false;
  value = v;
  return true;
}

int AskLetter(BuilderSession& s, std::string_view question, std::string_view keys,
              int tourAnswer) {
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

void Notice(BuilderSession& s, std::string_view text) { ShowNotice(s.screen, text); }

void RemoveNotice(BuilderSession& s) { ClearNotice(s.screen); }

void PauseForKey(BuilderSession& s, int row, int column) {
  s.screen.Screen().Locate(row, column);
  HitAnyKey(s.screen);
}

bool AreYouSure(BuilderSession& s) { return AskAreYouSure(s.screen) == "Y"; }

std::string ReadKey(BuilderSession& s) { return WaitKey(s.screen); }

void TourWait(BuilderSession& s) { TourWaitKey(s.screen, true); }

void ReviewCurrentRules(BuilderSession& s) {
  if (s.screen.rulesInMemory) s.ListFromMemory();
  ReviewRules(s.screen);
}

}  // namespace vt
