// The terminal backend. The only file that knows termios and the signals of a terminal.
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/cell_pictures.h"
#include "platform/key_decoder.h"
#include "platform/music.h"
#include "platform/picture_output.h"
#include "platform/terminal_replies.h"
#include "platform/too_small_message.h"

namespace vt {
namespace {

// State shared with the signal handlers (one terminal per process).
struct termios g_saved, g_raw;
int g_inFd = 0, g_outFd = 1;
volatile sig_atomic_t g_installed = 0;  // termios saved, handlers installed
volatile sig_atomic_t g_entered = 0;    // raw mode and alternate screen on
volatile sig_atomic_t g_resized = 0, g_continued = 0;
// Self-pipe: handlers write to end 1 and ReadInput polls end 0 beside the keyboard. Both stay -1
// when there is no pipe, and Wake then does nothing.
int g_wake[2] = {-1, -1};
// Filled once by SetUpTerminal, because a signal handler may not build a std::string. Each
// sequence has to fit in 64 bytes.
char g_enterBytes[64], g_leaveBytes[64];
size_t g_enterLength = 0, g_leaveLength = 0;

constexpr int kTerminateSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Entry i holds the action replaced for kFatalSignals[i], so the size and order must follow that
// list; g_oldTerminate pairs with kTerminateSignals the same way.
struct sigaction g_oldFatal[5];
struct sigaction g_oldTerminate[4], g_oldStop, g_oldContinue, g_oldResize;

// Goes on after partial writes and interruptions but gives up on any other error, whereas
// TerminalConsole::Write waits when the descriptor is full.
void WriteRaw(const char* bytes, size_t length) {  // async-signal-safe
  while (length > 0) {
    ssize_t n = ::write(g_outFd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n, length -= static_cast<size_t>(n);
  }
}

void EnterTerminal() {  // async-signal-safe
  if (!g_installed) return;
  tcsetattr(g_inFd, TCSANOW, &g_raw);
  WriteRaw(g_enterBytes, g_enterLength);
  g_entered = 1;
}

// Works once per EnterTerminal: g_entered is cleared first, so the destructor, the exit hook and a
// signal handler can each call it without sending the sequence twice.
void LeaveTerminal() {  // async-signal-safe
  if (!g_installed || !g_entered) return;
  g_entered = 0;
  WriteRaw(g_leaveBytes, g_leaveLength);
  tcsetattr(g_inFd, TCSANOW, &g_saved);
}

// The write end is non-blocking, so a full pipe cannot hang a handler. A byte lost that way does
// no harm: others are already waiting, and the flags carry the news.
void Wake() {
  if (g_wake[1] >= 0) {
    char c = 1;
    ssize_t ignored = ::write(g_wake[1], &c, 1);
    (void)ignored;
  }
}

// The signal is blocked while its own handler runs, so the raised copy stays pending until the
// return and then ends the process by the default action. The parent sees a death by that signal,
// not a normal exit.
void OnTerminate(int sig) {
  LeaveTerminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnStop(int) {
  // Remembers whether the terminal was ours. If it was lent to a child program, it must not be
  // taken back on continue.
  int wasEntered = g_entered;
  LeaveTerminal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  struct sigaction mine {};
  // The default action has to be in place and SIGTSTP unblocked before the raise; otherwise the
  // raise would come back here or stay pending instead of stopping the process.
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here until continued
  sigaction(SIGTSTP, &mine, nullptr);
  if (wasEntered) EnterTerminal();
  g_continued = 1;
  Wake();
}

// Also covers a stop by SIGSTOP, which cannot be caught, so the terminal was never given back.
// After OnStop, g_entered is still 0 when this runs, and OnStop itself enters the terminal again.
void OnContinue(int) {
  if (g_entered) tcsetattr(g_inFd, TCSANOW, &g_raw);  // the shell may have changed the modes
  g_continued = 1;
  Wake();
}

void OnResize(int) {
  g_resized = 1;
  Wake();
}

void OnFatal(int sig) {
  LeaveTerminal();
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == sig) sigaction(sig, &g_oldFatal[i], nullptr);
  // Returning re-raises the fault (or lets abort go on) under the previous handler.
}

// The monotonic clock at the resolution of the system tick (a few milliseconds): enough for
// frame and key-read intervals, at a fraction of the cost of the precise clock, which counts
// for a display that polls the keyboard after every stock.
std::chrono::nanoseconds CoarseNow() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The empty mask blocks no other signals during the handler. Without SA_RESTART in flags, an
// interrupted system call fails with EINTR, which the read and write loops here allow for.
void Install(void (*handler)(int), int sig, struct sigaction* old, int flags = 0) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, old);
}

void SetUpTerminal(int inFd, int outFd) {
  g_inFd = inFd, g_outFd = outFd;
  // Must be read before raw mode is set, since these are the modes LeaveTerminal puts back.
  tcgetattr(inFd, &g_saved);
  g_raw = g_saved;
  // With ICRNL off Enter arrives as CR, and with IXON off Ctrl-S and Ctrl-Q arrive as keys instead
  // of halting output.
  g_raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  // Without output processing a line feed no longer returns to column one, so text written in raw
  // mode needs an explicit CR.
  g_raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Keeping ISIG means Ctrl-C and Ctrl-Z still arrive as SIGINT and SIGTSTP and reach the handlers
  // below.
  g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);  // ISIG stays
  g_raw.c_cflag |= CS8;
  // A read returns as soon as one byte is there; timeouts are left to poll.
  g_raw.c_cc[VMIN] = 1;
  g_raw.c_cc[VTIME] = 0;
  std::string enter = EnterSequence(), leave = LeaveSequence();
  std::memcpy(g_enterBytes, enter.data(), g_enterLength = enter.size());
  std::memcpy(g_leaveBytes, leave.data(), g_leaveLength = leave.size());
  // O_CLOEXEC keeps the pipe out of executed programs. O_NONBLOCK serves both ends: Wake never
  // blocks, and the drain loop in ReadInput ends when the pipe is empty.
  if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  // Set only now, when the saved modes, both sequences and the pipe are ready, and before the
  // first handler that relies on them.
  g_installed = 1;
  for (size_t i = 0; i < std::size(kTerminateSignals); ++i)
    Install(OnTerminate, kTerminateSignals[i], &g_oldTerminate[i]);
  // SA_NODEFER leaves the signal unblocked in its handler. A second fault inside LeaveTerminal
  // enters OnFatal again, where g_entered is already 0, so it goes straight to restoring the
  // previous action.
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    Install(OnFatal, kFatalSignals[i], &g_oldFatal[i], SA_NODEFER);
  Install(OnStop, SIGTSTP, &g_oldStop);
  Install(OnContinue, SIGCONT, &g_oldContinue, SA_RESTART);
  Install(OnResize, SIGWINCH, &g_oldResize, SA_RESTART);
  // The exit hook is registered once per process, however many consoles are made one after
  // another.
  static bool atExitRegistered = false;
  if (!atExitRegistered) std::atexit(LeaveTerminal);
  atExitRegistered = true;
}

