// The real terminal: raw keyboard, alternate screen, our own ANSI frames; graphics as sixel
// pictures (when the terminal says it has them) or as half-block characters. The terminal is
// given back on every way out: normal end, EndProgram, exceptions, termination signals,
// Ctrl-Z (taken again on continue) and fatal signals.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/frame_writer.h"
#include "platform/framebuffer.h"
#include "platform/image_protocols.h"
#include "platform/picture_output.h"
#include "platform/screen_presenter.h"
#include "platform/system_services.h"

namespace vt {

struct TerminalOptions {
  int inFd = 0, outFd = 1;
  // False lets the console run over pipes (tests): no terminal modes, no signal handlers, no
  // questions to the terminal; the size is then `columns` × `rows`.
  bool requireTerminal = true;
  int columns = 80, rows = 25;
  // Over pipes: the cell size in pixels the terminal stands for (0: not reported).
  int cellWidth = 0, cellHeight = 0;
  enum class Pictures { kAuto, kSixel, kKitty, kITerm2, kBraille, kHalfBlock, kNone };
  // kAuto: the pixels the terminal says it has (asked at start: the kitty graphics protocol,
  // then sixel, then iTerm2's inline images), else Braille cells (half blocks on the Linux
  // console, whose font has no Braille); kNone: no graphics mode is offered. Scripted by
  // VANTREL_GRAPHICS=kitty|sixel|iterm|braille|blocks|none.
  Pictures pictures = Pictures::kAuto;
  // -1: from COLORTERM (truecolor or 24bit); 0 or 1 forces it (on a terminal with colours).
  int truecolor = -1;
  // nullopt: from the environment (ColourOutputFor of TERM, NO_COLOR and COLORTERM).
  std::optional<ColourOutput> colours;
  // Where Shift-PrSc saves pictures, where LPT1: writes, and how long the message saying what
  // was saved stays on the bottom row.
  std::string pictureDirectory = ".";
  std::string printerPath = kPrinterFile;
  double statusSeconds = 1.5;
  // Frames sent without being asked for (PresentIfDue, PollKey) are at least this far apart;
  // Present, WaitKey and Sleep send at once.
  double frameSeconds = 1.0 / 30;
  // PollKey reads the terminal at most this often (nullopt: kKeyReadSecondsOnATerminal on a
  // terminal, every time over pipes), so that a display that polls after every stock costs
  // no system call per poll.
  std::optional<double> keyReadSeconds;
};
inline constexpr double kKeyReadSecondsOnATerminal = 0.001;

// The glyphs of graphics screens shown in cells, by the choice made (VANTREL_GRAPHICS) and TERM.
CellGlyphs CellGlyphsFor(TerminalOptions::Pictures pictures, const char* term);

class TerminalConsole : public Console {
 public:
  // Throws std::runtime_error when a terminal is required and the descriptors are not one.
  explicit TerminalConsole(TerminalOptions options = {});
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  TextScreen& Screen() override { return screen_; }
  Keyboard& Keys() override;
  Graphics& Gfx() override { return pixels_; }
  Sound& Audio() override;
  Clock& Time() override { return clock_; }
  Printer& Lpt1() override { return printer_; }
  ChildPrograms& Programs() override { return programs_; }
  void Present() override { PresentFrame(true); }
  void PresentIfDue() override { PresentFrame(false); }
  DisplayCapabilities Capabilities() const override { return display_; }

  // Gives the terminal back as at exit / takes it again with a full redraw (child programs).
  void Suspend();
  void Resume();
  // While suspended: shows a prompt on the normal screen and waits for one key (raw, unseen).
  void PauseOnNormalScreen(std::string_view prompt);

 private:
  class KeyboardPart;
  class SoundPart;
  std::string WaitKeyImpl();
  std::string PollKeyImpl();
  void PresentFrame(bool force);
  void PresentFrame(bool force, std::chrono::nanoseconds now);
  void HandleSignals();
  bool ReadInput(int timeoutMs);
  bool NextKey(std::string& key, bool mayWait);
  void ShowPrintScreen();
  void Write(const std::string& bytes);
  void QuerySize();
  void DetectPictures();
  void UpdateCellSize();
  void RepaintAll();
  bool TooSmall() const;
  void AskToGrow(int needColumns, int needRows);

  TerminalOptions options_;
  bool tty_ = false;
  TextScreen screen_;
  Framebuffer pixels_;
  FilePrinter printer_;
  SystemClock clock_;
  ProcessPrograms programs_;
  std::unique_ptr<KeyboardPart> keyboard_;
  std::unique_ptr<SoundPart> sound_;
  ScreenPresenter presenter_;
  // What the terminal is and can show: its size (kept up to date), sixel, colours, pixels.
  DisplayCapabilities display_;
  int reportedCellWidth_ = 0, reportedCellHeight_ = 0;
  std::string input_;
  bool tooSmallShown_ = false;
  bool askedToGrow_ = false;
  // Times on the coarse monotonic clock.
  std::chrono::nanoseconds lastFrame_{}, lastRead_{}, frameInterval_{}, keyReadInterval_{};
  bool anyFrame_ = false, anyRead_ = false;
};

}  // namespace vt
