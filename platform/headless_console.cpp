/*
 * Stands in for a real machine by keeping the screen, the clock and the record of sounds, printing
 * and child programs in memory. The nested parts implement the device interfaces and hold a
 * reference back to the console, where nearly all state lives. WaitKey and PollKey draw on one
 * script through the shared position nextKey_, and both end the program once they run past its end
 * too often. The constructor ties the text screen's size to the graphics mode, and the destructor
 * writes the final screen if a path was set.
 */
#include "platform/headless_console.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/golden_screen.h"
#include "platform/picture_output.h"
#include "platform/system_services.h"

namespace vt {

namespace {

constexpr double kSecondsPerDay = 24 * 3600.0;

// The fourth conversion catches trailing text: "80x25" converts 3 items, "80x25a" 4 and "80x" 2,
// and only 3 passes. The copy gives sscanf the terminating zero a view may lack. The outputs are
// left alone on failure.
bool ReadSize(std::string_view text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  std::string copy(text);
  if (std::sscanf(copy.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w <= 0 ||
      h <= 0 || w > 100000 || h > 100000)
    return false;
  width = w, height = h;
  return true;
}

}  // namespace

// Items apply from left to right, so a later one overrides an earlier one: "80x25,100x40" gives
// 100 columns and 40 rows. The first bad item ends the parse.
std::optional<DisplayCapabilities> ParseDisplayDescription(std::string_view text,
                                                           std::string* error) {
  DisplayCapabilities d = HeadlessConsole::kDefaultDisplay;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    // Without a comma the rest must be set empty by hand: npos + 1 wraps to 0, and substr(0) would
    // return the same text for ever. The value below is guarded for the same reason.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    size_t equals = item.find('=');
    std::string_view name = item.substr(0, equals);
    std::string_view value = equals == std::string_view::npos ? "" : item.substr(equals + 1);
    bool ok = true;
    if (name == "sixel") {
      // A bare "sixel" keeps the default picture size.
      d.sixel = true;
      if (!value.empty()) ok = ReadSize(value, d.sixelWidth, d.sixelHeight);
    } else if (name == "nographics" && value.empty()) {
      d.graphics = false;
    } else if (name == "truecolor" && value.empty()) {
      d.colourBits = 24;
    } else if (name == "pixels") {
      ok = ReadSize(value, d.pixelWidth, d.pixelHeight);
    } else if (name == "cell") {
      ok = ReadSize(value, d.cellWidth, d.cellHeight);
    } else {
      // A text size has no "=", so its name is the value. Unknown words and flags given a value,
      // such as "truecolor=1", also land here and are refused.
      ok = value.empty() && ReadSize(name, d.columns, d.rows);
    }
    if (!ok) {
      if (error) *error = "unknown display item \"" + std::string(item) + "\"";
      return std::nullopt;
    }
  }
  return d;
}

class HeadlessConsole::KeyboardPart : public Keyboard {
 public:
  explicit KeyboardPart(HeadlessConsole& c) : c_(c) {}
  std::string WaitKey() override { return c_.WaitKeyImpl(); }
  std::string PollKey() override { return c_.PollKeyImpl(); }

 private:
  HeadlessConsole& c_;
};

// Each macro is kept as given along with its parsed notes. Playing takes no time on the clock.
class HeadlessConsole::SoundPart : public Sound {
 public:
  explicit SoundPart(HeadlessConsole& c) : c_(c) {}
  void Play(std::string_view macro) override {
    c_.tunes_.emplace_back(macro);
    MusicParse parsed = ParseMusicMacro(macro);
    c_.notes_.insert(c_.notes_.end(), parsed.notes.begin(), parsed.notes.end());
  }
  void Beep() override { ++c_.beeps_; }

 private:
  HeadlessConsole& c_;
};

class HeadlessConsole::ClockPart : public Clock {
 public:
  explicit ClockPart(HeadlessConsole& c) : c_(c) {}
  double SecondsSinceMidnight() const override { return c_.seconds_; }
  double MonotonicSeconds() const override { return c_.monotonic_; }
  Date Today() const override { return c_.date_; }
  void Sleep(double seconds) override {
    // The screen is presented even for a sleep of zero or less. Sleeping 20 seconds from 86390
    // sets the time of day to 10, while the monotonic clock gains the full 20.
    c_.Present();
    if (seconds > 0) {
      c_.seconds_ = std::fmod(c_.seconds_ + seconds, kSecondsPerDay);
      c_.monotonic_ += seconds;
    }
  }