// LeaveTerminal must come first because it does nothing once g_installed is 0. The old handlers go
// back before the pipe is closed, so none of ours can write to a closed descriptor.
void TearDownTerminal() {
  LeaveTerminal();
  for (size_t i = 0; i < std::size(kTerminateSignals); ++i)
    sigaction(kTerminateSignals[i], &g_oldTerminate[i], nullptr);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &g_oldFatal[i], nullptr);
  sigaction(SIGTSTP, &g_oldStop, nullptr);
  sigaction(SIGCONT, &g_oldContinue, nullptr);
  sigaction(SIGWINCH, &g_oldResize, nullptr);
  g_installed = 0;
  for (int& fd : g_wake)
    if (fd >= 0) ::close(fd), fd = -1;
}

}  // namespace

class TerminalConsole::KeyboardPart : public Keyboard {
 public:
  explicit KeyboardPart(TerminalConsole& c) : c_(c) {}
  std::string WaitKey() override { return c_.WaitKeyImpl(); }
  std::string PollKey() override { return c_.PollKeyImpl(); }

 private:
  TerminalConsole& c_;
};

class TerminalConsole::SoundPart : public Sound {
 public:
  explicit SoundPart(TerminalConsole& c) : c_(c) {}
  // A macro with at least one note gives a single bell, however long the tune; one without notes
  // is silent.
  void Play(std::string_view macro) override {
    if (!ParseMusicMacro(macro).notes.empty()) Beep();
  }
  void Beep() override { c_.Write("\a"); }

