/*
 * Reads, writes and describes the small file that says where printing goes. Reading starts from a
 * default PrinterSetting and lets each known key override it, so whatever the file leaves out
 * keeps its default. Writing builds the whole text first, puts it in a temporary file and renames
 * that over the old one. Both directions take the output words from OutputWord, so what is written
 * can be read back.
 */
#include "platform/printer_setting.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vt {

namespace {

std::string Trim(const std::string& text) {
  // The CR is in the set because getline leaves it on a line ended by CR LF: " pdf\r" becomes
  // "pdf".
  const std::size_t b = text.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return text.substr(b, text.find_last_not_of(" \t\r") - b + 1);
}

std::string InDirectory(const std::string& directory, const char* name) {
  return directory.empty() ? name : (std::filesystem::path(directory) / name).string();
}

const char* OutputWord(PrintOutput output) {
  switch (output) {
    case PrintOutput::kUtf8Text:
      return "utf8";
    case PrintOutput::kPdf:
      return "pdf";
    case PrintOutput::kSystemPrinter:
      return "lp";
    case PrintOutput::kCp437Text:
      break;
  }
  return "cp437";
}

}  // namespace

std::string DescribePrinterSetting(const PrinterSetting& setting) {
  switch (setting.output) {
    case PrintOutput::kUtf8Text:
      return "lpt1.prn as UTF-8 text";
    case PrintOutput::kPdf:
      return "lpt1.pdf (PDF pages)";
    case PrintOutput::kSystemPrinter:
      return setting.lpPrinter.empty() ? "the default printer through lp"
                                       : "printer " + setting.lpPrinter + " through lp";
    case PrintOutput::kCp437Text:
      break;
  }
  return "lpt1.prn as code page 437 text";
}

PrinterSetting ReadPrinterSetting(const std::string& directory) {
  PrinterSetting setting;
  std::ifstream in(InDirectory(directory, kPrinterSettingFile));
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.find('=');
    // This also passes over the heading that WritePrinterSetting puts first, which has no equals
    // sign.
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (key == "output") {
      for (PrintOutput o : {PrintOutput::kCp437Text, PrintOutput::kUtf8Text, PrintOutput::kPdf,
                            PrintOutput::kSystemPrinter}) {
        // An unknown word matches none of the four and leaves the output as it was.
        if (value == OutputWord(o)) setting.output = o;
      }
    } else if (key == "lp-printer") {
      setting.lpPrinter = value;
    }
  }
  return setting;
}

std::string WritePrinterSetting(const std::string& directory, const PrinterSetting& setting) {
  const std::string path = InDirectory(directory, kPrinterSettingFile);
  // In the same directory as the target, so that the rename stays within one file system.
  const std::string temporary = path + ".part";
  std::ostringstream text;
  text << "# Where Vantrel prints: cp437 or utf8 (text in lpt1.prn), pdf (lpt1.pdf), lp\n"
       << "output = " << OutputWord(setting.output) << "\n";
  if (!setting.lpPrinter.empty()) text << "lp-printer = " << setting.lpPrinter << "\n";
  {
    // The block closes the stream before the rename below.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text.str()) || !out.flush()) {
      // The reason is taken first, since removing the file may change errno.
      const std::string reason = std::strerror(errno);
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return std::string(kPrinterSettingFile) + ": cannot be written (" + reason + ")";
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    return std::string(kPrinterSettingFile) + ": cannot be written (" + reason + ")";
  }
  return "";
}

}  // namespace vt
