/*
 * Connects the programs to the system: printing to a file, a PDF or lp, the clock, running other
 * programs, and printing the screen. A print job opens with the first Write, which fixes the
 * setting for the whole job, and closes with EndJob, where PDF pages are written and lp is given
 * its text. Text for the printer file is appended at once instead. Other programs are found by
 * FindProgram and started with fork and exec, between callbacks that give up the console and take
 * it back.
 */
#include "platform/system_services.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/picture_output.h"
#include "text/cp437.h"

namespace vt {

namespace {

// Opens the file for each call and appends. A write may take only part of the bytes, so the loop
// goes on from where the last one stopped; the result is true only if all were written and the
// close succeeded.
bool AppendToFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = ::close(fd) == 0 && done == bytes.size();
  return ok;
}

// Tests by really opening the file, so a missing one is created empty.
bool CanAppendTo(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string DirectoryOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

// Converts the runs between control characters and copies CR, LF, FF and tab unchanged, as code
// page 437 also has pictures at those codes. "A\r\nB" is handled as "A", CR, an empty run, LF,
// "B".
std::string PrinterTextAsUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  std::size_t start = 0;
  // The extra pass at i == size converts the run after the last control character.
  for (std::size_t i = 0; i <= cp437.size(); ++i) {
    const bool control = i < cp437.size() && (cp437[i] == '\r' || cp437[i] == '\n' ||
                                              cp437[i] == '\f' || cp437[i] == '\t');
    if (i == cp437.size() || control) {
      out += Cp437ToUtf8(cp437.substr(start, i - start));
      if (control) out += cp437[i];
      start = i + 1;
    }
  }
  return out;
}

std::string SendToSystemPrinter(const std::string& lpPrinter, std::string_view job) {
  const std::string lp = FindProgram("lp");
  if (lp.empty()) return "lp was not found";
  std::vector<std::string> words = {"lp", "-t", "Vantrel"};
  if (!lpPrinter.empty()) words.insert(words.end(), {"-d", lpPrinter});
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must not change until exec has used them.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int input[2];
  // Close-on-exec keeps lp from inheriting the write end, with which it would never see the end of
  // its own input. The copy that dup2 makes as standard input stays open.
  if (pipe2(input, O_CLOEXEC) != 0) return "lp could not be started";
  struct sigaction ignore {
  }, oldPipe{};
  ignore.sa_handler = SIG_IGN;
  // If lp quits before reading everything, write then fails with an error instead of the signal
  // ending this program.
  sigaction(SIGPIPE, &ignore, &oldPipe);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], 0);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);  // "request id is ..." would land on the screen
      dup2(null, 2);
    }
    execv(lp.c_str(), argv.data());
    // Not exit, which would run the parent's exit handlers and flush its copied buffers a second
    // time.
    _exit(127);
  }
  ::close(input[0]);
  size_t done = 0;
  while (pid > 0 && done < job.size()) {
    ssize_t n = ::write(input[1], job.data() + done, job.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(input[1]);
  int status = 0;
  // The write end is closed before this wait, because lp reads up to the end of its input before
  // it can finish.
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  sigaction(SIGPIPE, &oldPipe, nullptr);
  if (pid <= 0) return "lp could not be started";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // An end by a signal is reported as 128 plus its number, as shells do: signal 9 gives 137.
    return "lp did not take the job (status " +
           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + ")";
  }
  // lp can report success without having read everything, so the count is checked as well.
  return done == job.size() ? "" : "lp did not take the whole job";
}

FilePrinter::~FilePrinter() {
  EndJob();
}

// An open job keeps the setting it began with; a change to the file takes effect with the next
// job.
PrinterSetting FilePrinter::Setting() const {
  return jobOpen_ ? job_ : ReadPrinterSetting(DirectoryOf(path_));
}

std::string FilePrinter::PdfPath() const {
  return std::filesystem::path(path_).replace_extension(".pdf").string();
}

bool FilePrinter::Ready() {
  switch (Setting().output) {
    case PrintOutput::kPdf:
      // Pages are gathered in memory until EndJob, so there is nothing to test yet.
      return true;
    case PrintOutput::kSystemPrinter:
      return !FindProgram("lp").empty();
    case PrintOutput::kCp437Text:
    case PrintOutput::kUtf8Text:
      break;
  }
  return CanAppendTo(path_);
}

