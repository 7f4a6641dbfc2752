// The shared prompts: the key choice, the number entry, the confirmation and the chime.
#include "screen/prompts.h"

#include <unistd.h>

#include <optional>

#include "screen/tests/screen_fixture.h"
#include "screen/zones.h"

namespace vt {
namespace {

using testing::ScreenTest;

class ScreenPrompts : public ScreenTest {};

TEST_F(ScreenPrompts, ChooseKeyUD) {
  struct Case {
    const char* keys;
    int result;
  };
  for (const Case c : {Case{"u", 1}, Case{"U", 1}, Case{"d", 2}, Case{"D", 2}, Case{"{Esc}", 0},
                       Case{"x{Down}{Enter}d", 2}}) {
    Keys(c.keys);
    EXPECT_EQ(ChooseKey(ctx_, "UD"), c.result) << c.keys;
    EXPECT_EQ(console_.KeysLeft(), 0u) << c.keys;
  }
}

TEST_F(ScreenPrompts, InputNumberBoundsAndKeys) {
  struct Case {
    const char* keys;
    double low, high;
    std::optional<double> value;  // none: left with Esc
    size_t keysLeft;
  };
  const Case cases[] = {
      {"50{Enter}", 1, 99, 50, 0},
      {"150{Enter}42{Enter}", 1, 99, 42, 0},  // too high: asked again
      {"-5{Enter}7{Enter}", 1, 99, 7, 0},     // too low: asked again
      {"{Esc}", 1, 99, std::nullopt, 0},
      {"1-2{Enter}", 1, 99, 12, 0},     // "-" only as the first character
      {"-3x-{Enter}", -10, 10, -3, 0},  // letters and a second "-" are ignored
      {"2.5{Enter}", 0, 10, 2.5, 0},
      {"12{Backspace}3{Enter}", 1, 99, 13, 0},
      {"1234567890{Enter}", 0, 1e10, 1234567890, 1},  // the tenth digit ends the entry
      {"{Enter}5{Enter}", 1, 99, 5, 0},               // empty counts as 0: too low
      {"{Enter}", 0, 99, 0, 0},
  };
  for (const Case& c : cases) {
    Keys(c.keys);
    ClearRows(ctx_, 1, 25);
    console_.Screen().Locate(24, 1);
    const NumberInput entry = InputNumber(ctx_, c.low, c.high);
    EXPECT_EQ(entry.Escaped(), !c.value) << c.keys;
    if (c.value) {
      EXPECT_EQ(entry.value, *c.value) << c.keys;
    }
    EXPECT_EQ(console_.KeysLeft(), c.keysLeft) << c.keys;
    console_.AddKeys("");  // drop nothing; keys left over are consumed below
    while (console_.KeysLeft() > 0) console_.Keys().WaitKey();
  }
}

TEST_F(ScreenPrompts, InputNumberScreen) {
  RecordScreens();
  Keys("150{Enter}-5{Enter}42{Enter}");
  ClearRows(ctx_, 1, 25);
  console_.Screen().Locate(24, 20);
  EXPECT_EQ(InputNumber(ctx_, 1, 99).value, 42);
  EXPECT_TRUE(Seen("Value too high. Please try again."));
  EXPECT_TRUE(Seen("Value too low. Please try again"));
  // The prompt starts at the caller's column, every attempt again; the field follows it.
  const std::string prompt = "( 1 to 99  - Esc to Redo):";
  EXPECT_EQ(Cells(24, 20, 19 + static_cast<int>(prompt.size())), prompt);
  const int field = 20 + static_cast<int>(prompt.size());
  EXPECT_EQ(Cells(24, field, field + 2), "42_");  // width: the larger of " 99" and "-5"
  EXPECT_EQ(At(24, field).attr, Attr(ctx_.config.statusFg, ctx_.config.statusBg));
  EXPECT_EQ(Trimmed(18), "");  // the notice is cleared
  EXPECT_FALSE(console_.Screen().CursorVisible());
  EXPECT_EQ(GoldenAtWait(5, "input_number_too_high"), "");
  EXPECT_EQ(Golden("input_number"), "");
}

TEST_F(ScreenPrompts, EmptyEntryOnBackTesterScreens) {
  Keys("{Enter}");
  EXPECT_EQ(InputNumber(ctx_, 1, 99, EmptyEntry::kEnds).end, NumberInput::End::kEmpty);
}

TEST_F(ScreenPrompts, QuickTourAnswersForTheUser) {
  ctx_.tour.active = true;
  Keys("x");
  EXPECT_EQ(InputNumber(ctx_, 5, 99).value, 1);
  EXPECT_NE(Row(25).find("QUICK TOUR"), std::string::npos);
  Keys("x");
  EXPECT_EQ(ChooseKey(ctx_, "UD"), 1);
  Keys("d");  // upper-cased to D, which is F10
  EXPECT_THROW(ChooseKey(ctx_, "UD"), EndProgram);
  Keys("{F10}");
  EXPECT_THROW(InputNumber(ctx_, 1, 9), EndProgram);
}

TEST_F(ScreenPrompts, ConfirmationAndPauses) {
  Keys("y");
  EXPECT_EQ(AskAreYouSure(ctx_), "Y");
  EXPECT_EQ(Trimmed(18), "");
  EXPECT_EQ(Trimmed(24), "");
  Keys("x");
  console_.Screen().Locate(10, 5);
  HitAnyKey(ctx_);
  EXPECT_EQ(Cells(10, 5, 27), "Hit any key to continue");
  ctx_.config.textColumns = 40;
  Keys("x");
  console_.Screen().Locate(11, 5);
  HitAnyKey(ctx_);
  EXPECT_EQ(Cells(11, 5, 20), "Hit any key     ");
  RecordScreens();
  Keys("x");
  ShowNotAvailable(ctx_);
  EXPECT_TRUE(Seen("This feature not yet available"));
  EXPECT_EQ(GoldenAtWait(4, "not_available"), "");
  EXPECT_EQ(Trimmed(18), "");
}

TEST_F(ScreenPrompts, LastMessageStaysForASecondOrUntilAKey) {
  const double start = console_.Time().MonotonicSeconds();
  EXPECT_EQ(HoldLastMessage(ctx_), "");
  EXPECT_NEAR(console_.Time().MonotonicSeconds() - start, 1.0, 0.05);
  Keys("{Wait*3}x");
  const double second = console_.Time().MonotonicSeconds();
  EXPECT_EQ(HoldLastMessage(ctx_), "x");  // the key is taken
  EXPECT_LT(console_.Time().MonotonicSeconds() - second, 0.5);
  EXPECT_EQ(console_.KeysLeft(), 0u);
}

TEST_F(ScreenPrompts, ChimeRisesForBuyAndDuringTheTour) {
  Chime(ctx_, 2);
  Chime(ctx_, 3);
  ctx_.tour.step = 5;
  Chime(ctx_, 4);
  EXPECT_EQ(console_.TunesPlayed(),
            (std::vector<std::string>{"O4 L32 F L24 C", "o4 L32 C L24 F", "o4 L32 C L24 F"}));
}

}  // namespace
}  // namespace vt
