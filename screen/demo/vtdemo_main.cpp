// vtdemo: shows each procedure of the shared screen library, and one graphics screen, so that
// a person can look at them in a real terminal. "vtdemo D" runs a short quick tour of it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/run_program.h"
#include "screen/demo/demo_data.h"
#include "screen/demo/demo_screens.h"
#include "screen/menu_engine.h"
#include "screen/prompts.h"
#include "screen/views/account_editor.h"
#include "screen/views/rule_listing.h"
#include "screen/views/screen_config.h"

namespace {

using vt::MenuKeyAction;

// The keys every menu of the demonstration has; F10 on the first menu leaves it like Esc.
vt::KeyTable FirstMenuKeys() {
  return {{{vt::key::kF1, "F1=Help", MenuKeyAction::kHelp},
           {vt::key::kF7, "F7=Review Rules", MenuKeyAction::kReview},
           {vt::key::kEsc, "Esc=End", MenuKeyAction::kBack},
           {vt::key::kF10, "", MenuKeyAction::kBack}},
          vt::kWideKeySeparator};
}

vt::KeyTable SubMenuKeys() {
  return {{{vt::key::kF1, "F1=Help", MenuKeyAction::kHelp},
           {vt::key::kF10, "F10=First Menu", MenuKeyAction::kConfirmFirstMenu},
           {vt::key::kEsc, "Esc=Back Up", MenuKeyAction::kBack},
           {vt::key::kF7, "", MenuKeyAction::kReview}},
          vt::kWideKeySeparator};
}

const vt::Menu& FirstMenu() {
  static const vt::Menu kMenu = {
      .number = 1,
      .title = "SCREEN LIBRARY DEMONSTRATION",
      .subtitle = "Choose a procedure to look at",
      .items = {{"Zones and message box"},
                {"Notice and prompts"},
                {"Number entry"},
                {"Account set-up"},
                {"Stock list"},
                {"Industry group list"},
                {"Rule review"},
                {"Rule construction window"},
                {"Stock chart (graphics)"},
                {"A sub-menu"}},
      .keys = FirstMenuKeys(),
  };
  return kMenu;
}

const vt::Menu& SubMenu() {
  static const vt::Menu kMenu = {
      .number = 2,
      .title = "SUB-MENU",
      .subtitle = "F10 asks Are You Sure?",
      .items = {{"Rising chime"}, {"Falling chime"}, {"Back to the first menu"}},
      .keys = SubMenuKeys(),
  };
  return kMenu;
}

// The tour: menu 1 item 1, then menu 1 item 8, then the end.
const std::vector<vt::TourStep> kDemoTour = {{1, 1}, {1, 8}, {0, 0}};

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

// The sub-menu until it is left: Esc, a confirmed F10 or its third item.
void RunSubMenu(vt::ScreenContext& ctx, const vt::MenuProgram& program) {
  int highlighted = 1;
  while (true) {
    const vt::MenuChoice choice = vt::ShowMenu(ctx, program, SubMenu(), highlighted);
    if (!choice.IsItem() && !choice.Is(vt::MenuChoice::Kind::kNothing)) return;
    if (choice.IsItem() && choice.item == 3) return;
    if (choice.IsItem() && (choice.item == 1 || choice.item == 2)) vt::Chime(ctx, choice.item);
  }
}

int RunDemo(vt::Console& console, const std::string& argument) {
  DemoFiles files;
  vt::ScreenContext ctx(console);
  vt::ConfigRecord config = vt::DefaultConfig();
  vt::ApplyColourTable(config);
  config.textColumns = 80;
  ctx.config = vt::ScreenConfigOf(config);
  ctx.programTitle = "VANTREL SCREEN DEMONSTRATION";
  if (argument == "D") ctx.tour = {true, 1, kDemoTour};
  const vt::demo::DemoData data;
  const std::string accountPath = (files.directory / vt::kAccountFile).string();
  if (vt::Status s = vt::CreateDefaultAccount(accountPath); !s) {
    std::fprintf(stderr, "vtdemo: %s\n", s.message().c_str());
    return 1;
  }
  const vt::RuleSource rules = vt::RuleSource::InMemory(data.system);
  vt::MenuProgram program;
  program.itemRowOffset = 6;
  program.helpFile = (files.directory / "vtdemo.hlp").string();
  program.review = [&] { vt::ReviewRules(ctx, rules); };
  int highlighted = 1;
  while (true) {
    const vt::MenuChoice choice = vt::ShowMenu(ctx, program, FirstMenu(), highlighted);
    if (choice.Is(vt::MenuChoice::Kind::kBack)) break;
    const int menuAfter = ctx.tour.NextMenu();  // in the tour: the menu of the next step
    switch (choice.IsItem() ? choice.item : 0) {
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
        vt::EditAccount(ctx, {.path = accountPath, .promptLines = argument.empty()});
        break;
      case 5:
        vt::demo::ShowStockList(ctx, data);
        break;
      case 6:
        vt::demo::ShowIndustryList(ctx, data);
        break;
      case 7:
        vt::ReviewRules(ctx, rules);
        break;
      case 8:
        vt::demo::ShowConstruction(ctx);
        break;
      case 9:
        vt::demo::ShowChart(ctx);
        break;
      case 10:
        RunSubMenu(ctx, program);
        break;
      default:
        break;
    }
    if (ctx.QuickTour() && menuAfter != 1) break;  // the tour script is over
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
