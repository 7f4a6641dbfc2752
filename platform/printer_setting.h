// Where printing goes: the setting kept in vtprint.ini beside the printer file, chosen with
// SET UP / Change Printer. Without the file, printing goes to lpt1.prn in code page 437, as the
// PC's printer port took it.
//
// vtprint.ini is UTF-8 text of "key = value" lines:
//   output = cp437 | utf8 | pdf | lp
//   lp-printer = NAME        (lp only; without it the system's default printer)
#pragma once

#include <string>

namespace vt {

inline constexpr const char* kPrinterSettingFile = "vtprint.ini";

enum class PrintOutput {
  kCp437Text,      // lpt1.prn, the bytes as sent (code page 437, CR LF, form feeds)
  kUtf8Text,       // lpt1.prn, the same text in UTF-8 (CR, LF and form feed kept)
  kPdf,            // lpt1.pdf, the pages of this program's print jobs (text and pictures)
  kSystemPrinter,  // each print job sent to a printer of the system through lp (UTF-8)
};

struct PrinterSetting {
  PrintOutput output = PrintOutput::kCp437Text;
  std::string lpPrinter;  // "" = the system's default printer
};

// The setting of a directory ("" = the current one); a missing or unreadable file, or an
// unknown output, gives the default.
PrinterSetting ReadPrinterSetting(const std::string& directory);
// The setting in words: "lpt1.prn as code page 437 text", "lpt1.pdf (PDF pages)",
// "printer NAME through lp".
std::string DescribePrinterSetting(const PrinterSetting& setting);
// Writes the setting as a whole (a temporary file renamed over the old one); "" when written,
// else what went wrong.
std::string WritePrinterSetting(const std::string& directory, const PrinterSetting& setting);

}  // namespace vt
