#include "mainmenu/display_setup.h"

#include "data/settings_files.h"
#include "mainmenu/main_menu_session.h"
#include "screen/prompts.h"
#include "screen/views/screen_config.h"
#include "screen/zones.h"

namespace vt {

void ApplyDisplayType(ConfigRecord& config, DisplayType type) {
  int mode = config.graphicsMode;
  if (type == DisplayType::kColour) {
    ApplyColourTable(config);
    if (mode == 11) mode = 12;
    if (mode == 10) mode = 9;
    // A display without the memory for a second page in mode 8 would be held to mode 8 here; a
    // terminal has no pages, so mode 9 stays.
  } else {
    ApplyMonochromeTable(config);
    if (mode == 12) mode = 11;
    if (mode == 8 || mode == 9) mode = 10;
  }
  ApplyGraphicsMode(config, mode);
}

namespace {

// Asks for the display type until 1 or 2 is pressed; each other key shows the question again
// below the last one.
DisplayType AskDisplayType(ScreenContext& ctx) {
  TextScreen& s = ctx.Screen();
  s.Locate(8, 10);
  for (;;) {
    s.PrintLine("Enter type of display:");
    s.NewLine();
    s.PrintLine("        1) Color");
    s.PrintLine("        2) Monochrome");
    const std::string key = WaitKey(ctx);
    if (key == "1") return DisplayType::kColour;
    if (key == "2") return DisplayType::kMonochrome;
    s.Locate(s.CursorRow(), 10);
  }
}

}  // namespace

void ChangeDisplay(ScreenContext& ctx, const MenuFolders& folders) {
  SetNormalColours(ctx);
  ClearScreen(ctx);
  PrintRow(ctx, "CHANGE DISPLAY TYPE", 1, 1);
  SetNormalColours(ctx);
  ConfigRecord config = DefaultConfig();
  const std::string path = folders.Path(kConfigFile);
  Status status = ReadConfig(path, config);
  if (status) {
    ApplyDisplayType(config, AskDisplayType(ctx));
    ctx.console.Gfx().SetMode(0);
    status = WriteConfig(path, config);
  }
  if (!status) {
    NoticeAndKey(ctx, "The display type was not changed: " + status.message());
  } else {
    ctx.config = ScreenConfigOf(config);
  }
  SetNormalColours(ctx);
  ClearScreen(ctx);
}

}  // namespace vt
