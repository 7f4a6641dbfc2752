// vtdemo: shows each procedure of the shared screen library, and one graphics screen, so that
// a person can look at them in a real terminal. "vtdemo D" runs a short quick tour of it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/run_program.h"
#include "screen/account_editor.h"
#include "screen/demo/demo_data.h"
#include "screen/demo/demo_screens.h"
#include "screen/menu_definitions.h"
#include "screen/menu_engine.h"
#include "screen/prompts.h"
#include "screen/rule_listing.h"
#include "screen/zones.h"

namespace {

// The tour script (menu 1 item 1, then menu 1 item 8, then menu 0: the end), then menus 1 and
// 2 with their header lines and items.
constexpr const char* kDemoMenus[] = {
    " 1,1, 1,8, 0,0",
    " SCREEN LIBRARY DEMONSTRATION, Choose a procedure to look at,"
    " F1=Help  \xB3  F7=Review Rules  \xB3  Esc=End",
    " Zones and message box,0, Notice and prompts,0, Number entry,0,"
    " Account set-up,0, Stock list,0, Industry group list,0, Rule review,0,"
    " Rule construction window,0, Stock chart (graphics),0, A sub-menu,0",
    " SUB-MENU, F10 asks Are You Sure?,"
    " F1=Help  \xB3  F10=First Menu  \xB3  Esc=Back Up,"
    " Rising chime,0, Falling chime,0, Back to the first menu,0",
};

// A working directory of the program's own for the account file and the help file.
struct DemoFiles {
  std::filesystem::path directory;
  DemoFiles() {
    directory = std::filesystem::temp_directory_path() /
                ("vtdemo_" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "vtdemo.hlp", std::ios::binary) << vt::demo::DemoHelpText();
  }
  ~DemoFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

void SubMenu(vt::ScreenContext& ctx) {
  ctx.currentMenu = 2;
  ctx.highlightedItem = 1;
  while (ctx.currentMenu == 2) {
    vt::DrawScreenFrame(ctx);
    vt::DrawMenu(ctx);
    const int choice = vt::MenuSelect(ctx);
    if (choice == vt::kMenuBack || choice == 3) ctx.currentMenu = 1;
    if (choice == 1) ctx.currentRuleClass = 1;
    if (choice == 2) ctx.currentRuleClass = 2;
    if (choice == 1 || choice == 2) vt::Chime(ctx);
  }
}

int RunDemo(vt::Console& console, const std::string& argument) {
  DemoFiles files;
  vt::ScreenContext ctx(console);
  vt::ApplyColourTable(ctx.config);
  ctx.config.textColumns = 80;
  ctx.programArgument = argument;
  ctx.programTitle = "VANTREL SCREEN DEMONSTRATION";
  ctx.itemRowOffset = 6;
  ctx.helpFilePath = (files.directory / "vtdemo.hlp").string();
  ctx.accountPath = (files.directory / vt::kAccountFile).string();
  const auto stocks = vt::demo::DemoStocks();
  const auto groups = vt::demo::DemoIndustries();
  const vt::StoredSystem rules = vt::demo::DemoSystem();
  ctx.stocks = &stocks;
  ctx.stockListSize = static_cast<int>(stocks.size());
  ctx.industries = &groups;
  ctx.industryListSize = static_cast<int>(groups.size());
  ctx.rulesInMemory = true;
  ctx.memorySystem = &rules;
  if (vt::Status s = vt::CreateDefaultAccount(ctx.accountPath); !s) {
    std::fprintf(stderr, "vtdemo: %s\n", s.message().c_str());
    return 1;
  }
  const vt::Status loaded = vt::LoadMenuDefinitions(
      ctx, vt::SplitDefinitionList({kDemoMenus[0], kDemoMenus[1], kDemoMenus[2], kDemoMenus[3]}), 3,
      {{1, 10}, {2, 3}}, true);
  if (!loaded) {
    std::fprintf(stderr, "vtdemo: %s\n", loaded.message().c_str());
    return 1;
  }
  if (ctx.QuickTour()) ctx.tourStep = 1;
  ctx.currentMenu = 1;
  ctx.highlightedItem = 1;
  while (ctx.currentMenu == 1) {
    vt::DrawScreenFrame(ctx);
    vt::DrawMenu(ctx);
    const int choice = vt::MenuSelect(ctx);
    if (choice == vt::kMenuBack) break;
    const int menuAfter = ctx.currentMenu;  // in the tour: the menu of the next step
    ctx.currentMenu = 1;
    switch (choice) {
      case 1:
        vt::demo::ShowZones(ctx);
        break;
      case 2:
        vt::demo::ShowNoticeAndPrompts(ctx);
        break;
      case 3:
        vt::demo::ShowNumberEntry(ctx);
        break;
      case 4:
        vt::EditAccount(ctx);
        break;
      case 5:
        vt::demo::ShowStockList(ctx);
        break;
      case 6:
        vt::demo::ShowIndustryList(ctx);
        break;
      case 7:
        vt::ReviewRules(ctx);
        break;
      case 8:
        vt::demo::ShowConstruction(ctx);
        break;
      case 9:
        vt::demo::ShowChart(ctx);
        break;
      case 10:
        SubMenu(ctx);
        break;
      default:
        break;
    }
    if (ctx.QuickTour() && menuAfter != 1) break;  // the tour script is over
    ctx.currentMenu = 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string argument = argc > 1 ? argv[1] : "";
  if (argument != "" && argument != "D") {
    std::fprintf(stderr, "usage: vtdemo [D]\n  D  a short quick tour\n");
    return 2;
  }
  return vt::RunProgram([&](vt::Console& console) { return RunDemo(console, argument); });
}
