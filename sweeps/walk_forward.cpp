/*
 * Runs a sweep over moving windows of weeks, choosing a variant on the training weeks of each and
 * testing it on the weeks after them. RunWalkForward takes the windows in order: TrainOnWindow
 * keeps the best line, TestOnWindow runs that same run number again on the test weeks, and
 * WindowLine joins both into one output line. Each result also goes into the running totals of the
 * report, from which the closing line and WalkForwardTable are made. A null line is the signal
 * between these steps that the sweep was stopped.
 */
#include "sweeps/walk_forward.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "analysis/numbers.h"
#include "analysis/week_dates.h"
#include "data/dates.h"
#include "sweeps/sweep_rank.h"

namespace vt {

namespace {

nlohmann::ordered_json Weeks(const MarketDatabase& db, int first, int last) {
  nlohmann::ordered_json w;
  w["weeks"] = std::to_string(first) + ":" + std::to_string(last);
  w["firstDate"] = IsoWeekDate(db, first);
  w["lastDate"] = IsoWeekDate(db, last);
  return w;
}

SweepSetup WithWeeks(const SweepSetup& setup, int first, int last) {
  // The setup is copied so that the caller's time frames survive. With a single frame left, the
  // run numbers depend only on the systems, variants and universe, which training and testing
  // share.
  SweepSetup s = setup;
  SweepTimeFramePlan frame;
  frame.given = {{"weeks", std::to_string(first) + ":" + std::to_string(last)}};
  frame.firstWeek = first;
  frame.lastWeek = last;
  s.timeframes = {frame};
  return s;
}

std::optional<double> Number(const nlohmann::ordered_json& result, const char* key) {
  // The key is tested before it is read because operator[] on a const JSON object must not be
  // given a missing key. A null or a text counts as no figure.
  if (!result.is_object() || !result.contains(key) || !result[key].is_number()) return std::nullopt;
  return result[key].get<double>();
}

}  // namespace

std::vector<WalkWindow> LayWalkWindows(int firstWeek, int lastWeek, int trainWeeks, int testWeeks,
                                       int stepWeeks) {
  std::vector<WalkWindow> windows;
  // A step below 1 would never move the start past the last week.
  if (trainWeeks < 1 || testWeeks < 1 || stepWeeks < 1) return windows;
  // Weeks 1 to 20 with 10 training weeks, 5 test weeks and a step of 5 give 1:10 with 11:15, then
  // 6:15 with 16:20; a start at 11 would end at 25 and is left out. Weeks too few for a full
  // window at the end stay unused, and a step shorter than the test weeks makes tests overlap.
  for (long start = firstWeek; start + trainWeeks + testWeeks - 1 <= lastWeek; start += stepWeeks) {
    WalkWindow w;
    w.trainFirst = static_cast<int>(start);
    w.trainLast = w.trainFirst + trainWeeks - 1;
    w.testFirst = w.trainLast + 1;
    w.testLast = w.testFirst + testWeeks - 1;
    windows.push_back(w);
  }
  return windows;
}

void JoinedFigures::Add(double netProfitOfTest, double returnPercent) {
  ++tests;
  netProfit += netProfitOfTest;
  // Returns compound, so +10 and -10 percent give 1.1 * 0.9 = 0.99, a loss of 1 percent, though
  // their average is 0.
  growth *= 1 + returnPercent / 100;
  returnSum += returnPercent;
}

nlohmann::ordered_json JoinedFigures::Json() const {
  nlohmann::ordered_json j;
  j["tests"] = tests;
  j["netProfit"] = Cents(netProfit);
  j["compoundedReturnPercent"] = Fine((growth - 1) * 100);
  // Guards the division; with no tests growth is still 1, so the compounded return is 0 too.
  j["averageReturnPercent"] = tests > 0 ? Fine(returnSum / tests) : 0.0;
  return j;
}

double ReturnPercentOf(const nlohmann::ordered_json& result) {
  // The time-weighted total return: the weekly cash added is a deposit, not a gain.
  if (!result.is_object() || !result.contains("risk")) return 0;
  return Number(result["risk"], "totalReturnPercent").value_or(0);
}

namespace {

// The best test of the grid on the window's training weeks: its run and its line (null when the
// sweep was stopped or no line came back).
struct BestTest {
  RankedTest ranked;
  nlohmann::ordered_json line;
};
// The options come by value, so the callback and run range set here do not leak into the caller's
// copy, which RunWalkForward passes on to TestOnWindow.
Status TrainOnWindow(const SweepSetup& setup, const ResultObjectFunction& resultObject,
                     const SweepRank& rank, const WalkWindow& w, SweepRunOptions o,
                     BestTest& best) {
  const SweepSetup training = WithWeeks(setup, w.trainFirst, w.trainLast);
  o.onLine = [&](const SweepRun& run, const nlohmann::ordered_json& line) {
    RankedTest t{run.run, line.contains("result") ? RankValue(line["result"], rank) : std::nullopt};
    // The first line is taken whatever its rank, even when its test failed and has no figure. A
    // window in which every test fails therefore still has a line to report, and null keeps its
    // one meaning of a stopped sweep.
    if (best.line.is_null() || RanksBefore(t, best.ranked, rank)) {
      best.ranked = t;
      best.line = line;
    }
  };
  // One frame and one universe make one run per variant, so the variants of all systems add up to
  // the last run number. A setup with more universes would need a larger range.
  uint64_t candidates = 0;
  for (const SweepSystemPlan& s : setup.systems) candidates += s.variants.Count();
  o.runs = RunRange{1, candidates};
  SweepRunReport trained;
  const Status s = RunSweep(training, resultObject, o, trained);
  // A best chosen from only part of the grid is dropped rather than tested.
  if (trained.interrupted) best.line = nullptr;
  return s;
}

// The chosen variant alone on the test weeks: the same run number in a sweep of one frame. The
// line is null when the sweep was stopped.
Status TestOnWindow(const SweepSetup& setup, const ResultObjectFunction& resultObject,
                    const WalkWindow& w, uint64_t run, SweepRunOptions o,
                    nlohmann::ordered_json& tested) {
  const SweepSetup testing = WithWeeks(setup, w.testFirst, w.testLast);
  o.progress = nullptr;
  // The range includes both ends, so this is one run. Its number means the same variant as in
  // training because both setups hold the same systems in the same order.
  o.runs = RunRange{run, run};
  o.onLine = [&](const SweepRun&, const nlohmann::ordered_json& line) { tested = line; };
  SweepRunReport report;
  const Status s = RunSweep(testing, resultObject, o, report);
  if (report.interrupted) tested = nullptr;
  return s;
}

// The line of a window: its weeks, the variant chosen, and its results in and out of sample.
nlohmann::ordered_json WindowLine(const MarketDatabase& db, std::size_t window, const WalkWindow& w,
                                  const SweepRank& rank, const nlohmann::ordered_json& bestLine,
                                  const nlohmann::ordered_json& testLine) {
  nlohmann::ordered_json line;
  line["window"] = window;
  line["train"] = Weeks(db, w.trainFirst, w.trainLast);
  line["test"] = Weeks(db, w.testFirst, w.testLast);
  line["system"] = bestLine["system"];
  line["variant"] = bestLine["variant"];
  line["universe"] = bestLine["universe"];
  line["rank"] = rank.given;
  // Both parts get the same shape: the result object, or an object holding only an error. The
  // error form has no netProfit or risk, so the joined figures take it as 0.
  for (const auto& [key, from] :
       {std::pair{"inSample", &bestLine}, std::pair{"outOfSample", &testLine}}) {
    if (from->contains("result")) {
      line[key] = (*from)["result"];
    } else {
      line[key] = {{"error", from->value("error", std::string("the test did not run"))}};
    }
  }
  return line;
}

Status WriteLine(const WalkForwardOptions& options, const nlohmann::ordered_json& line) {
  if (options.out == nullptr) return Status::Ok();
  const std::string text = JsonLine(line) + "\n";
  if (std::fwrite(text.data(), 1, text.size(), options.out) != text.size()) {
    return Status::Error(options.outName + ": cannot write the results: " + std::strerror(errno));
  }
  return Status::Ok();
}

}  // namespace

// Stops at the first error and returns it. An interruption is not an error: it returns Ok with
// report.interrupted set, the finished windows kept and no joined line written, so callers must
// look at both.
Status RunWalkForward(const SweepSetup& setup, const ResultObjectFunction& resultObject,
                      const SweepRank& rank, const std::vector<WalkWindow>& windows,
                      const WalkForwardOptions& options, WalkForwardReport& report) {
  report = WalkForwardReport{};
  const auto join = [](JoinedFigures& joined, const nlohmann::ordered_json& result) {
    // A missing figure adds 0 yet still counts as a test. This keeps the in-sample and
    // out-of-sample counts equal, at the price of pulling the average return towards 0.
    joined.Add(Number(result, "netProfit").value_or(0), ReturnPercentOf(result));
  };
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const WalkWindow& w = windows[i];
    SweepRunOptions o;
    o.jobs = options.jobs;
    o.interrupted = options.interrupted;
    o.workDirectory = options.workDirectory;
    o.progress = options.progress;
    o.progressLabel = "Window " + std::to_string(i + 1) + "/" + std::to_string(windows.size());
    BestTest best;
    Status s = TrainOnWindow(setup, resultObject, rank, w, o, best);
    if (!s) return s;
    nlohmann::ordered_json testLine;
    if (!best.line.is_null()) {
      s = TestOnWindow(setup, resultObject, w, best.ranked.run, o, testLine);
      if (!s) return s;
    }
    // Checked before anything is joined, so a window stopped halfway adds to neither side.
    if (best.line.is_null() || testLine.is_null()) {
      report.interrupted = true;
      return Status::Ok();
    }
    nlohmann::ordered_json line = WindowLine(*setup.db, i + 1, w, rank, best.line, testLine);
    join(report.inSample, line["inSample"]);
    join(report.outOfSample, line["outOfSample"]);
    s = WriteLine(options, line);
    if (!s) return s;
    // Moved last, because the joining and the writing above still read the line.
    report.windows.push_back(std::move(line));
  }
  nlohmann::ordered_json joined;
  joined["windows"] = windows.size();
  joined["rank"] = rank.given;
  joined["inSample"] = report.inSample.Json();
  joined["outOfSample"] = report.outOfSample.Json();
  return WriteLine(options, joined);
}

