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

namespace vt {

bool FilePrinter::Ready() {
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool FilePrinter::Write(std::string_view bytes) {
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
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

double SystemClock::SecondsSinceMidnight() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

double SystemClock::MonotonicSeconds() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

Clock::Date SystemClock::Today() const {
  time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SystemClock::Sleep(double seconds) {
  if (present_) present_();
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::istringstream in(commandLine);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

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
  return printer.Ready() && printer.Write(content.str());
}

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

bool ProcessPrograms::Run(const std::string& commandLine, std::string_view pausePrompt,
                          PauseWhen when) {
  if (auto file = TypeToPrinterFile(commandLine)) return CopyFileToPrinter(*file, printer_);
  std::vector<std::string> words = SplitCommandLine(commandLine);
  std::string program = words.empty() ? "" : FindProgram(words[0]);
  if (program.empty()) return false;
  int report[2];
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
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (n > 0) started = false;  // exec failed
    int status = 0;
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
      const bool hidden = (cell.Foreground() & 0x0F) == (cell.Background() & 0x0F);
      row += hidden ? ' ' : static_cast<char>(cell.ch);  // drawn in its own background colour
    }
    row.erase(row.find_last_not_of(' ') + 1);
    out += row + "\r\n";
  }
  return out;
}

std::string PrintScreen(const TextScreen& text, const Framebuffer& pixels, Printer& printer,
                        const std::string& pictureDirectory) {
  if (pixels.Mode() == 0) {
    if (!printer.Ready() || !printer.Write(ScreenAsPrinterText(text)))
      return "Printer not ready - screen not printed";
    if (auto* file = dynamic_cast<FilePrinter*>(&printer))
      return "Screen printed to LPT1: (" + file->Path() + ")";
    return "Screen printed to LPT1:";
  }
  if (pictureDirectory.empty()) return "Picture not saved";
  namespace fs = std::filesystem;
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
