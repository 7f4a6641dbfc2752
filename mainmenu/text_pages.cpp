#include "mainmenu/text_pages.h"

#include <fstream>
#include <vector>

#include "data/record_file.h"
#include "mainmenu/main_menu_session.h"
#include "screen/help_viewer.h"
#include "screen/zones.h"

namespace vt {

void ShowTextPage(ScreenContext& ctx, const std::string& path) {
  TextScreen& s = ctx.Screen();
  SetTitleColours(ctx);
  ClearScreen(ctx);
  std::ifstream in(path, std::ios::binary);
  std::string line;
  for (int row = 1; row <= 24 && std::getline(in, line); ++row) {
    // The file is opened in binary, so a CR before the line feed is still there and would be
    // printed as a character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    s.Locate(row, 1);
    s.Print(line.substr(0, static_cast<std::size_t>(s.Columns())));
  }
}

void ShowInformation(ScreenContext& ctx, const MenuFolders& folders) {
  ShowHelpSection(ctx, folders.TextFile("readme.txt"), 0, kMainMenuHelpTopRow);
  ClearScreen(ctx);
}

int ViewOrderForm(ScreenContext& ctx, const MenuFolders& folders) {
  ShowHelpSection(ctx, folders.TextFile("order.frm"), 0, kMainMenuHelpTopRow);
  return 2;
}

// The form itself, section 0 of order.frm (without the file's comment line and the section's
// ":0" line), goes to the printer as one job: its lines ended by CR LF and a form feed after
// the last. Nothing is built into a command line, so any path of the file will do.
void PrintOrderForm(ScreenContext& ctx, const MenuFolders& folders) {
  const std::string form = folders.TextFile("order.frm");
  std::vector<std::string> lines;
  if (!FileExists(form)) {
    NoticeAndKey(ctx, "The order form was not printed: order.frm was not found");
    return;
  }
  if (!ReadHelpSection(form, 0, lines)) {
    NoticeAndKey(ctx, "The order form was not printed: order.frm holds no form (no section :0)");
    return;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  text += "\f";
  Printer& printer = ctx.console.Lpt1();
  if (!printer.Ready() || !printer.Write(text) || !printer.EndJob()) {
    NoticeAndKey(ctx, "The order form was not printed: the printer is not ready");
    return;
  }
  NoticeAndKey(ctx, "The order form was printed to " + printer.Where());
}

}  // namespace vt
