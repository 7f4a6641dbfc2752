// Measures what a live display costs a back-test: the weekly loop of a 500-stock, 780-week test
// that polls the keyboard after every stock and, every week, prints the account panel, extends
// two chart lines and asks for a frame. Prints the whole loop's time for each way of showing it
// (no console, headless, the terminal backend with half blocks, Braille, sixel, kitty and iTerm2
// pictures, the last two also drawn again at a terminal's pixel size, frames written to a
// temporary file) and how many bytes the terminal backend sent.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/headless_console.h"
#include "platform/terminal_console.h"

namespace {

constexpr int kStocks = 500, kWeeks = 780;

struct Figures {
  double seconds;
  long long bytes;
};

// Whether every week's frame is sent (Present) rather than only those due (PresentIfDue): the
// cost of a frame itself.
bool g_everyFrame = false;

// The display's work in one week, as the live test screen does it.
void DrawWeek(vt::Console& c, int week) {
  vt::TextScreen& s = c.Screen();
  for (int row = 4; row <= 11; ++row) {
    s.Locate(row, 18);
    s.Print("$" + std::to_string(25000 + week * row) + "     ");
  }
  vt::Graphics& g = c.Gfx();
  g.SetViewport(0, 126, g.MaxX(), 440, -1, -1);
  g.SetWindow(-117, 0, kWeeks, 100000);
  g.Line(week - 1, 25000 + (week - 1) * 40, week, 25000 + week * 40, 14);
  g.Line(week - 1, 25000 + (week - 1) * 30, week, 25000 + week * 30, 12, 0x2222);
  if (g_everyFrame)
    c.Present();
  else
    c.PresentIfDue();
}

double Loop(vt::Console* c) {
  auto start = std::chrono::steady_clock::now();
  volatile long work = 0;
  for (int week = 1; week <= kWeeks; ++week) {
    for (int stock = 0; stock < kStocks; ++stock) {
      work = work + stock;  // the test's own work is not measured here
      if (c && !c->Keys().PollKey().empty()) return -1;
    }
    if (c) DrawWeek(*c, week);
  }
  if (c) c->Present();  // the end: the last frame always goes out
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Figures Terminal(vt::TerminalOptions::Pictures pictures, double keyReadSeconds, int cellWidth = 0,
                 int cellHeight = 0) {
  char name[] = "/tmp/vtpresentbenchXXXXXX";
  int null = mkstemp(name);
  int in[2];
  if (null < 0 || pipe2(in, O_CLOEXEC) != 0) return {-1, 0};
  ::unlink(name);
  vt::TerminalOptions o;
  o.inFd = in[0], o.outFd = null, o.requireTerminal = false, o.columns = 80, o.rows = 30;
  o.pictures = pictures;
  o.keyReadSeconds = keyReadSeconds;
  o.cellWidth = cellWidth, o.cellHeight = cellHeight;
  double seconds;
  {
    vt::TerminalConsole console(o);
    console.Gfx().SetMode(12);
    seconds = Loop(&console);
  }
  long long bytes = ::lseek(null, 0, SEEK_END);
  ::close(null), ::close(in[0]), ::close(in[1]);
  return {seconds, bytes};
}

}  // namespace

int main() {
  using P = vt::TerminalOptions::Pictures;
  std::printf("%d stocks x %d weeks, a poll after every stock, a frame asked for every week\n",
              kStocks, kWeeks);
  std::printf("%-46s %8.4f s\n", "no console", Loop(nullptr));
  {
    vt::HeadlessConsole headless;
    headless.Gfx().SetMode(12);
    std::printf("%-46s %8.4f s\n", "headless (framebuffer only)", Loop(&headless));
  }
  auto show = [](const char* what, Figures f) {
    std::printf("%-46s %8.4f s %9lld bytes\n", what, f.seconds, f.bytes);
  };
  show("terminal, half blocks, terminal read every 1 ms", Terminal(P::kHalfBlock, 0.001));
  show("terminal, Braille, terminal read every 1 ms", Terminal(P::kBraille, 0.001));
  show("terminal, sixel, terminal read every 1 ms", Terminal(P::kSixel, 0.001));
  show("terminal, kitty, terminal read every 1 ms", Terminal(P::kKitty, 0.001));
  show("terminal, iTerm2, terminal read every 1 ms", Terminal(P::kITerm2, 0.001));
  show("terminal, half blocks, terminal read every poll", Terminal(P::kHalfBlock, 0));
  // Cells of 10 x 20 pixels: the picture drawn again at 800 x 600 from its strokes.
  show("terminal, sixel at 800 x 600 (cells 10 x 20)", Terminal(P::kSixel, 0.001, 10, 20));
  show("terminal, kitty at 800 x 600 (cells 10 x 20)", Terminal(P::kKitty, 0.001, 10, 20));
  std::printf("every week's frame sent (%d frames):\n", kWeeks);
  g_everyFrame = true;
  show("terminal, Braille", Terminal(P::kBraille, 0.001));
  show("terminal, sixel at 640 x 480", Terminal(P::kSixel, 0.001));
  show("terminal, sixel at 800 x 600 (cells 10 x 20)", Terminal(P::kSixel, 0.001, 10, 20));
  show("terminal, kitty at 640 x 480", Terminal(P::kKitty, 0.001));
  show("terminal, kitty at 800 x 600 (cells 10 x 20)", Terminal(P::kKitty, 0.001, 10, 20));
  return 0;
}