 private:
  TerminalConsole& c_;
};

// The callbacks capture `this` and run only after construction. Both throws come before the
// terminal is touched, which matters because the destructor does not run for a constructor that
// throws.
TerminalConsole::TerminalConsole(TerminalOptions options)
    : options_(std::move(options)),
      printer_(options_.printerPath),
      clock_([this] { Present(); }),
      programs_(
          printer_, [this] { Suspend(); }, [this] { Resume(); },
          [this](std::string_view prompt) { PauseOnNormalScreen(prompt); }),
      keyboard_(std::make_unique<KeyboardPart>(*this)),
      sound_(std::make_unique<SoundPart>(*this)) {
  tty_ = isatty(options_.inFd) && isatty(options_.outFd);
  if (options_.requireTerminal && !tty_)
    throw std::runtime_error(
        "Vantrel needs a terminal: standard input and output are not one "
        "(set VANTREL_KEYS to run from a key script instead)");
  // The saved modes and handlers are process-wide. A second console would save the raw modes as
  // the ones to restore.
  if (g_installed) throw std::runtime_error("only one terminal console at a time");
  ColourOutput colours = options_.colours.value_or(
      ColourOutputFor(std::getenv("TERM"), std::getenv("NO_COLOR"), std::getenv("COLORTERM")));
  // A forced truecolor of 0 or 1 overrides the detected depth, but never brings colour back to an
  // output that has none.
  if (options_.truecolor >= 0 && colours != ColourOutput::kNone)
    colours = options_.truecolor == 1 ? ColourOutput::kTruecolor : ColourOutput::kSixteen;
  presenter_ = ScreenPresenter(colours);
  display_.colourBits = colours == ColourOutput::kTruecolor ? 24
                        : colours == ColourOutput::kNone    ? 0
                                                            : 4;
  // The text screen follows the graphics mode's text grid; a mode that is not in the table, as
  // when graphics end, gives 80 by 25.
  pixels_.OnModeChange([this](int mode) {
    const GraphicsModeInfo* info = FindGraphicsMode(mode);
    screen_.SetMode(info ? info->textColumns : 80, info ? info->textRows : 25);
  });
  // Graphics detection: a mode counts as available when the terminal can show its text grid.
  pixels_.OnlyModesThat([this](const GraphicsModeInfo& m) { return ModeFitsDisplay(m, display_); });
  // On a terminal these are only a fallback, kept when QuerySize cannot read the real size.
  display_.columns = options_.columns, display_.rows = options_.rows;
  frameInterval_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(options_.frameSeconds));
  // Over pipes the interval is 0, so the test in PollKeyImpl never holds a read back.
  double keyRead = options_.keyReadSeconds.value_or(tty_ ? kKeyReadSecondsOnATerminal : 0);
  keyReadInterval_ =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(keyRead));
  display_.terminal = tty_;
  if (tty_) {
    // The order matters: the modes are saved before they are changed, and DetectPictures needs raw
    // mode, or the replies would be echoed and held back until a newline.
    SetUpTerminal(options_.inFd, options_.outFd);
    EnterTerminal();
    QuerySize();
    DetectPictures();
  } else {
    g_outFd = options_.outFd;
    Write(EnterSequence());
    // Nothing is asked over pipes, so pixel pictures come only from an explicit choice; kAuto
    // falls to cell glyphs.
    display_.sixel = options_.pictures == TerminalOptions::Pictures::kSixel;
    display_.kittyGraphics = options_.pictures == TerminalOptions::Pictures::kKitty;
    display_.inlineImages = options_.pictures == TerminalOptions::Pictures::kITerm2;
    display_.graphics = options_.pictures != TerminalOptions::Pictures::kNone;
    display_.cellGlyphs = CellGlyphsFor(options_.pictures, std::getenv("TERM"));
    display_.cellWidth = options_.cellWidth, display_.cellHeight = options_.cellHeight;
  }
  // A terminal that shows pixels is sent pictures drawn again at its own size from the strokes.
  pixels_.KeepStrokes(ShowsPixels(display_));
}

