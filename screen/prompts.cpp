/*
 * Holds the short dialogues built on waiting for one key, along with the tour banner, the closing
 * pause and the chime. ChooseKey takes a separate path in the quick tour, showing the banner and
 * waiting through TourWaitKey. F10 there throws EndProgram, which passes through the callers, so
 * code after such a wait may not run.
 */
#include "screen/prompts.h"

#include <cctype>
#include <cmath>

#include "screen/zones.h"

namespace vt {

std::string WaitKey(ScreenContext& ctx) {
  return ctx.console.Keys().WaitKey();
}

std::string UpperKey(std::string key) {
  // Longer key texts are left alone, since changing a letter in them would change the key. The
  // cast is needed because toupper is undefined for negative char values.
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

void HitAnyKey(ScreenContext& ctx) {
  ctx.Screen().Print(ctx.config.textColumns == 80 ? "Hit any key to continue" : "Hit any key");
  WaitKey(ctx);
}

std::string AskAreYouSure(ScreenContext& ctx) {
  ShowNotice(ctx, "Are You Sure?");
  PrintRow(ctx, "Hit Y if ok or any other key to cancel.", 24, 1);
  const std::string key = WaitKey(ctx);
  ClearNotice(ctx);
  ClearRows(ctx, 24, 24);
  return UpperKey(key);
}

void ShowNotAvailable(ScreenContext& ctx) {
  ShowNotice(ctx, "This feature not yet available");
  ctx.Screen().Locate(16, 25);
  HitAnyKey(ctx);
  SetNormalColours(ctx);
  ClearScreen(ctx);
}

void ShowTourBanner(ScreenContext& ctx) {
  TextScreen& s = ctx.Screen();
  s.Locate(25, 5);
  s.SetColour(ctx.config.bannerFg + 16, ctx.config.bannerBg);
  s.Print("QUICK TOUR");
  s.SetColour(ctx.config.bannerFg, ctx.config.bannerBg);
  s.Print(" - PRESS ANY KEY TO MOVE TO NEXT SELECTION OR F10 TO JUMP AHEAD");
  SetNormalColours(ctx);
}

std::string TourWaitKey(ScreenContext& ctx, bool upperCase) {
  std::string key = WaitKey(ctx);
  if (upperCase) key = UpperKey(key);
  if (KeyCode(key) == key::kF10) throw EndProgram{0};
  return key;
}

int ChooseKey(ScreenContext& ctx, std::string_view keys) {
  if (ctx.QuickTour()) {
    ShowTourBanner(ctx);
    TourWaitKey(ctx, true);
    return 1;
  }
  while (true) {
    ClearRows(ctx, 25, 25);
    const std::string key = UpperKey(WaitKey(ctx));
    if (KeyCode(key) == key::kEsc) return 0;
    if (key.size() != 1) continue;
    // keys must be written in capitals because the pressed key is upper-cased first: with "YN", n
    // returns 2.
    const std::size_t at = keys.find(key[0]);
    if (at != std::string_view::npos) return static_cast<int>(at) + 1;
  }
}

std::string HoldLastMessage(ScreenContext& ctx, double seconds) {
  Console& console = ctx.console;
  console.Present();
  constexpr double kStep = 0.1;
  // Rounds up to whole steps: 1.0 second gives 10 and 0.25 gives 3. The small subtraction stops a
  // rounding error from adding a step. Zero seconds returns "" without polling.
  const int steps = static_cast<int>(std::ceil(seconds / kStep - 1e-9));
  for (int step = 0; step < steps; ++step) {
    const std::string key = console.Keys().PollKey();
    if (!key.empty()) return key;
    console.Time().Sleep(kStep);
  }
  return "";
}

void Chime(ScreenContext& ctx, int ruleClass) {
  // Tests the step rather than QuickTour(), so while the step is 0 the rule class alone decides.
  if (ctx.tour.step > 0 || ruleClass == 1 || ruleClass == 3) {
    ctx.console.Audio().Play("o4 L32 C L24 F");
  } else {
    ctx.console.Audio().Play("O4 L32 F L24 C");
  }
}

}  // namespace vt
