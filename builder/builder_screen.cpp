/*
 * Turns the builder's drawing and asking into calls on the shared screen library. A menu takes two
 * calls, BeginMenu for the frame and then ChooseFromMenu for the items and the choice, so a caller
 * can draw in between. In the tour the number and letter prompts still run their input, but the
 * answer handed back is the caller's tourAnswer.
 */
#include "builder/builder_screen.h"

#include <utility>

#include "builder/menu_definitions.h"
#include "screen/menu_engine.h"
#include "screen/prompts.h"
#include "screen/views/rule_listing.h"
#include "screen/zones.h"

namespace vt {

namespace {

// The tour's introduction on the CREATE menu: two boxes, a key between them.
void TourNarration(ScreenContext& ctx, const Menu& menu) {
  if (menu.number != kCreateMenu) return;
  ShowMessageBox(ctx, "You are about to observe an entire (albeit simple) trading system built",
                 "through menus.  The procedure is exactly as if you had selected CREATE",
                 "from the Main Menu, except that all selections are made for you. (more)");
  // Without this wait the second box would follow the first at once, leaving no time to read it.
  TourWaitKey(ctx);
  ShowMessageBox(ctx, "During normal operation, various 'F' keys have special functions, such as",
                 "F1=HELP for the screen being viewed, F7=REVIEW all rules in the active",
                 "system, etc.  THESE KEYS ARE ALL DISBALED DURING THE QUICK TOUR.");
}

}  // namespace

MenuProgram BuilderMenuProgram(const std::string& helpFile, std::function<void()> review) {
  MenuProgram program;
  program.itemRowOffset = 7;
  program.helpFile = helpFile;
  program.review = std::move(review);
  program.tourNarration = TourNarration;
  return program;
}

void BeginMenu(BuilderScreen& s, const MenuProgram& program, const Menu& menu) {
  DrawScreenFrame(s.ctx, program, menu);
}

MenuChoice ChooseFromMenu(BuilderScreen& s, const MenuProgram& program, const Menu& menu) {
  ScreenContext& ctx = s.ctx;
  int highlighted = 1;
  DrawMenu(ctx, program, menu, highlighted);
  // The notice is left out when the script's item for this step is 5. The step > 0 test comes
  // first so that ItemOfStep is not asked about step 0.
  if (s.tour && menu.number == kClassMenu && ctx.tour.step > 0 &&
      ctx.tour.ItemOfStep(ctx.tour.step) != 5) {
    ShowNotice(ctx, "You are about to build a RULE for buying or selling");
    TourWaitKey(ctx, true);
  }
  return MenuSelect(ctx, program, menu, highlighted);
}

void PrintScreenRow(BuilderScreen& s, std::string_view text, int row, int align) {
  PrintRow(s.ctx, text, row, align);
}

void ClearScreenRows(BuilderScreen& s, int first, int last) {
  ClearRows(s.ctx, first, last);
}

void WriteRow24(BuilderScreen& s, std::string_view text) {
  // Clearing first keeps the tail of a longer earlier prompt from showing behind the new text.
  ClearRows(s.ctx, 24, 24);
  SetNormalColours(s.ctx);
  s.ctx.Screen().Locate(24, 1);
  s.ctx.Screen().Print(text);
}

void WriteAtCursor(BuilderScreen& s, std::string_view text) {
  s.ctx.Screen().Print(text);
}

void ConstructionWindow(BuilderScreen& s, std::string_view text) {
  ShowConstructionWindow(s.ctx, text);
}

bool AskNumber(BuilderScreen& s, std::string_view prompt, double low, double high, double& value,
               double tourAnswer) {
  ScreenContext& ctx = s.ctx;
  PrintRow(ctx, prompt, 24, 0);
  ctx.Screen().Locate(24, static_cast<int>(prompt.size()) + 2);
  const NumberInput entry = InputNumber(ctx, low, high);
  // The input runs in the tour too, but its result, Esc included, is dropped. Outside the tour Esc
  // leaves the caller's value untouched.
  if (s.tour) {
    value = tourAnswer;
    return true;
  }
  if (entry.Escaped()) return false;
  value = entry.value;
  return true;
}

int AskLetter(BuilderScreen& s, std::string_view question, std::string_view keys, int tourAnswer) {
  ScreenContext& ctx = s.ctx;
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
      // The search starts one past i so that a '[' which opens no [X] is printed as text; starting
      // at i would find the same bracket and loop for ever. "[D]ollars or [P]ercent" prints D
      // blinking, "ollars or " plain, P blinking, "ercent" plain.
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

void Notice(BuilderScreen& s, std::string_view text) {
  ShowNotice(s.ctx, text);
}

void RemoveNotice(BuilderScreen& s) {
  ClearNotice(s.ctx);
}

void PauseForKey(BuilderScreen& s, int row, int column) {
  s.ctx.Screen().Locate(row, column);
  HitAnyKey(s.ctx);
}

bool AreYouSure(BuilderScreen& s) {
  // Any answer other than "Y" counts as no.
  return AskAreYouSure(s.ctx) == "Y";
}

std::string ReadKey(BuilderScreen& s) {
  return WaitKey(s.ctx);
}

void TourWait(BuilderScreen& s) {
  TourWaitKey(s.ctx, true);
}

}  // namespace vt
