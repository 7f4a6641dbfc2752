// simrun_display_bench [RUNS [MODE [FILE]]]: what the live display adds to a test. In the current
// directory (a database and its system 1, e.g. written by make_bench_db), the test of system 1
// over every stock and the whole span runs RUNS times (default 7) each way, and the medians are
// printed after the terminal is given back (or written to FILE):
//   - without a display (as the batch front end runs it);
//   - with the live display on a headless console (the screen model only: text cells and
//     framebuffer);
//   - with the live display on this terminal, in graphics mode MODE (default 9), pause off.
// Run it in a terminal of at least 80 × 25 (under tmux, for instance).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/market_database.h"
#include "data/settings_records.h"
#include "platform/headless_console.h"
#include "platform/run_program.h"
#include "screen/views/screen_config.h"
#include "simrun/interactive/live_display.h"
#include "tester/backtest_run.h"
#include "tester/result_sink.h"

namespace vt {
namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One test; its duration in seconds.
double TimeTest(const MarketDatabase& db, const SystemRules& system, TestObserver& observer) {
  SystemRules rules = system;
  TestPlan plan;
  plan.system = &rules;
  plan.firstWeek = 1;
  plan.lastWeek = db.weekCount;
  MemorySink sink;
  TestOutcome outcome;
  const auto start = std::chrono::steady_clock::now();
  const Status s = RunBackTest(db, plan, observer, sink, outcome);
  const auto end = std::chrono::steady_clock::now();
  if (!s) throw std::runtime_error(s.message());
  return std::chrono::duration<double>(end - start).count();
}

int Main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  ConfigRecord config = DefaultConfig();
  ApplyGraphicsMode(config, argc > 2 ? std::atoi(argv[2]) : 9);
  ApplyColourTable(config);
  MarketDatabase db;
  SystemRules system;
  Status s = OpenMarketDatabase("", db);
  if (s) s = LoadSystemRules("", 1, system);
  if (!s) {
    std::fprintf(stderr, "simrun_display_bench: %s\n", s.message().c_str());
    return 1;
  }
  const TestHeading heading{1, system.system.title.Raw(), "ALL STOCKS"};
  const DisplayedUniverse universe{0, {}, "ALL STOCKS", ""};
  std::vector<double> none, model, terminal;
  for (int i = 0; i < runs; ++i) {
    NullObserver observer;
    none.push_back(TimeTest(db, system, observer));
  }
  for (int i = 0; i < runs; ++i) {
    HeadlessConsole console;
    LiveDisplay display(console, db, ScreenConfigOf(config), heading, universe, false);
    model.push_back(TimeTest(db, system, display));
  }
  const int status = RunProgram([&](Console& console) {
    for (int i = 0; i < runs; ++i) {
      LiveDisplay display(console, db, ScreenConfigOf(config), heading, universe, false);
      const auto start = std::chrono::steady_clock::now();
      TimeTest(db, system, display);
      console.Present();  // the last frame, as the end line shows it
      const auto end = std::chrono::steady_clock::now();
      terminal.push_back(std::chrono::duration<double>(end - start).count());
    }
    return 0;
  });
  if (status != 0) return status;
  std::FILE* out = argc > 3 ? std::fopen(argv[3], "w") : stdout;
  if (out == nullptr) return 1;
  const double base = Median(none);
  std::fprintf(out, "%d stocks x %d weeks, system 1, every stock, pause off, medians of %d runs\n",
               db.stockCount, db.weekCount, runs);
  std::fprintf(out, "  no display (batch)            %7.3f s\n", base);
  std::fprintf(out, "  live display, screen model    %7.3f s  (+%.3f s)\n", Median(model),
               Median(model) - base);
  std::fprintf(out, "  live display on the terminal  %7.3f s  (+%.3f s)\n", Median(terminal),
               Median(terminal) - base);
  if (out != stdout) std::fclose(out);
  return 0;
}

}  // namespace
}  // namespace vt

int main(int argc, char** argv) {
  return vt::Main(argc, argv);
}
