// The headless machine: keys from a script, the screen kept in memory for inspection, printer
// output, tunes and child-program command lines recorded, a clock that stands still until set
// or slept. Used in-process by unit tests and, through MakeConsole, by scripted runs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/framebuffer.h"
#include "platform/key_script.h"
#include "platform/music.h"

namespace vt {

// A display described for scripted runs (VANTREL_DISPLAY): items separated by commas, each
// one of "COLSxROWS" (the text size), "sixel" or "sixel=WxH" (with the largest sixel picture),
// "nographics" (no graphics mode available), "truecolor", "pixels=WxH" (the text area in pixels),
// "cell=WxH". Starts from the headless default; nullopt with the reason in `error` for an item it
// does not know.
std::optional<DisplayCapabilities> ParseDisplayDescription(std::string_view text,
                                                           std::string* error);

class HeadlessConsole : public Console {
 public:
  // WaitKey past the end of the script answers Esc; this many such answers end the program
  // (EndProgram{kRanOutOfKeysStatus}), so a loop that never ends on Esc cannot hang a test.
  static constexpr int kKeysPastEndLimit = 200;
  // PollKey past the end answers "no key"; this many such answers in a row, with no WaitKey in
  // between, end the program the same way (a loop waiting for a key by polling).
  static constexpr long kEmptyPollsPastEndLimit = 1'000'000;
  static constexpr int kRanOutOfKeysStatus = 3;
  static constexpr DisplayCapabilities kDefaultDisplay{.columns = 80, .rows = 30};

  // Throws std::invalid_argument with the parser's message when the script is malformed.
  explicit HeadlessConsole(std::string_view keyScript = "");
  ~HeadlessConsole() override;

  TextScreen& Screen() override { return screen_; }
  Keyboard& Keys() override;
  Graphics& Gfx() override { return pixels_; }
  Sound& Audio() override;
  Clock& Time() override;
  Printer& Lpt1() override;
  ChildPrograms& Programs() override;
  void Present() override { ++presents_; }
  void PresentIfDue() override {}  // nothing to send: the framebuffer is the screen
  DisplayCapabilities Capabilities() const override { return display_; }

  // Keys.
  void AddKeys(std::string_view keyScript);  // appends; throws like the constructor
  size_t KeysLeft() const { return keys_.size() - nextKey_; }
  int KeysPastEnd() const { return keysPastEnd_; }

  // What the program did.
  Framebuffer& Pixels() { return pixels_; }
  const std::string& PrinterOutput() const { return printed_; }
  // How many print jobs were ended (Printer::EndJob).
  int PrintJobsEnded() const { return printJobs_; }
  void SetPrinterReady(bool ready) { printerReady_ = ready; }
  const std::vector<std::string>& TunesPlayed() const { return tunes_; }
  const std::vector<Note>& NotesPlayed() const { return notes_; }
  int Beeps() const { return beeps_; }
  const std::vector<std::string>& ProgramsRun() const { return programsRun_; }
  const std::vector<std::string>& ProgramsReplacedBy() const { return programsReplacedBy_; }
  // The pause prompts Run showed, in order (no key is read for them).
  const std::vector<std::string>& PausePrompts() const { return pausePrompts_; }
  // What Run answers (true: the child ran and ended at once).
  void SetRunResult(bool started) { runResult_ = started; }
  // Whether the children that run end as failed (a status other than 0).
  void SetChildFails(bool fails) { childFails_ = fails; }
  // Messages of Shift-PrSc ({PrSc} in the script).
  const std::vector<std::string>& PrintScreenMessages() const { return printScreenMessages_; }
  int Presents() const { return presents_; }

  // The display it stands for: by default no terminal, 80 × 30 cells (every graphics mode fits),
  // 16 colours, no sixel, no pixel sizes. Graphics().ModeAvailable answers by its text size.
  void SetCapabilities(const DisplayCapabilities& display) { display_ = display; }

  // The clock: fixed at 12:00:00 on 1 January 1990 until set; Sleep advances it. The monotonic
  // seconds start at 0 and follow: Sleep adds its seconds, SetTime moves forward to the next
  // time the day shows that time (so setting 00:00:10 after 23:59:50 counts 20 seconds).
  void SetTime(double secondsSinceMidnight);
  void SetDate(Clock::Date date);

  // The screen as a golden text (FormatGoldenScreen).
  std::string GoldenScreen() const;

  // Scripted runs. The final screen is written to `path` when the console ends (and, in a
  // graphics mode, the picture to path + ".png"); a dump of the screen at every WaitKey goes
  // to directory/NNNN.txt.
  void WriteFinalScreenTo(std::string path) { finalScreenPath_ = std::move(path); }
  void DumpScreensAtWaitKeyTo(std::string directory) { dumpDirectory_ = std::move(directory); }
  // Called at every WaitKey, before the key is taken, with the number of the wait (from 1): a
  // test looks at what a procedure shows while it waits.
  void OnWaitKey(std::function<void(int wait)> look) { onWaitKey_ = std::move(look); }
  // Called at every PollKey, before a key is taken, with the number of the poll (from 1): a test
  // looks at what a pause shows, or changes the display while a program polls.
  void OnPollKey(std::function<void(long poll)> look) { onPollKey_ = std::move(look); }
  // Printer output also appended to a file (scripted runs use lpt1.prn like the terminal).
  void AlsoPrintToFile(std::string path) { printerFile_ = std::move(path); }
  // Where Shift-PrSc saves pictures ("" = not saved, the default).
  void SavePicturesIn(std::string directory) { pictureDirectory_ = std::move(directory); }

 private:
  class KeyboardPart;
  class SoundPart;
  class ClockPart;
  class PrinterPart;
  class ProgramsPart;
  friend class KeyboardPart;
  friend class SoundPart;
  friend class ClockPart;
  friend class PrinterPart;
  friend class ProgramsPart;

  std::string WaitKeyImpl();
  std::string PollKeyImpl();
  bool HandleSpecialKey(const std::string& key);
  void WriteScreenFiles(const std::string& path) const;

  TextScreen screen_;
  Framebuffer pixels_;
  DisplayCapabilities display_ = kDefaultDisplay;
  std::vector<ScriptedKey> keys_;
  size_t nextKey_ = 0;
  int keysPastEnd_ = 0;
  long emptyPollsPastEnd_ = 0;
  int waitKeys_ = 0;
  int presents_ = 0;
  std::string printed_;
  int printJobs_ = 0;
  bool printerReady_ = true;
  std::vector<std::string> tunes_;
  std::vector<Note> notes_;
  int beeps_ = 0;
  std::vector<std::string> programsRun_, programsReplacedBy_, pausePrompts_;
  bool runResult_ = true;
  bool childFails_ = false;
  std::vector<std::string> printScreenMessages_;
  double seconds_ = 12 * 3600.0;
  double monotonic_ = 0;
  Clock::Date date_{1990, 1, 1};
  std::string finalScreenPath_, dumpDirectory_, printerFile_, pictureDirectory_;
  std::function<void(int)> onWaitKey_;
  std::function<void(long)> onPollKey_;
  long polls_ = 0;
  std::unique_ptr<KeyboardPart> keyboard_;
  std::unique_ptr<SoundPart> sound_;
  std::unique_ptr<ClockPart> clock_;
  std::unique_ptr<PrinterPart> printer_;
  std::unique_ptr<ProgramsPart> programs_;
};

}  // namespace vt
