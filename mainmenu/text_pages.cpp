/*
 * Puts the menu's text files on the screen or sends them to the printer. The plain page is read
 * and printed line by line here, while the information and the order form go through the help
 * viewer as section 0 of their files. Those two and the printing take their paths from the
 * session's TextFile.
 */
#include "mainmenu/text_pages.h"

#include <fstream>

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

std::string TypeToPrinterCommand(const std::string& path) {
  return "type " + path + " > prn:";
}

void ShowInformation(MainMenuSession& s) {
  ShowHelpSection(s.ctx, s.TextFile("readme.txt"), 0, kMainMenuHelpTopRow);
  ClearScreen(s.ctx);
}

void ViewOrderForm(MainMenuSession& s) {
  ShowHelpSection(s.ctx, s.TextFile("order.frm"), 0, kMainMenuHelpTopRow);
  s.bar.item = 2;
}

void PrintOrderForm(MainMenuSession& s) {
  const std::string form = s.TextFile("order.frm");
  // Checked first because a failed command below is always put down to the printer.
  if (!FileExists(form)) {
    NoticeAndKey(s, "The order form was not printed: order.frm was not found");
  } else if (!s.ctx.console.Programs().Run(TypeToPrinterCommand(form))) {
    NoticeAndKey(s, "The order form was not printed: the printer is not ready");
  }
}

}  // namespace vt