TerminalConsole::~TerminalConsole() {
  if (tty_) {
    TearDownTerminal();
  } else {
    // LeaveTerminal does nothing without SetUpTerminal, so over pipes the sequence is written
    // directly.
    Write(LeaveSequence());
  }
}

Keyboard& TerminalConsole::Keys() {
  return *keyboard_;
}
Sound& TerminalConsole::Audio() {
  return *sound_;
}

void TerminalConsole::Write(const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(options_.outFd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A full non-blocking output is waited for in steps of 100 ms and tried again, so a frame is
    // not cut off in the middle.
    if (n < 0 && errno == EAGAIN) {
      pollfd pfd{options_.outFd, POLLOUT, 0};
      poll(&pfd, 1, 100);
      continue;
    }
    if (n <= 0) return;  // the terminal is gone; nothing more can be shown
    p += n, left -= static_cast<size_t>(n);
  }
}

void TerminalConsole::QuerySize() {
  winsize ws{};
  // A failed call or a zero size keeps the previous values, so the divisions in UpdateCellSize do
  // not get a zero from here.
  if (tty_ && ioctl(options_.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    display_.columns = ws.ws_col, display_.rows = ws.ws_row;
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0)
      display_.pixelWidth = ws.ws_xpixel, display_.pixelHeight = ws.ws_ypixel;
  }
  UpdateCellSize();
}

// The cell size as the terminal reported it, or else worked out from the window's pixels.
void TerminalConsole::UpdateCellSize() {
  if (reportedCellWidth_ > 0 && reportedCellHeight_ > 0) {
    display_.cellWidth = reportedCellWidth_, display_.cellHeight = reportedCellHeight_;
  } else if (display_.pixelWidth > 0 && display_.pixelHeight > 0) {
    // Whole pixels, rounded down: 805 pixels over 100 columns give 8. With neither source known,
    // the cell size stays as it was.
    display_.cellWidth = display_.pixelWidth / display_.columns;
    display_.cellHeight = display_.pixelHeight / display_.rows;
  }
}

// An explicit cell choice wins. Any other choice goes by TERM, and a missing TERM counts as a
// terminal with Braille.
CellGlyphs CellGlyphsFor(TerminalOptions::Pictures pictures, const char* term) {
  using Pictures = TerminalOptions::Pictures;
  if (pictures == Pictures::kHalfBlock) return CellGlyphs::kHalfBlocks;
  if (pictures == Pictures::kBraille) return CellGlyphs::kBraille;
  return term && std::string_view(term) == "linux" ? CellGlyphs::kHalfBlocks : CellGlyphs::kBraille;
}