 private:
  HeadlessConsole& c_;
};

class HeadlessConsole::PrinterPart : public Printer {
 public:
  explicit PrinterPart(HeadlessConsole& c) : c_(c) {}
  bool Ready() override { return c_.printerReady_ && (!File() || File()->Ready()); }
  bool Write(std::string_view bytes) override {
    if (!c_.printerReady_) return false;
    // Recorded before the file is tried, so the output can be inspected even if the file write
    // fails. A printer that is not ready records nothing.
    c_.printed_ += bytes;
    if (FilePrinter* file = File()) return file->Write(bytes);
    return true;
  }
  bool EndJob() override {
    ++c_.printJobs_;
    FilePrinter* file = File();
    return !file || file->EndJob();
  }
  // Pictures need a printer file; without one the answer is false and nothing is recorded.
  bool PrintPicture(const Framebuffer& picture) override {
    FilePrinter* file = File();
    return file && file->PrintPicture(picture);
  }
  // Being const, this cannot call File(), which may create the printer. It asks the existing one
  // if its path still matches, otherwise a short-lived one for the current path.
  std::string Where() const override {
    return file_ && file_->Path() == c_.printerFile_ ? file_->Where()
           : c_.printerFile_.empty()                 ? Printer::Where()
                                                     : FilePrinter(c_.printerFile_).Where();
  }

 private:
  // The printer file of a scripted run, kept for the whole run (its PDF pages add up).
  FilePrinter* File() {
    if (c_.printerFile_.empty()) return nullptr;
    // A changed path replaces the printer, so jobs after the change go to the new file.
    if (!file_ || file_->Path() != c_.printerFile_)
      file_ = std::make_unique<FilePrinter>(c_.printerFile_);
    return file_.get();
  }
  HeadlessConsole& c_;
  std::unique_ptr<FilePrinter> file_;
};

class HeadlessConsole::ProgramsPart : public ChildPrograms {
 public:
  explicit ProgramsPart(HeadlessConsole& c) : c_(c) {}
  bool Run(const std::string& commandLine, std::string_view pausePrompt = {},
           PauseWhen when = PauseWhen::kAlways) override {
    // Recorded first, so commands that are then refused appear in the list too.
    c_.programsRun_.push_back(commandLine);
    // A command that prints a file goes to this console's own printer; runResult_ and the pause
    // prompt play no part in it.
    if (auto file = TypeToPrinterFile(commandLine)) return CopyFileToPrinter(*file, *c_.printer_);
    if (!c_.runResult_) return false;
    if (!pausePrompt.empty() && (when == PauseWhen::kAlways || c_.childFails_))
      c_.pausePrompts_.emplace_back(pausePrompt);
    return true;
  }
  bool Replace(const std::string& commandLine) override {
    c_.programsReplacedBy_.push_back(commandLine);
    throw EndProgram{0};  // this program is over; the replacement is only recorded
  }

