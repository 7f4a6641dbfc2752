// The text title of the start-up program, shown when the start-up picture cannot be: a double
// box that grows from the top of the screen to the middle, three times over in three colour
// pairs, with the suite's name in the last one.
#pragma once

#include "screen/screen_context.h"

namespace vt {

// The inner width, left column, top row and height (rows below the top line) of box i of the
// growing animation, i = 1 .. kTitleBoxSteps.
struct TitleBox {
  int width, left, top, height;
};
inline constexpr int kTitleBoxSteps = 14;
TitleBox TitleBoxAt(int i);

// Draws the animation and the name, asks for a key and waits for it.
void ShowTextTitle(ScreenContext& ctx);

}  // namespace vt