// For PDF and lp, true means only that the bytes were gathered; whether they could be printed is
// known at EndJob. The caller may split the text anywhere, since one byte of code page 437 is one
// character.
bool FilePrinter::Append(std::string_view bytes) {
  switch (job_.output) {
    case PrintOutput::kUtf8Text:
      return AppendToFile(path_, PrinterTextAsUtf8(bytes));
    case PrintOutput::kPdf:
      pdf_.AddText(bytes);
      return true;
    case PrintOutput::kSystemPrinter:
      lpJob_ += PrinterTextAsUtf8(bytes);
      return true;
    case PrintOutput::kCp437Text:
      break;
  }
  return AppendToFile(path_, bytes);
}

bool FilePrinter::Write(std::string_view bytes) {
  if (!jobOpen_) {
    job_ = ReadPrinterSetting(DirectoryOf(path_));
    jobOpen_ = true;
  }
  return Append(bytes);
}

bool FilePrinter::PrintPicture(const Framebuffer& picture) {
  if (Setting().output != PrintOutput::kPdf || picture.Width() <= 0) return false;
  // Opens a job without text. With no open job, EndJob below would return at once and the PDF
  // would not be written.
  if (!jobOpen_) Write("");
  pdf_.AddPicture(picture);
  return EndJob();
}

bool FilePrinter::EndJob() {
  if (!jobOpen_) return true;
  // Cleared first, so that a second call, such as the destructor's, finds nothing to do even when
  // this one fails.
  jobOpen_ = false;
  if (job_.output == PrintOutput::kPdf) {
    pdf_.EndPage();
    // pdf_ keeps its pages, so every job writes the whole file again, with this printer's earlier
    // pages before the new ones.
    return WritePdf(PdfPath(), pdf_.Pages()).empty();
  }
  if (job_.output == PrintOutput::kSystemPrinter) {
    const std::string job = std::move(lpJob_);
    // A moved-from string has no defined content, so it is emptied for the next job. The text is
    // dropped even if lp refuses it.
    lpJob_.clear();
    return job.empty() || SendToSystemPrinter(job_.lpPrinter, job).empty();
  }
  return true;
}

std::string FilePrinter::Where() const {
  const PrinterSetting setting = Setting();
  switch (setting.output) {
    case PrintOutput::kUtf8Text:
      return "LPT1: (" + path_ + ", UTF-8 text)";
    case PrintOutput::kPdf:
      return PdfPath();
    case PrintOutput::kSystemPrinter:
      return setting.lpPrinter.empty() ? "the default printer (lp)"
                                       : "printer " + setting.lpPrinter + " (lp)";
    case PrintOutput::kCp437Text:
      break;
  }
  return "LPT1: (" + path_ + ")";
}

double SystemClock::SecondsSinceMidnight() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  // Local time with its fraction: 13:30:15.5 gives 46800 + 1800 + 15.5 = 48615.5.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

// Setting the system's clock does not make this one jump, and its zero point is arbitrary, so only
// differences between two readings mean anything.
double SystemClock::MonotonicSeconds() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

