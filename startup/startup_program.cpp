#include "startup/startup_program.h"

#include <array>
#include <filesystem>

#include "data/record_file.h"
#include "data/settings_files.h"
#include "screen/prompts.h"
#include "screen/screen_context.h"
#include "screen/views/display_mode.h"
#include "screen/views/screen_config.h"
#include "screen/zones.h"
#include "startup/start_picture.h"
#include "startup/startup_config.h"
#include "startup/text_title.h"

namespace vt {

namespace {

constexpr const char* kSubtitle = "Trading systems, built and tested week by week";

// A terminal smaller than the text screen shows the request to enlarge it (keys typed meanwhile
// are dropped); what it can show is only known once it has been enlarged, so the modes are
// looked at after that. A window of the usual 80 x 24 would otherwise show no mode at all.
void WaitUntilTheScreenFits(ScreenContext& ctx) {
  Console& console = ctx.console;
  const TextScreen& s = ctx.Screen();
  for (;;) {
    const DisplayCapabilities display = console.Capabilities();
    const bool sizeKnown = display.columns > 0 && display.rows > 0;
    if (!display.terminal || !sizeKnown ||
        (display.columns >= s.Columns() && display.rows >= s.Rows())) {
      return;
    }
    console.Keys().PollKey();
    console.Time().Sleep(0.1);
  }
}

// The mode from the command line, or the one the display shows; with none, the user is told
// that charts may not work.
int SelectDisplayMode(ScreenContext& ctx, const std::string& commandLine) {
  if (std::optional<int> mode = ModeFromCommandLine(commandLine)) return *mode;
  WaitUntilTheScreenFits(ctx);
  const int mode = DetectDisplayMode(ctx.console.Capabilities());
  if (mode == 0) {
    TextScreen& s = ctx.Screen();
    SetNormalColours(ctx);
    s.PrintLine("Graphics adapter not found. May not be able to Graph.");
    HitAnyKey(ctx);
    s.NewLine();
  }
  return mode;
}

// The directory of the first candidate that holds a picture file, or "" when none does.
std::string PictureDirectory(const std::vector<std::string>& candidates) {
  for (const std::string& dir : candidates) {
    if (FileExists(JoinPath(dir, kLeftPictureFile)) ||
        FileExists(JoinPath(dir, kRightPictureFile))) {
      return dir.empty() ? "." : dir;
    }
  }
  return "";
}

// Shows the start-up picture in mode 9 and waits for a key; false, with nothing shown, when the
// display cannot show mode 9 or either half is missing or damaged.
bool ShowStartPicture(ScreenContext& ctx, const std::vector<std::string>& candidates) {
  if (!DisplayShowsMode(ctx.console.Capabilities(), 9)) return false;
  const std::string dir = PictureDirectory(candidates);
  std::array<PictureHalf, 2> halves;
  if (dir.empty() || !LoadStartPicture(dir, halves)) return false;
  Graphics& g = ctx.console.Gfx();
  g.SetMode(9);
  DrawStartPicture(g, halves);
  // What the suite is for and what to do next, as text over the picture (so that it stays
  // readable however the terminal shows graphics).
  TextScreen& s = ctx.Screen();
  s.SetColour(15, 0);
  s.Locate(7, 1);
  PrintCentred(ctx, kSubtitle);
  s.Locate(24, 1);
  PrintCentred(ctx, "Press any key to begin");
  WaitKey(ctx);
  return true;
}

}  // namespace

std::vector<std::string> PictureDirectories(const std::string& programPath) {
  namespace fs = std::filesystem;
  std::vector<std::string> dirs = {"."};
  fs::path program(programPath);
  if (!program.has_parent_path()) {
    std::error_code ec;
    program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return dirs;
  }
  if (program.has_parent_path()) dirs.push_back(program.parent_path().string());
  return dirs;
}

Status RunStartup(Console& console, const StartupOptions& options) {
  ScreenContext ctx(console);
  const std::string configPath = JoinPath(options.directory, kConfigFile);
  ConfigRecord config = DefaultConfig();
  Status s = OpenStartupConfig(configPath, config);
  ctx.config = ScreenConfigOf(config);
  if (!s) return s;

  StoreDisplayMode(config, SelectDisplayMode(ctx, options.commandLine));
  s = SaveStartupConfig(configPath, config);
  ctx.config = ScreenConfigOf(config);
  if (!s) return Status::Error("cannot write " + configPath + ": " + s.message());

  if (!ShowStartPicture(ctx, options.pictureDirectories)) ShowTextTitle(ctx);
  if (!console.Programs().Replace("vtmenu")) {
    console.Gfx().SetMode(0);
    return Status::Error("the main menu vtmenu was not found next to vtstart or on the PATH");
  }
  return Status::Ok();
}

}  // namespace vt
