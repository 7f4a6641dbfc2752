// SET UP / Change Printer: the printer for screen prints, kept as the second line of vant.bat,
// and where printing goes on this machine (vtprint.ini: lpt1.prn as code page 437 or UTF-8
// text, lpt1.pdf, or a system printer through lp). Every program reads the latter as it
// prints, so no new start is needed.
#include <array>
#include <optional>
#include <string>

#include "mainmenu/main_menu_session.h"
#include "mainmenu/startup_batch.h"
#include "platform/printer_setting.h"
#include "platform/system_services.h"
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

constexpr std::array<std::string_view, 4> kOutputs = {
    "1) lpt1.prn - code page 437 text (as before)",
    "2) lpt1.prn - UTF-8 text",
    "3) lpt1.pdf - PDF pages of the reports and charts",
    "4) System printer (lp)",
};
constexpr PrintOutput kOutputOf[] = {PrintOutput::kCp437Text, PrintOutput::kUtf8Text,
                                     PrintOutput::kPdf, PrintOutput::kSystemPrinter};

// Where printing is to go; nothing (Esc) keeps it as it is. The system printer is offered only
// where lp is installed.
std::optional<PrintOutput> AskPrintOutput(ScreenContext& ctx, const PrinterSetting& current) {
  TextScreen& s = ctx.Screen();
  const bool lp = !FindProgram("lp").empty();
  for (;;) {
    s.Locate(6, 20);
    s.Print("Print to:");
    for (std::size_t i = 0; i < kOutputs.size(); ++i) {
      s.Locate(8 + static_cast<int>(i), 20);
      s.Print(i < 3 || lp ? kOutputs[i] : "4) System printer - lp is not installed");
    }
    s.Locate(20, 10);
    s.Print("Printing goes now to " + DescribePrinterSetting(current));
    s.Locate(23, 10);
    s.Print("Enter Output Number, then Return (Esc keeps it)");
    const std::string key = WaitKey(ctx);
    if (KeyCode(key) == key::kEsc) return std::nullopt;
    if (key >= "1" && key <= (lp ? "4" : "3")) return kOutputOf[key[0] - '1'];
    Chime(ctx);
    s.Locate(24, 1);
    s.Print("Invalid choice - please try again      ");
  }
}

// After a printer was chosen: where its output goes, saved for every program.
void ChoosePrintOutput(ScreenContext& ctx, const MenuFolders& folders) {
  TextScreen& screen = ctx.Screen();
  PrinterSetting setting = ReadPrinterSetting(folders.Directory());
  PrintRow(ctx, "CHANGE ACTIVE PRINTER", 1, 1);
  screen.SetPrintArea(3, 24);
  SetNormalColours(ctx);
  screen.ClearPrintArea();
  const std::optional<PrintOutput> output = AskPrintOutput(ctx, setting);
  screen.ClearPrintArea();
  screen.ResetPrintArea();
  if (output) {
    setting.output = *output;
    const std::string failed = WritePrinterSetting(folders.Directory(), setting);
    if (!failed.empty()) {
      NoticeAndKey(ctx, "Where printing goes was not changed: " + failed);
      return;
    }
  }
  ShowMessageBox(ctx, "Printing goes to " + DescribePrinterSetting(setting) + ".",
                 "The programs take the new choice at their next print; nothing needs",
                 "to be started again.");
  screen.Locate(24, 1);
  HitAnyKey(ctx);
}

}  // namespace

void ChangePrinter(ScreenContext& ctx, const MenuFolders& folders) {
  TextScreen& screen = ctx.Screen();
  ClearScreen(ctx);
  PrintRow(ctx, "CHANGE ACTIVE PRINTER", 1, 1);
  SetNormalColours(ctx);
  screen.SetPrintArea(3, 24);
  const int choice = AskPrinterChoice(ctx);
  if (choice != kCancelChoice) {
    SetFrameColours(ctx);
    screen.ClearPrintArea();
    const Status written = SetPrinterLine(folders.Directory(),
                                          kPrinters[static_cast<std::size_t>(choice - 1)].command);
    screen.ResetPrintArea();
    if (!written) {
      NoticeAndKey(ctx, "vant.bat was not changed: " + written.message());
    } else if (choice != kNoPrinter) {
      ChoosePrintOutput(ctx, folders);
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