Clock::Date SystemClock::Today() const {
  time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The C library counts years from 1900 and months from 0.
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SystemClock::Sleep(double seconds) {
  // Shown before the wait, so the user sees the latest screen during it, and even when the time is
  // zero.
  if (present_) present_();
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::istringstream in(commandLine);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Recognises the DOS way of printing a file and returns the file's name: "TYPE report.txt > PRN:"
// gives "report.txt". Command and device may be in either case, and any other command line gives
// nullopt, so that it is run as a program.
std::optional<std::string> TypeToPrinterFile(const std::string& commandLine) {
  std::vector<std::string> w = SplitCommandLine(commandLine);
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  // "type file > prn:" and "type file >prn:"
  if (w.size() == 4 && w[2] == ">") w[2] += w[3], w.pop_back();
  if (w.size() != 3 || lower(w[0]) != "type") return std::nullopt;
  std::string target = lower(w[2]);
  if (target != ">prn:" && target != ">prn" && target != ">lpt1:" && target != ">lpt1")
    return std::nullopt;
  return w[1];
}

bool CopyFileToPrinter(const std::string& path, Printer& printer) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream content;
  content << in.rdbuf();
  // The chain stops at the first step that fails, so a printer that is not ready is sent nothing.
  return printer.Ready() && printer.Write(content.str()) && printer.EndJob();
}

// A name with a slash is taken as a path and not searched for. Other names are looked for beside
// this program's own executable first, then along PATH, so the suite's programs find each other
// without being installed. "" means not found.
std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path beside = self.parent_path() / name;
    if (access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty entry in PATH stands for the current directory.
    std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

namespace {
std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}
}  // namespace

// Runs a command and waits for it. The result tells whether it started, not whether it succeeded;
// a failing exit status only decides about the pause.
bool ProcessPrograms::Run(const std::string& commandLine, std::string_view pausePrompt,
                          PauseWhen when) {
  if (auto file = TypeToPrinterFile(commandLine)) return CopyFileToPrinter(*file, printer_);
  std::vector<std::string> words = SplitCommandLine(commandLine);
  std::string program = words.empty() ? "" : FindProgram(words[0]);
  if (program.empty()) return false;
  int report[2];
  // The pipe tells whether exec worked. Close-on-exec shuts the child's write end when exec
  // succeeds, so the parent reads 0 bytes; when exec fails, the child sends its errno first.
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  if (leave_) leave_();
  // The child gets Ctrl-C; this program waits without being ended by it.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  std::vector<char*> argv = Argv(words);
  pid_t pid = fork();
  if (pid == 0) {
    // Ignored signals stay ignored across exec, so the child has to restore the defaults itself.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    execv(program.c_str(), argv.data());
    int error = errno;
    ssize_t ignored = ::write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  ::close(report[1]);
  bool started = pid > 0;
  bool failed = false;
  if (started) {
    int error = 0;
    ssize_t n;
    // Ends only once every write end is closed, which is why the parent closes its own copy before
    // reading.
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (n > 0) started = false;  // exec failed
    int status = 0;
    // Also needed when exec failed, or the ended child would stay behind as a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  ::close(report[0]);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  const bool pause = when == PauseWhen::kAlways || failed;
  if (started && pause && !pausePrompt.empty() && pause_) pause_(pausePrompt);
  if (enter_) enter_();
  return started;
}

// On success this never returns, as the new program takes over the process. Coming back from execv
// means it failed, so the console is taken up again.
bool ProcessPrograms::Replace(const std::string& commandLine) {
  std::vector<std::string> words = SplitCommandLine(commandLine);
  std::string program = words.empty() ? "" : FindProgram(words[0]);
  if (program.empty()) return false;
  if (leave_) leave_();
  std::vector<char*> argv = Argv(words);
  execv(program.c_str(), argv.data());
  if (enter_) enter_();
  return false;
}

std::string ScreenAsPrinterText(const TextScreen& text) {
  std::string out;
  for (int r = 1; r <= text.Rows(); ++r) {
    std::string row;
    for (int c = 1; c <= text.Columns(); ++c) {
      const Cell cell = text.At(r, c);
      // Only the low four bits of the colours are compared. Text that cannot be seen on the screen
      // is printed as spaces.
      const bool hidden = (cell.Foreground() & 0x0F) == (cell.Background() & 0x0F);
      row += hidden ? ' ' : static_cast<char>(cell.ch);  // drawn in its own background colour
    }
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased and only
    // CR LF remains.
    row.erase(row.find_last_not_of(' ') + 1);
    out += row + "\r\n";
  }
  return out;
}

// A text screen is printed as a job of its own. A graphics screen is first offered to the printer
// and saved as a PNG file if that fails. The result is the message for the user in either case.
std::string PrintScreen(const TextScreen& text, const Framebuffer& pixels, Printer& printer,
                        const std::string& pictureDirectory) {
  if (pixels.Mode() == 0) {
    if (!printer.Ready() || !printer.Write(ScreenAsPrinterText(text)) || !printer.EndJob())
      return "Printer not ready - screen not printed";
    return "Screen printed to " + printer.Where();
  }
  // A printer that takes pictures (PDF pages) prints the chart; otherwise it is saved.
  if (printer.PrintPicture(ComposePicture(pixels, text)))
    return "Picture printed to " + printer.Where();
  if (pictureDirectory.empty()) return "Picture not saved";
  namespace fs = std::filesystem;
  // Takes the first free number, so earlier pictures are kept: with 001 and 002 present, the new
  // one is vtscr003.png.
  for (int n = 1; n <= 999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "vtscr%03d.png", n);
    fs::path path = fs::path(pictureDirectory) / name;
    std::error_code ec;
    if (fs::exists(path, ec)) continue;
    Framebuffer picture = ComposePicture(pixels, text);
    if (!picture.SavePng(path.string()))
      return std::string("Picture could not be saved as ") + name;
    return std::string("Picture saved as ") + name;
  }
  return "Picture not saved: vtscr001.png .. vtscr999.png all exist";
}

}  // namespace vt
