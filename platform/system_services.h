// The parts of the machine that are the same for every backend: the real clock, the printer as
// a file, child programs, and Shift-PrSc.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/framebuffer.h"

namespace vt {

// LPT1: as a file of the current directory to which the bytes are appended as sent.
inline constexpr const char* kPrinterFile = "lpt1.prn";

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path = kPrinterFile) : path_(std::move(path)) {}
  bool Ready() override;
  bool Write(std::string_view bytes) override;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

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
