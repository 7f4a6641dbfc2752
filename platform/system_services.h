// The parts of the machine that are the same for every backend: the real clock, the printer as
// a file, child programs, and Shift-PrSc.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/printed_pages.h"
#include "platform/printer_setting.h"

namespace vt {

// LPT1: as a file of the current directory to which the bytes are appended as sent.
inline constexpr const char* kPrinterFile = "lpt1.prn";

// LPT1: as the printer setting of the file's directory (printer_setting.h) says: appended to
// the printer file as sent (code page 437, the default) or in UTF-8; pages of a PDF file beside
// it (lpt1.pdf, holding every job this program printed, written as each job ends); or each job
// sent to a system printer through lp. The setting is read as a job starts.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path = kPrinterFile) : path_(std::move(path)) {}
  ~FilePrinter() override;  // a job still open is ended
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;
  bool Ready() override;
  bool Write(std::string_view bytes) override;
  bool EndJob() override;
  bool PrintPicture(const Framebuffer& picture) override;
  std::string Where() const override;
  const std::string& Path() const { return path_; }
  std::string PdfPath() const;

 private:
  PrinterSetting Setting() const;
  bool Append(std::string_view bytes);

  std::string path_;
  bool jobOpen_ = false;
  PrinterSetting job_;  // the setting of the job being printed
  PrintedPages pdf_;    // every page this program printed to PDF
  std::string lpJob_;   // the open job for lp, in UTF-8
};

// Printer bytes in UTF-8: the code-page-437 characters converted, CR, LF, FF and tab kept.
std::string PrinterTextAsUtf8(std::string_view cp437);

// Sends a job to a system printer: lp (found on PATH) is run without a shell, the job on its
// standard input ("-d NAME" when a printer is named); "" when lp took it, else what went wrong.
std::string SendToSystemPrinter(const std::string& lpPrinter, std::string_view job);

// The time of day and the date of this machine. Sleep calls `present` first.
class SystemClock : public Clock {
 public:
  explicit SystemClock(std::function<void()> present = {}) : present_(std::move(present)) {}
  double SecondsSinceMidnight() const override;
  double MonotonicSeconds() const override;
  Date Today() const override;
  void Sleep(double seconds) override;

 private:
  std::function<void()> present_;
};

// Splits a command line on blanks.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// "type order.frm > prn:" (also lpt1:): the file named, or nullopt for another command.
std::optional<std::string> TypeToPrinterFile(const std::string& commandLine);
// Copies a file to the printer as "type file > prn:" does; false when it cannot be read or the
// printer is not ready.
bool CopyFileToPrinter(const std::string& path, Printer& printer);

// Finds a suite program: next to the running program first, then on PATH; "" when not found.
std::string FindProgram(const std::string& name);

// Child programs as processes: Run forks and executes the program and waits for it, calling
// `leave` before (the terminal is handed over), `pause` with the prompt when it is to be shown,
// and `enter` after (taken back); Replace executes it in place of this process.
class ProcessPrograms : public ChildPrograms {
 public:
  ProcessPrograms(Printer& printer, std::function<void()> leave, std::function<void()> enter,
                  std::function<void(std::string_view prompt)> pause = {})
      : printer_(printer),
        leave_(std::move(leave)),
        enter_(std::move(enter)),
        pause_(std::move(pause)) {}
  bool Run(const std::string& commandLine, std::string_view pausePrompt = {},
           PauseWhen when = PauseWhen::kAlways) override;
  bool Replace(const std::string& commandLine) override;

 private:
  Printer& printer_;
  std::function<void()> leave_, enter_;
  std::function<void(std::string_view)> pause_;
};

// Shift-PrSc. In text mode the screen's rows (trailing blanks dropped, each ended by CR LF) go
// to the printer; in a graphics mode the picture is saved as the first free vtscrNNN.png of
// `pictureDirectory` (nothing is saved when it is empty). Returns the status message.
std::string PrintScreen(const TextScreen& text, const Framebuffer& pixels, Printer& printer,
                        const std::string& pictureDirectory);
std::string ScreenAsPrinterText(const TextScreen& text);

}  // namespace vt
