// The text pages of the main menu: the quick tour's introduction page (demo.txt), the
// information text (readme.txt) and the order form (order.frm), the last two in the help-file
// format and shown in the help window.
#pragma once

#include <string>

#include "screen/screen_context.h"

namespace vt {

// Clears the screen in the title colours and shows the first 24 lines of a text file on rows
// 1 .. 24 (each cut to the screen's width). A missing file shows an empty page.
void ShowTextPage(ScreenContext& ctx, const std::string& path);

}  // namespace vt
