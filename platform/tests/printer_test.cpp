// The printer as its setting says: lpt1.prn in code page 437 (the bytes as sent, the default)
// or in UTF-8, lpt1.pdf with a page for each form feed and for each picture, or a job for a
// system printer through lp (a stand-in lp records its arguments and input).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/printer_setting.h"
#include "platform/system_services.h"
#include "platform/tests/private_directory.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int PdfPages(const std::string& pdf) {
  const std::regex page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() : dir_(MakePrivateDirectory("vt_printer")) {}
  ~PrinterTest() override { fs::remove_all(dir_); }
  void Use(PrintOutput output, const std::string& lpPrinter = "") {
    ASSERT_EQ(WritePrinterSetting(dir_.string(), PrinterSetting{output, lpPrinter}), "");
  }
  std::string PrinterFile() const { return (dir_ / kPrinterFile).string(); }
  fs::path dir_;
};

// A report line with a box character (179), a page end, and the carriage return a job starts
// with.
constexpr std::string_view kJob = "\r Net Profit \xB3 $1,234\r\n \r\n\fPage 2\r\n";

TEST_F(PrinterTest, TextInCodePage437OrUtf8) {
  {
    FilePrinter printer(PrinterFile());  // no setting: as the printer port took it
    EXPECT_EQ(printer.Where(), "LPT1: (" + PrinterFile() + ")");
    ASSERT_TRUE(printer.Ready() && printer.Write(kJob) && printer.EndJob());
  }
  EXPECT_EQ(ReadAll(PrinterFile()), kJob);
  fs::remove(PrinterFile());
  Use(PrintOutput::kUtf8Text);
  {
    FilePrinter printer(PrinterFile());
    EXPECT_EQ(printer.Where(), "LPT1: (" + PrinterFile() + ", UTF-8 text)");
    ASSERT_TRUE(printer.Write(kJob) && printer.EndJob());
  }
  EXPECT_EQ(ReadAll(PrinterFile()), "\r Net Profit \u2502 $1,234\r\n \r\n\fPage 2\r\n");
}

TEST_F(PrinterTest, PdfPagesOfEveryJobAndPicture) {
  Use(PrintOutput::kPdf);
  FilePrinter printer(PrinterFile());
  const fs::path pdf = dir_ / "lpt1.pdf";
  EXPECT_EQ(printer.Where(), pdf.string());
  ASSERT_TRUE(printer.Ready() && printer.Write(kJob));
  EXPECT_FALSE(fs::exists(pdf));  // written when the job is whole
  ASSERT_TRUE(printer.EndJob());
  std::string file = ReadAll(pdf);
  EXPECT_EQ(file.substr(0, 5), "%PDF-");
  EXPECT_EQ(PdfPages(file), 2);

  // A report printed without form feeds runs on over pages of 64 lines; a chart is a page.
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "line\r\n";
  ASSERT_TRUE(printer.Write(lines) && printer.EndJob());
  Framebuffer chart;
  chart.SetMode(9);
  chart.Line(0, 0, 100, 100, 14);
  ASSERT_TRUE(printer.PrintPicture(chart));
  file = ReadAll(pdf);
  EXPECT_EQ(PdfPages(file), 2 + 2 + 1);
  EXPECT_FALSE(fs::exists(dir_ / "lpt1.pdf.part"));
  EXPECT_FALSE(fs::exists(PrinterFile()));

  // Shift-PrSc of the graphics screen prints the picture instead of saving it.
  TextScreen text;
  EXPECT_EQ(PrintScreen(text, chart, printer, dir_.string()), "Picture printed to " + pdf.string());
  EXPECT_EQ(PdfPages(ReadAll(pdf)), 6);
  EXPECT_FALSE(fs::exists(dir_ / "vtscr001.png"));
}

TEST_F(PrinterTest, SystemPrinterThroughLpWithoutAShell) {
  // A stand-in lp on PATH that keeps its arguments and its input.
  const fs::path bin = dir_ / "bin with blank";
  fs::create_directories(bin);
  const fs::path record = dir_ / "lp.record";
  {
    std::ofstream lp(bin / "lp");
    lp << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << record.string() << "'\ncat >> '"
       << record.string() << "'\n";
  }
  fs::permissions(bin / "lp", fs::perms::owner_all);
  const char* old = std::getenv("PATH");
  const std::string oldPath = old ? old : "";
  ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

  Use(PrintOutput::kSystemPrinter, "office; rm -rf x");
  {
    FilePrinter printer(PrinterFile());
    EXPECT_EQ(printer.Where(), "printer office; rm -rf x (lp)");
    ASSERT_TRUE(printer.Ready() && printer.Write(kJob));
    EXPECT_FALSE(fs::exists(record));  // one job, sent when whole
    ASSERT_TRUE(printer.EndJob());
  }
  // The printer's name is one argument, whatever it holds; the text is UTF-8.
  EXPECT_EQ(ReadAll(record),
            "-t|Vantrel|-d|office; rm -rf x|\r Net Profit \u2502 $1,234\r\n \r\n\fPage 2\r\n");
  EXPECT_FALSE(fs::exists(PrinterFile()));

  // An lp that refuses the job: EndJob says so.
  {
    std::ofstream lp(bin / "lp", std::ios::trunc);
    lp << "#!/bin/sh\ncat > /dev/null\nexit 1\n";
  }
  EXPECT_EQ(SendToSystemPrinter("", "x"), "lp did not take the job (status 1)");
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(PrinterTest, SettingFileReadBackAndUnknownValuesGiveTheDefault) {
  Use(PrintOutput::kSystemPrinter, "office");
  const PrinterSetting read = ReadPrinterSetting(dir_.string());
  EXPECT_EQ(read.output, PrintOutput::kSystemPrinter);
  EXPECT_EQ(read.lpPrinter, "office");
  std::ofstream(dir_ / kPrinterSettingFile) << "output = laser\n";
  EXPECT_EQ(ReadPrinterSetting(dir_.string()).output, PrintOutput::kCp437Text);
  EXPECT_EQ(ReadPrinterSetting((dir_ / "nowhere").string()).output, PrintOutput::kCp437Text);
}

}  // namespace
}  // namespace vt
