// The 40-column title field.
#include "screen/title_field.h"

#include <unistd.h>

#include "screen/tests/screen_fixture.h"
#include "screen/zones.h"

namespace vt {
namespace {

using testing::ScreenTest;

class ScreenTitleField : public ScreenTest {};

TEST_F(ScreenTitleField, TypedLineWithBackspaceAndTheLimit) {
  RecordScreens();
  ClearRows(ctx_, 1, 25);
  Keys("ABC{Backspace}D{F2}{Enter}");
  EXPECT_EQ(ReadTitle(ctx_, 25), "ABD");          // extended keys are not text
  EXPECT_EQ(GoldenAtWait(3, "title_field"), "");  // "AB" typed, the cursor after it
  Keys(std::string(45, 'x') + "{Enter}");
  EXPECT_EQ(ReadTitle(ctx_, 23), std::string(40, 'x'));
  EXPECT_FALSE(console_.Screen().CursorVisible());
}

TEST_F(ScreenTitleField, TheRestOfTheRowIsCleared) {
  RecordScreens();
  ClearRows(ctx_, 1, 25);
  PrintRow(ctx_, std::string(80, 'k'), 25, 0);  // what the row showed before
  Keys("AB{Enter}");
  EXPECT_EQ(ReadTitle(ctx_, 25), "AB");
  EXPECT_EQ(Cells(25, 41, 80), std::string(40, ' '));
  EXPECT_EQ(At(25, 41).attr, Attr(ctx_.config.statusFg, ctx_.config.statusBg));
  EXPECT_EQ(GoldenAtWait(2, "title_field_row_cleared"), "");  // "A" typed
}

}  // namespace
}  // namespace vt