void TerminalConsole::DetectPictures() {
  const char* setting = std::getenv("VANTREL_GRAPHICS");
  std::string forced = setting ? setting : "";
  using Pictures = TerminalOptions::Pictures;
  // The environment overrides the options. An unset, empty or unknown word falls back to
  // options_.pictures.
  Pictures pictures = forced == "sixel"     ? Pictures::kSixel
                      : forced == "kitty"   ? Pictures::kKitty
                      : forced == "iterm"   ? Pictures::kITerm2
                      : forced == "braille" ? Pictures::kBraille
                      : forced == "blocks"  ? Pictures::kHalfBlock
                      : forced == "none"    ? Pictures::kNone
                                            : options_.pictures;
  display_.graphics = pictures != Pictures::kNone;
  display_.cellGlyphs = CellGlyphsFor(pictures, std::getenv("TERM"));
  const char* term = std::getenv("TERM");
  Write(term && std::string_view(term) == "linux" ? kLinuxConsoleQuestions : kTerminalQuestions);
  std::string answers;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  TerminalReplies replies;
  // All bytes so far are parsed again on each pass, since a reply may be split between reads. The
  // deadline is checked between polls of 50 ms, so a silent terminal costs about 350 ms at most.
  while (!replies.answered && std::chrono::steady_clock::now() < deadline) {
    pollfd pfd{options_.inFd, POLLIN, 0};
    if (poll(&pfd, 1, 50) > 0) {
      char buffer[256];
      ssize_t n = ::read(options_.inFd, buffer, sizeof buffer);
      if (n > 0) answers.append(buffer, static_cast<size_t>(n));
    }
    std::string ignored;
    replies = ParseTerminalReplies(answers, &ignored);
  }
  std::string typed;
  // Only this last parse keeps the typed keys; collecting them in the loop would add the same keys
  // again on each pass.
  replies = ParseTerminalReplies(answers, &typed);
  input_ += typed;  // keys pressed meanwhile are kept
  const bool automatic = pictures == Pictures::kAuto;
  // At most one protocol is switched on, in the order kitty, sixel, inline images. Under kAuto, a
  // terminal that reports both kitty and sixel gets kitty. A named protocol is used without
  // waiting for proof in the replies.
  display_.kittyGraphics = pictures == Pictures::kKitty || (automatic && replies.kitty);
  display_.sixel =
      !display_.kittyGraphics && (pictures == Pictures::kSixel || (automatic && replies.sixel));
  display_.inlineImages = !display_.kittyGraphics && !display_.sixel &&
                          (pictures == Pictures::kITerm2 || (automatic && replies.InlineImages()));
  if (replies.pixelWidth > 0)
    display_.pixelWidth = replies.pixelWidth, display_.pixelHeight = replies.pixelHeight;
  if (display_.sixel && replies.sixelWidth > 0)
    display_.sixelWidth = replies.sixelWidth, display_.sixelHeight = replies.sixelHeight;
  // Without a reply that gives the cell size, UpdateCellSize works it out from the window's
  // pixels.
  reportedCellWidth_ = replies.cellWidth, reportedCellHeight_ = replies.cellHeight;
  UpdateCellSize();
}

// The presenter's bytes go out first, while the terminal is still in our modes and on our screen.
void TerminalConsole::Suspend() {
  Write(presenter_.Release());
  if (tty_) LeaveTerminal();
}

