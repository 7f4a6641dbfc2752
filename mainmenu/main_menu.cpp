#include "mainmenu/main_menu.h"

#include <filesystem>
#include <vector>

#include "data/record_file.h"
#include "data/results_files.h"
#include "data/settings_files.h"
#include "mainmenu/main_menu_session.h"
#include "mainmenu/main_screen.h"
#include "screen/prompts.h"
#include "screen/views/account_editor.h"
#include "screen/views/screen_config.h"
#include "screen/zones.h"
#include "systems/system_files.h"

namespace vt {

namespace {

constexpr int kSystemRecordSize = 68;

// A file that is missing or can't be measured counts as length 0, so the callers see "no systems"
// or "no results" instead of an error.
int64_t FileLength(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

// Settings at start: a default account when there is none, the colours, and where the bar
// opens — on the quick tour the first time the main menu runs, on Create after that. A folder
// that cannot be written (read-only, full) does not keep the menu from starting: what could
// not be saved is told once the screen is up (unsavedSettings).
Status StartMainMenu(ScreenContext& ctx, const MenuFolders& folders, BarPosition& bar,
                     std::string& unsavedSettings) {
  Status saved = CreateDefaultAccount(folders.Path(kAccountFile));
  const std::string configPath = folders.Path(kConfigFile);
  ConfigRecord config = DefaultConfig();
  Status status = ReadConfig(configPath, config);
  ctx.config = ScreenConfigOf(config);
  if (!status) return status;
  if (config.tourOffered == 0) {
    bar = {kSystemMenu, kQuickTourItem};
    config.tourOffered = 1;
  } else {
    bar = {kSystemMenu, kCreateItem};
  }
  if (saved) saved = WriteConfig(configPath, config);
  if (!saved) unsavedSettings = kSettingsNotSaved + saved.message();
  return Status::Ok();
}

constexpr std::size_t kBoxWidth = 78;

void ExitToDos(ScreenContext& ctx) {
  TextScreen& screen = ctx.Screen();
  screen.ResetPrintArea();
  screen.SetColour(7, 0);
  screen.ClearPrintArea();
}

}  // namespace

std::string ProgramDirectory(const std::string& programPath) {
  namespace fs = std::filesystem;
  fs::path program(programPath);
  // A bare name such as "vtmenu" was found through the PATH and says nothing about its place, so
  // the link of the running process is read instead. "./vtmenu" has a parent and gives ".". An
  // empty result means that the directory couldn't be found.
  if (!program.has_parent_path()) {
    std::error_code ec;
    program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
  }
  return program.parent_path().string();
}

std::string MenuFolders::Path(const char* name) const {
  return JoinPath(options.directory, name);
}

std::string MenuFolders::TextFile(const char* name) const {
  const std::string here = Path(name);
  if (FileExists(here)) return here;
  for (const std::string& dir : options.textDirectories) {
    const std::string there = JoinPath(dir, name);
    if (FileExists(there)) return there;
  }
  return here;
}

void RunChild(ScreenContext& ctx, const std::string& commandLine, PauseWhen pause) {
  if (ctx.console.Programs().Run(commandLine, "Hit any key to continue", pause)) return;
  const std::string program = commandLine.substr(0, commandLine.find(' '));
  NoticeAndKey(ctx, program + " could not be started (not found next to vtmenu or on the PATH)");
}

void NoticeAndKey(ScreenContext& ctx, std::string_view text) {
  // A text too long for the one-line notice goes into the three-line box.
  if (text.size() <= kBoxWidth) {
    ShowNotice(ctx, text);
  } else {
    ShowMessageBoxText(ctx, text);
  }
  // Inside the frame, left of "M a i n   M e n u": row 25 is the frame's bottom line.
  TextScreen& screen = ctx.Screen();
  SetTitleColours(ctx);
  screen.Locate(24, 2);
  HitAnyKey(ctx);
  screen.Locate(24, 2);
  screen.Print(std::string(std::string_view("Hit any key to continue").size(), ' '));
}

int SavedSystemCount(const MenuFolders& folders) {
  return static_cast<int>(FileLength(folders.Path(kCatalogueFile)) / kSystemRecordSize);
}

bool TestResultsExist(const MenuFolders& folders) {
  // The summary as it stands once a replacement that a killed simrun left half done is finished
  // or discarded. Results that cannot be settled (a damaged marker, a folder that cannot be
  // written) go to the report program, which says what is wrong with them, and so do trades or
  // a weekly series whose summary is lost.
  if (!RecoverTestResults(folders.Directory())) return true;
  return FileLength(folders.Path(kSummaryFile)) > 0 ||
         FileLength(folders.Path(kTransactionFile)) > 0 ||
         FileLength(folders.Path(kWeeklySeriesFile)) > 0;
}

EntryResult Dispatch(ScreenContext& ctx, const MenuFolders& folders, BarPosition bar,
                     MainAction action) {
  EntryResult next{bar, false};
  switch (action) {
    case MainAction::kSetUpAccount:
      EditAccount(ctx, AccountEditor{.path = folders.Path(kAccountFile)});
      ClearScreen(ctx);
      break;
    case MainAction::kHelpInfo:
      ShowInformation(ctx, folders);
      break;
    case MainAction::kChangePrinter:
      ChangePrinter(ctx, folders);
      break;
    case MainAction::kChangeDisplay:
      ChangeDisplay(ctx, folders);
      break;
    case MainAction::kAddToDatabase:
      AddToDatabase(ctx);
      break;
    case MainAction::kViewStockData:
    case MainAction::kViewIndustryData:
    case MainAction::kViewIndexes:
    case MainAction::kGraphStockData:
      ViewDatabase(ctx, folders, action);
      break;
    case MainAction::kCreateSystem:
      next.bar.item = CreateSystem(ctx, folders);
      break;
    case MainAction::kModifySystem:
      next.bar.item = ModifySystem(ctx, folders);
      break;
    case MainAction::kTestSystem:
      next.bar.item = TestSystem(ctx, folders);
      break;
    case MainAction::kReportOnTest:
      ReportOnTest(ctx, folders);
      break;
    case MainAction::kQuickTour:
      next.bar = RunQuickTour(ctx, folders, bar);
      break;
    case MainAction::kExit:
      ExitToDos(ctx);
      next.finished = true;
      break;
    case MainAction::kViewOrderForm:
      next.bar.item = ViewOrderForm(ctx, folders);
      break;
    case MainAction::kPrintOrderForm:
      PrintOrderForm(ctx, folders);
      break;
  }
  return next;
}

Status RunMainMenu(Console& console, const MainMenuOptions& options) {
  ScreenContext ctx(console);
  const MenuFolders folders{options};
  BarPosition bar;
  console.Screen().ResetPrintArea();
  console.Screen().ClearPrintArea();
  std::string unsavedSettings;
  Status status = StartMainMenu(ctx, folders, bar, unsavedSettings);
  if (!status) return status;
  console.Screen().ShowCursor(false);
  for (bool finished = false; !finished;) {
    DrawMainScreen(ctx);
    if (!unsavedSettings.empty()) {
      NoticeAndKey(ctx, unsavedSettings);
      unsavedSettings.clear();
      DrawMainScreen(ctx);
    }
    DrawMenuBar(ctx, bar, false);
    bar = MenuBarSelect(ctx, bar, false);
    console.Screen().ResetPrintArea();
    const EntryResult next = Dispatch(ctx, folders, bar, ItemAt(bar).action);
    bar = next.bar;
    finished = next.finished;
  }
  return Status::Ok();
}

}  // namespace vt
