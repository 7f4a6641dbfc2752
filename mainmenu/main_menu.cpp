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
#include "screen/zones.h"
#include "systems/system_files.h"

namespace vt {

namespace {

constexpr int kSystemRecordSize = 68;

int64_t FileLength(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

// Settings at start: a default account when there is none, the colours, and where the bar
// opens — on the quick tour the first time the main menu runs, on Create after that. A folder
// that cannot be written (read-only, full) does not keep the menu from starting: what could
// not be saved is told once the screen is up (unsavedSettings).
Status StartMainMenu(MainMenuSession& s, std::string& unsavedSettings) {
  Status saved = CreateDefaultAccount(s.Path(kAccountFile));
  const std::string configPath = s.Path(kConfigFile);
  Status status = ReadConfig(configPath, s.ctx.config);
  if (!status) return status;
  if (s.ctx.config.tourOffered == 0) {
    s.bar = {kSystemMenu, kQuickTourItem};
    s.ctx.config.tourOffered = 1;
  } else {
    s.bar = {kSystemMenu, kCreateItem};
  }
  if (saved) saved = WriteConfig(configPath, s.ctx.config);
  if (!saved) unsavedSettings = kSettingsNotSaved + saved.message();
  return Status::Ok();
}

constexpr std::size_t kBoxWidth = 78;

void ExitToDos(MainMenuSession& s) {
  TextScreen& screen = s.ctx.Screen();
  screen.ResetPrintArea();
  screen.SetColour(7, 0);
  screen.ClearPrintArea();
  s.finished = true;
}

}  // namespace

std::string ProgramDirectory(const std::string& programPath) {
  namespace fs = std::filesystem;
  fs::path program(programPath);
  if (!program.has_parent_path()) {
    std::error_code ec;
    program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
  }
  return program.parent_path().string();
}

std::string MainMenuSession::Path(const char* name) const {
  return JoinPath(options.directory, name);
}

std::string MainMenuSession::TextFile(const char* name) const {
  const std::string here = Path(name);
  if (FileExists(here)) return here;
  for (const std::string& dir : options.textDirectories) {
    const std::string there = JoinPath(dir, name);
    if (FileExists(there)) return there;
  }
  return here;
}

void MainMenuSession::RunChild(const std::string& commandLine, PauseWhen pause) {
  if (ctx.console.Programs().Run(commandLine, "Hit any key to continue", pause)) return;
  const std::string program = commandLine.substr(0, commandLine.find(' '));
  NoticeAndKey(*this, program + " could not be started (not found next to vtmenu or on the PATH)");
}

void NoticeAndKey(MainMenuSession& s, std::string_view text) {
  // A text too long for the one-line notice goes into the three-line box.
  if (text.size() <= kBoxWidth) {
    ShowNotice(s.ctx, text);
  } else {
    ShowMessageBoxText(s.ctx, text);
  }
  // Inside the frame, left of "M a i n   M e n u": row 25 is the frame's bottom line.
  TextScreen& screen = s.ctx.Screen();
  SetTitleColours(s.ctx);
  screen.Locate(24, 2);
  HitAnyKey(s.ctx);
  screen.Locate(24, 2);
  screen.Print(std::string(std::string_view("Hit any key to continue").size(), ' '));
}

int SavedSystemCount(const MainMenuSession& s) {
  return static_cast<int>(FileLength(s.Path(kCatalogueFile)) / kSystemRecordSize);
}

bool TestResultsExist(const MainMenuSession& s) {
  // The summary as it stands once a replacement that a killed simrun left half done is finished
  // or discarded. Results that cannot be settled (a damaged marker, a folder that cannot be
  // written) go to the report program, which says what is wrong with them, and so do trades or
  // a weekly series whose summary is lost.
  if (!RecoverTestResults(s.options.directory)) return true;
  return FileLength(s.Path(kSummaryFile)) > 0 || FileLength(s.Path(kTransactionFile)) > 0 ||
         FileLength(s.Path(kWeeklySeriesFile)) > 0;
}

void Dispatch(MainMenuSession& s, MainAction action) {
  ScreenContext& ctx = s.ctx;
  switch (action) {
    case MainAction::kSetUpAccount:
      EditAccount(ctx, AccountEditor{.path = s.Path(kAccountFile)});
      ClearScreen(ctx);
      break;
    case MainAction::kHelpInfo:
      ShowInformation(s);
      break;
    case MainAction::kChangePrinter:
      ChangePrinter(s);
      break;
    case MainAction::kChangeDisplay:
      ChangeDisplay(s);
      break;
    case MainAction::kAddToDatabase:
      AddToDatabase(s);
      break;
    case MainAction::kViewStockData:
    case MainAction::kViewIndustryData:
    case MainAction::kViewIndexes:
    case MainAction::kGraphStockData:
      ViewDatabase(s, action);
      break;
    case MainAction::kCreateSystem:
      CreateSystem(s);
      break;
    case MainAction::kModifySystem:
      ModifySystem(s);
      break;
    case MainAction::kTestSystem:
      TestSystem(s);
      break;
    case MainAction::kReportOnTest:
      ReportOnTest(s);
      break;
    case MainAction::kQuickTour:
      RunQuickTour(s);
      break;
    case MainAction::kExit:
      ExitToDos(s);
      break;
    case MainAction::kViewOrderForm:
      ViewOrderForm(s);
      break;
    case MainAction::kPrintOrderForm:
      PrintOrderForm(s);
      break;
  }
}

Status RunMainMenu(Console& console, const MainMenuOptions& options) {
  MainMenuSession s(console, options);
  console.Screen().ResetPrintArea();
  console.Screen().ClearPrintArea();
  std::string unsavedSettings;
  Status status = StartMainMenu(s, unsavedSettings);
  if (!status) return status;
  console.Screen().ShowCursor(false);
  while (!s.finished) {
    DrawMainScreen(s.ctx);
    if (!unsavedSettings.empty()) {
      NoticeAndKey(s, unsavedSettings);
      unsavedSettings.clear();
      DrawMainScreen(s.ctx);
    }
    DrawMenuBar(s.ctx, s.bar, s.tourRunning);
    s.bar = MenuBarSelect(s.ctx, s.bar, s.tourRunning);
    console.Screen().ResetPrintArea();
    Dispatch(s, ItemAt(s.bar).action);
  }
  return Status::Ok();
}

}  // namespace vt