 private:
  HeadlessConsole& c_;
};

HeadlessConsole::HeadlessConsole(std::string_view keyScript)
    : keyboard_(std::make_unique<KeyboardPart>(*this)),
      sound_(std::make_unique<SoundPart>(*this)),
      clock_(std::make_unique<ClockPart>(*this)),
      printer_(std::make_unique<PrinterPart>(*this)),
      programs_(std::make_unique<ProgramsPart>(*this)) {
  // The text screen follows the graphics mode's text size, with 80 by 25 for a mode not in the
  // table.
  pixels_.OnModeChange([this](int mode) {
    const GraphicsModeInfo* info = FindGraphicsMode(mode);
    screen_.SetMode(info ? info->textColumns : 80, info ? info->textRows : 25);
  });
  // display_ is read at each call, so a later SetCapabilities changes which modes are available.
  pixels_.OnlyModesThat([this](const GraphicsModeInfo& m) { return ModeFitsDisplay(m, display_); });
  AddKeys(keyScript);
}

HeadlessConsole::~HeadlessConsole() {
  if (!finalScreenPath_.empty()) WriteScreenFiles(finalScreenPath_);
}

Keyboard& HeadlessConsole::Keys() {
  return *keyboard_;
}
Sound& HeadlessConsole::Audio() {
  return *sound_;
}
Clock& HeadlessConsole::Time() {
  return *clock_;
}
Printer& HeadlessConsole::Lpt1() {
  return *printer_;
}
ChildPrograms& HeadlessConsole::Programs() {
  return *programs_;
}

// Keys are appended only after the whole script has parsed. They are also taken if the old script
// had already run out, since nextKey_ stays at its end.
void HeadlessConsole::AddKeys(std::string_view keyScript) {
  std::string error;
  auto keys = ParseKeyScript(keyScript, &error);
  if (!keys) throw std::invalid_argument(error);
  keys_.insert(keys_.end(), keys->begin(), keys->end());
}

void HeadlessConsole::SetTime(double secondsSinceMidnight) {
  // The inner fmod may be negative; adding a day and reducing again gives 0 up to a day. Going
  // from 12:00 to 11:00 is -3600, which becomes 82800 seconds forward. This must precede the
  // change of seconds_.
  monotonic_ += std::fmod(
      std::fmod(secondsSinceMidnight - seconds_, kSecondsPerDay) + kSecondsPerDay, kSecondsPerDay);
  seconds_ = secondsSinceMidnight;
}
void HeadlessConsole::SetDate(Clock::Date date) {
  date_ = date;
}

std::string HeadlessConsole::GoldenScreen() const {
  return FormatGoldenScreen(screen_);
}

// Shift-PrSc is handled here, as the terminal does; programs never see it.
bool HeadlessConsole::HandleSpecialKey(const std::string& key) {
  if (key != ExtendedKey(key::kShiftPrintScreen)) return false;
  printScreenMessages_.push_back(PrintScreen(screen_, pixels_, *printer_, pictureDirectory_));
  return true;
}

std::string HeadlessConsole::WaitKeyImpl() {
  Present();
  ++waitKeys_;
  emptyPollsPastEnd_ = 0;
  if (!dumpDirectory_.empty()) {
    // Sixteen bytes hold even a ten-digit count with ".txt" and the final zero.
    char name[16];
    std::snprintf(name, sizeof name, "%04d.txt", waitKeys_);
    WriteScreenFiles((std::filesystem::path(dumpDirectory_) / name).string());
  }
  // Called before the script is looked at, so keys the hook adds can answer this very wait.
  if (onWaitKey_) onWaitKey_(waitKeys_);
  while (nextKey_ < keys_.size()) {
    const ScriptedKey& k = keys_[nextKey_++];
    // Idle and wait entries concern polling alone and are skipped here, which is how an idle
    // stretch ends.
    if (k.kind != ScriptedKey::Kind::kKey || HandleSpecialKey(k.text)) continue;
    return k.text;
  }
  // The first 199 calls past the end answer Esc and the 200th throws. The count is never reset.
  if (++keysPastEnd_ >= kKeysPastEndLimit) throw EndProgram{kRanOutOfKeysStatus};
  return "\x1b";
}

std::string HeadlessConsole::PollKeyImpl() {
  Present();
  ++polls_;
  if (onPollKey_) onPollKey_(polls_);
  while (nextKey_ < keys_.size()) {
    const ScriptedKey& k = keys_[nextKey_];
    // An idle entry is not consumed, so every further poll stops at it, whereas a wait entry is
    // used up by one empty answer.
    if (k.kind == ScriptedKey::Kind::kIdle) return "";  // until the next WaitKey
    ++nextKey_;
    if (k.kind == ScriptedKey::Kind::kWait) return "";
    if (HandleSpecialKey(k.text)) continue;
    return k.text;
  }
  if (++emptyPollsPastEnd_ >= kEmptyPollsPastEndLimit) throw EndProgram{kRanOutOfKeysStatus};
  return "";
}

void HeadlessConsole::WriteScreenFiles(const std::string& path) const {
  WriteFileAtomically(path, FormatGoldenScreen(screen_));
  // The picture's name is added to the full path, so a dump "0001.txt" has its picture in
  // "0001.txt.png".
  if (pixels_.Mode() != 0) ComposePicture(pixels_, screen_).SavePng(path + ".png");
}

}  // namespace vt