std::string WalkForwardTable(const WalkForwardReport& report, const SweepRank& rank) {
  std::string text;
  char row[512];
  std::snprintf(row, sizeof row, "%6s  %-11s  %-11s  %14s  %14s  %s\n", "window", "train", "test",
                ("in " + rank.key).c_str(), ("out " + rank.key).c_str(), "chosen");
  text += row;
  for (const nlohmann::ordered_json& w : report.windows) {
    const auto figure = [&](const char* part) {
      // Ranked anew from the stored result, so the table shows the very figure the variants were
      // chosen by; a part without one shows a dash.
      const std::optional<double> v = RankValue(w[part], rank);
      char f[40];
      if (v) {
        std::snprintf(f, sizeof f, "%.2f", *v);
      } else {
        std::snprintf(f, sizeof f, "-");
      }
      return std::string(f);
    };
    // The temporary strings behind these c_str() calls live until the whole call ends, so they
    // must stay inside it.
    std::snprintf(row, sizeof row, "%6d  %-11s  %-11s  %14s  %14s  system %s %s\n",
                  w["window"].get<int>(), w["train"]["weeks"].get<std::string>().c_str(),
                  w["test"]["weeks"].get<std::string>().c_str(), figure("inSample").c_str(),
                  figure("outOfSample").c_str(), w["system"].dump().c_str(),
                  VariantText(w["variant"]).c_str());
    text += row;
  }
  // Pointers keep the pairs from copying the figures. The percentages are worked out as in
  // JoinedFigures::Json, with the same guard for no tests.
  for (const auto& [name, joined] : {std::pair{"in-sample", &report.inSample},
                                     std::pair{"out-of-sample", &report.outOfSample}}) {
    std::snprintf(row, sizeof row,
                  "%-14s %d tests: net profit %.2f, compounded return %.2f%%, average %.2f%%\n",
                  name, joined->tests, joined->netProfit, (joined->growth - 1) * 100,
                  joined->tests > 0 ? joined->returnSum / joined->tests : 0.0);
    text += row;
  }
  return text;
}

}  // namespace vt