void TerminalConsole::PauseOnNormalScreen(std::string_view prompt) {
  // Only the modes change, so one key is enough without Enter and is not echoed. The alternate
  // screen stays off, which keeps the child's output visible, and g_entered stays 0.
  if (tty_) tcsetattr(options_.inFd, TCSANOW, &g_raw);
  Write("\r\n" + std::string(prompt));
  // One key: its first byte, then whatever follows within 20 ms (the rest of a sequence).
  auto readable = [this](int timeoutMs) {
    pollfd pfd{options_.inFd, POLLIN, 0};
    int n;
    while ((n = poll(&pfd, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    return n > 0;
  };
  char buffer[64];
  // The bytes are thrown away. An arrow key sends several, such as Esc [ A, and any left over
  // would later be read as keys.
  if (readable(-1) && ::read(options_.inFd, buffer, sizeof buffer) > 0)
    while (readable(20) && ::read(options_.inFd, buffer, sizeof buffer) > 0) {
    }
  Write("\r\n");
  if (tty_) tcsetattr(options_.inFd, TCSANOW, &g_saved);
}

void TerminalConsole::Resume() {
  if (tty_) {
    EnterTerminal();
    // The window may have changed size while a child program had the terminal.
    QuerySize();
  }
  RepaintAll();
  PresentFrame(true);
}

// The next frame paints the whole terminal, whatever it showed before.
void TerminalConsole::RepaintAll() {
  presenter_.Invalidate();
  tooSmallShown_ = false;
}

// Does the work the handlers may not do themselves. The flags are cleared first, so a signal that
// arrives during the redraw is kept for the next call, and several resizes in a row cost one
// redraw.
void TerminalConsole::HandleSignals() {
  if (g_resized || g_continued) {
    g_resized = 0;
    g_continued = 0;
    QuerySize();
    RepaintAll();
    PresentFrame(true);
  }
}

void TerminalConsole::PresentFrame(bool force) {
  PresentFrame(force, CoarseNow());
}

void TerminalConsole::PresentFrame(bool force, std::chrono::nanoseconds now) {
  // At 1/30 s, an unforced call 20 ms after the last frame is dropped and one after 40 ms is sent.
  // anyFrame_ lets the first frame through whatever the clock says.
  if (!force && anyFrame_ && now - lastFrame_ < frameInterval_) return;
  lastFrame_ = now;
  anyFrame_ = true;
  bool graphics = pixels_.Mode() != 0;
  int needColumns = graphics ? pixels_.TextColumns() : screen_.Columns();
  int needRows = graphics ? pixels_.TextRows() : screen_.Rows();
  // The flag is set before asking, so the terminal is asked once per shortage and not at every
  // frame.
  if (TooSmall() && !askedToGrow_) {
    askedToGrow_ = true;
    AskToGrow(needColumns, needRows);
  }
  // Tested again because AskToGrow may have brought a new size.
  if (TooSmall()) {
    if (tooSmallShown_) return;
    tooSmallShown_ = true;
    std::string out = std::string(kSyncBegin) + "\x1b[0m\x1b[2J\x1b[H\x1b[?25l";
    int row = 1;
    for (const std::string& line :
         TooSmallMessageLines(needColumns, needRows, display_.columns, display_.rows)) {
      out += "\x1b[" + std::to_string(row++) + ";1H" + line;
    }
    out += kSyncEnd;
    // RepaintAll clears tooSmallShown_, so it is set again below; otherwise the message would be
    // sent at every frame.
    RepaintAll();
    tooSmallShown_ = true;
    Write(out);
    return;
  }
  tooSmallShown_ = false;
  askedToGrow_ = false;  // should it shrink again, it is asked again
  Write(presenter_.Render(screen_, pixels_, display_));
}

// True only when bytes were added to input_. A timeout, a signal or a wake-up gives false, and the
// caller then looks at the signal flags. A timeout of -1 waits without limit, 0 not at all.
bool TerminalConsole::ReadInput(int timeoutMs) {
  pollfd fds[2] = {{options_.inFd, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
  int count = g_wake[0] >= 0 && tty_ ? 2 : 1;
  int n = poll(fds, static_cast<nfds_t>(count), timeoutMs);
  if (n <= 0) return false;
  if (count == 2 && (fds[1].revents & POLLIN)) {
    // The pipe must be emptied, or the next poll would return at once for an old signal.
    char drain[64];
    while (::read(g_wake[0], drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buffer[512];
    ssize_t got = ::read(options_.inFd, buffer, sizeof buffer);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
      throw EndProgram{1, true};  // the terminal is gone
    if (got > 0) input_.append(buffer, static_cast<size_t>(got));
    return got > 0;
  }
  return false;
}

// The terminal is smaller than the screen shown (its text grid in a graphics mode).
// Asks the terminal to resize its window (the xterm window operation most terminals honour; a
// terminal that does not simply ignores it) to at least the size needed, and waits a moment for
// it to do so.
void TerminalConsole::AskToGrow(int needColumns, int needRows) {
  // Neither side is asked to shrink: a 100 by 20 window that needs 80 by 25 asks for 25 rows and
  // 100 columns.
  const int rows = std::max(display_.rows, needRows);
  const int columns = std::max(display_.columns, needColumns);
  Write("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t");
  if (!tty_) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (TooSmall() && std::chrono::steady_clock::now() < deadline) {
    // With no descriptors this is a 20 ms sleep that a signal cuts short, so a resize is noticed
    // at once.
    poll(nullptr, 0, 20);
    // Handled here and not through HandleSignals, which would call PresentFrame again from inside
    // PresentFrame.
    if (g_resized) {
      g_resized = 0;
      QuerySize();
      RepaintAll();
    }
  }
}

bool TerminalConsole::TooSmall() const {
  bool graphics = pixels_.Mode() != 0;
  int needColumns = graphics ? pixels_.TextColumns() : screen_.Columns();
  int needRows = graphics ? pixels_.TextRows() : screen_.Rows();
  return display_.columns < needColumns || display_.rows < needRows;
}

// Takes the next key out of the bytes received. An unfinished sequence waits up to 50 ms for
// the rest when mayWait, then counts as what it is (a lone Esc).
bool TerminalConsole::NextKey(std::string& key, bool mayWait) {
  // Returns one key and leaves the rest of input_ for later calls. When more bytes arrive for an
  // unfinished sequence, decoding starts again from its first byte.
  while (!input_.empty()) {
    DecodedKey k = DecodeKey(input_, false);
    if (k.incomplete) {
      if (mayWait && ReadInput(50)) continue;
      k = DecodeKey(input_, true);
    }
    // At least one byte goes each time, so the loop cannot stall on input that decodes to nothing.
    input_.erase(0, std::max<size_t>(k.consumed, 1));
    // While the size message shows, a key would act on a screen nobody sees.
    if (k.key.empty() || TooSmall()) continue;
    // Handled here for both WaitKey and PollKey, so the program never sees this key.
    if (k.key == ExtendedKey(key::kShiftPrintScreen)) {
      ShowPrintScreen();
      continue;
    }
    key = k.key;
    return true;
  }
  return false;
}

std::string TerminalConsole::WaitKeyImpl() {
  PresentFrame(true);
  std::string key;
  for (;;) {
    // A signal that lands between this check and the poll in ReadInput leaves a byte in the pipe,
    // so the wait ends at once and the flags are looked at again.
    HandleSignals();
    if (NextKey(key, true)) return key;
    ReadInput(-1);
  }
}

// Polling is cheap: the terminal is read at most once per key-read interval (keys typed in
// between wait in the terminal, in order), and a frame is sent only when one is due.
std::string TerminalConsole::PollKeyImpl() {
  std::chrono::nanoseconds now = CoarseNow();
  PresentFrame(false, now);
  HandleSignals();
  // Keys already received are handed out first, one per call: "abc" from a single read serves
  // three polls without reading again.
  if (input_.empty()) {
    if (anyRead_ && now - lastRead_ < keyReadInterval_) return "";
    anyRead_ = true;
    lastRead_ = now;
    ReadInput(0);
  }
  std::string key;
  // A lone Esc can hold this call for up to 50 ms while NextKey waits for the rest of a sequence.
  return NextKey(key, true) ? key : "";
}

void TerminalConsole::ShowPrintScreen() {
  std::string message = PrintScreen(screen_, pixels_, printer_, options_.pictureDirectory);
  std::string padded = " " + message + " ";
  Write(presenter_.Overlay(padded, 0, 7));
  // The program stands still while the message shows; keys pressed meanwhile wait in the terminal.
  // The forced repaint then removes the message.
  std::this_thread::sleep_for(std::chrono::duration<double>(options_.statusSeconds));
  RepaintAll();
  PresentFrame(true);
}

}  // namespace vt
