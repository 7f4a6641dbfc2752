// A headless console that keeps the screen as it stood at every wait for a key and at every
// presentation, and whose printer can be told to fail, so that paging and printing tests see
// every step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/golden_screen.h"
#include "platform/headless_console.h"

namespace vt {

class WatchedConsole : public Console {
 public:
  explicit WatchedConsole(const std::string& keyScript)
      : inner_(keyScript), keys_(*this), printer_(*this) {}

  DisplayCapabilities Capabilities() const override { return inner_.Capabilities(); }
  TextScreen& Screen() override { return inner_.Screen(); }
  Keyboard& Keys() override { return keys_; }
  Graphics& Gfx() override { return inner_.Gfx(); }
  Sound& Audio() override { return inner_.Audio(); }
  Clock& Time() override { return inner_.Time(); }
  Printer& Lpt1() override { return printer_; }
  ChildPrograms& Programs() override { return inner_.Programs(); }
  void Present() override {
    presented_.push_back(FormatGoldenScreen(inner_.Screen()));
    inner_.Present();
  }
  void PresentIfDue() override { inner_.PresentIfDue(); }

  HeadlessConsole& Inner() { return inner_; }
  // The screen (golden format) at each WaitKey, in order.
  const std::vector<std::string>& ScreensAtKeys() const { return screens_; }
  // Row r (1-based) of the screen at the n-th WaitKey (from 0), as UTF-8 without the "|".
  std::string RowAtKey(std::size_t n, int r) const {
    const std::string& s = screens_.at(n);
    std::size_t at = 0;
    for (int i = 1; i < r; ++i) at = s.find('\n', at) + 1;
    return s.substr(at, s.find('|', at) - at);
  }
  // The graphics mode (0 = text) at each WaitKey.
  const std::vector<int>& GraphicsModesAtKeys() const { return graphicsModes_; }
  // The screen at each Present the program asked for itself (key waits present on their own).
  const std::vector<std::string>& ScreensPresented() const { return presented_; }
  // Decides for the n-th write to the printer (from 1) whether it fails.
  void FailPrinterWrites(std::function<bool(int)> fails) { fails_ = std::move(fails); }
  int PrinterWrites() const { return writes_; }

 private:
  class WatchedKeys : public Keyboard {
   public:
    explicit WatchedKeys(WatchedConsole& c) : c_(c) {}
    std::string WaitKey() override {
      c_.screens_.push_back(FormatGoldenScreen(c_.inner_.Screen()));
      c_.graphicsModes_.push_back(c_.inner_.Gfx().Mode());
      return c_.inner_.Keys().WaitKey();
    }
    std::string PollKey() override { return c_.inner_.Keys().PollKey(); }

   private:
    WatchedConsole& c_;
  };
  class FlakyPrinter : public Printer {
   public:
    explicit FlakyPrinter(WatchedConsole& c) : c_(c) {}
    bool Ready() override { return c_.inner_.Lpt1().Ready(); }
    bool Write(std::string_view bytes) override {
      ++c_.writes_;
      if (c_.fails_ && c_.fails_(c_.writes_)) return false;
      return c_.inner_.Lpt1().Write(bytes);
    }
    bool EndJob() override { return c_.inner_.Lpt1().EndJob(); }
    std::string Where() const override { return c_.inner_.Lpt1().Where(); }

   private:
    WatchedConsole& c_;
  };

  HeadlessConsole inner_;
  WatchedKeys keys_;
  FlakyPrinter printer_;
  std::vector<std::string> screens_;
  std::vector<std::string> presented_;
  std::vector<int> graphicsModes_;
  std::function<bool(int)> fails_;
  int writes_ = 0;
};

}  // namespace vt
