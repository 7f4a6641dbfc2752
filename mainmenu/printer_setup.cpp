// SET UP / Change Printer: the printer for screen prints, kept as the second line of vant.bat.
#include <array>
#include <string>

#include "mainmenu/main_menu_session.h"
#include "mainmenu/startup_batch.h"
#include "screen/prompts.h"
#include "screen/zones.h"

namespace vt {

namespace {

struct PrinterChoice {
  std::string_view label;
  std::string_view command;  // the second line of vant.bat
};
constexpr std::array<PrinterChoice, 7> kPrinters = {{
    {"1) IBM Proprinter XL24", "PS I"},
    {"2) IBM 4019 Laser Color", "PS 4"},
    {"3) HP LaserJet", "PS H"},
    {"4) Epson", "PS"},
    {"5) IBM Graphics", "PS"},
    {"6) Other", "PS"},
    {"7) None", "rem"},
}};
constexpr std::string_view kCancel = "8) Cancel - Return to Main Menu";
constexpr int kNoPrinter = 7, kCancelChoice = 8;

// The printer list and its prompt; returns the choice 1 .. 8 (Esc counts as 8), asking again
// after an invalid key.
int AskPrinterChoice(ScreenContext& ctx) {
  TextScreen& s = ctx.Screen();
  for (;;) {
    for (std::size_t i = 0; i < kPrinters.size(); ++i) {
      s.Locate(8 + static_cast<int>(i), 20);
      s.Print(kPrinters[i].label);
    }
    s.Locate(15, 20);
    s.Print(kCancel);
    s.Locate(23, 10);
    s.Print("Enter Printer Number, then Return");
    const std::string key = WaitKey(ctx);
    ShowNotice(ctx, "Please Wait...");
    if (KeyCode(key) == key::kEsc) return kCancelChoice;
    if (key >= "1" && key <= "8") return key[0] - '0';
    Chime(ctx);
    ClearNotice(ctx);
    s.Locate(24, 1);
    s.Print("Invalid choice - please try again      ");
  }
}

}  // namespace

void ChangePrinter(MainMenuSession& s) {
  ScreenContext& ctx = s.ctx;
  TextScreen& screen = ctx.Screen();
  ClearScreen(ctx);
  PrintRow(ctx, "CHANGE ACTIVE PRINTER", 1, 1);
  SetNormalColours(ctx);
  screen.SetPrintArea(3, 24);
  const int choice = AskPrinterChoice(ctx);
  if (choice != kCancelChoice) {
    SetFrameColours(ctx);
    screen.ClearPrintArea();
    const Status written = SetPrinterLine(s.options.directory,
                                          kPrinters[static_cast<std::size_t>(choice - 1)].command);
    screen.ResetPrintArea();
    if (!written) {
      NoticeAndKey(s, "vant.bat was not changed: " + written.message());
    } else if (choice != kNoPrinter) {
      screen.SetPrintArea(3, 24);
      screen.ClearPrintArea();
      screen.ResetPrintArea();
      ShowMessageBox(ctx, "Please restart Vantrel to activate new printer selection",
                     "If printing does not work properly, you may need to reboot your",
                     "computer to clear the old print control sequences from memory.");
      // The suite must be started again; the message stays until a key, so it can be read.
      screen.Locate(24, 1);
      HitAnyKey(ctx);
      s.finished = true;
      return;
    } else {
      screen.SetPrintArea(3, 24);
      screen.ClearPrintArea();
    }
  }
  screen.ResetPrintArea();
  SetNormalColours(ctx);
  ClearScreen(ctx);
}

}  // namespace vt
