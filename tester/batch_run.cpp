/*
 * Runs one back-test from the command line and prints its summary as text or JSON. SimrunMain
 * hands the arguments to Run, which parses them into BatchOptions, loads the system, database and
 * account, and lets ChooseUniverse and ChooseTimeFrame fill the TestPlan. Bad input found on the
 * way is thrown as BadArgument and ends the run before the results writer is started. The test
 * then runs with a BatchObserver that forwards progress and turns Ctrl-C into a stop request, and
 * PrintSummary reports the outcome.
 */
#include "tester/batch_run.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/dates.h"
#include "data/market_database.h"
#include "data/record_file.h"
#include "data/settings_files.h"
#include "systems/system_files.h"
#include "tester/run_test.h"
#include "tester/test_setup.h"

namespace vt {

namespace {

// These values are promised to users in kDescription, so the two have to change together.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

// A signal handler may portably do little more than set a flag of this type. The handler therefore
// just records the interrupt, and PollKeyboard reports it when the engine next asks. The flag is
// not reset, so later polls keep answering kStop.
volatile std::sig_atomic_t gInterrupted = 0;
void OnInterrupt(int) { gInterrupted = 1; }

// The batch run's observer: an optional progress bar, and Ctrl-C as the stop key (the summary of
// the last completed week is written, as after Esc).
class BatchObserver final : public TestObserver {
 public:
  explicit BatchObserver(ProgressBarObserver* bar) : bar_(bar) {}
  void OnRetrieval(int percent) override { if (bar_) bar_->OnRetrieval(percent); }
  void OnTestStarted(const TestStart& s) override { if (bar_) bar_->OnTestStarted(s); }
  void OnWeekClosed(int week, const AccountState& a) override { if (bar_) bar_->OnWeekClosed(week, a); }
  void OnTestFinished(int last, bool stopped) override { if (bar_) bar_->OnTestFinished(last, stopped); }
  TestCommand PollKeyboard() override {
    return gInterrupted ? TestCommand::kStop : TestCommand::kNone;
  }

 private:
  // Not owned, and null when no progress bar is shown, which is why the forwarding methods test
  // it. The bar has to outlive this observer; Run declares it first for that reason.
  ProgressBarObserver* bar_;
};

// The parsed command line. Empty strings and vectors mean that the option was not given, and the
// Choose functions rely on this to pick a case.
struct BatchOptions {
  int system = 0;
  // Neither this flag nor span is read when the plan is built, because both name the default that
  // applies when nothing else is chosen. They exist so that the parser accepts them and counts
  // them against the other choices of their group.
  bool all = false;
  // Optional rather than 0 for absent, so that an explicit --random 0 still reaches the range
  // check and is refused.
  std::optional<int> random;
  bool newSet = false;
  std::vector<std::string> tickers;
  std::vector<int> includeGroups;
  std::vector<int> excludeGroups;
  bool span = false;
  bool exceptFinalYear = false;
  std::string from;
  std::string to;
  std::string weeks;
  std::string account;
  bool json = false;
  bool quiet = false;
};

// Carries a message for the user from the helpers to the one handler in Run, which prints it and
// returns kExitBadArguments. It does not derive from std::exception, so a handler for that type
// would miss it.
struct BadArgument {
  std::string message;
};

std::optional<MonthEntry> ParseMonth(const std::string& text, const char* option) {
  int year = -1;
  int month = -1;
  char dash = 0;
  char extra = 0;
  // The trailing %c detects leftover text: 88-09 converts exactly three fields, while 88-09x
  // converts four and is refused. %d reads 09 as decimal 9, where %i would take the leading zero
  // for octal.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &year, &dash, &month, &extra) != 3 || dash != '-' ||
      year < 0 || year > 99 || month < 1 || month > 12) {
    throw BadArgument{std::string(option) + " " + text + ": expected YY-MM (for example 88-09)"};
  }
  return MonthEntry{year, month};
}

// The stock universe of the options: mode, list and label.
void ChooseUniverse(const MarketDatabase& db, const BatchOptions& o, TestPlan& plan,
                    std::string& label) {
  // The parser allows at most one universe option, so the order of these cases does not hide a
  // second choice. Tickers keep the order in which they were typed.
  if (!o.tickers.empty()) {
    // Stock numbers start at 1, as 0 is the index's answer for an unknown ticker, so the table has
    // one element more than there are stocks.
    std::vector<bool> seen(static_cast<std::size_t>(db.stockCount) + 1, false);
    const TickerIndex index(db);
    for (const std::string& t : o.tickers) {
      const int stock = index.Find(t);
      if (stock == 0) throw BadArgument{"unknown ticker " + t};
      if (seen[static_cast<std::size_t>(stock)]) throw BadArgument{"ticker " + t + " is given twice"};
      seen[static_cast<std::size_t>(stock)] = true;
      plan.testStocks.push_back(static_cast<int16_t>(stock));
    }
    plan.universeMode = 1;
    // One ticker gets the label made by UniverseLabel; with three, the label is "3 SELECT".
    label = plan.testStocks.size() == 1 ? UniverseLabel(db, 1, false, plan.testStocks)
                                        : std::to_string(plan.testStocks.size()) + " SELECT";
    return;
  }
  GroupRestriction restriction;
  const std::vector<int>* codes = nullptr;
  if (!o.includeGroups.empty()) {
    restriction.choice = GroupChoice::kIncludeOnlyGroups;
    codes = &o.includeGroups;
  } else if (!o.excludeGroups.empty()) {
    restriction.choice = GroupChoice::kExcludeGroups;
    codes = &o.excludeGroups;
  }
  // Codes are checked one by one, so a mistyped group is reported by its number instead of quietly
  // selecting nothing.
  if (codes != nullptr) {
    for (int code : *codes) {
      if (!IndustryCodeExists(db, code)) throw BadArgument{"unknown industry group " + std::to_string(code)};
      restriction.codes.push_back(static_cast<int16_t>(code));
    }
  }
  const std::vector<bool> excluded = ExcludedStocks(db, restriction);
  const int available = AvailableCount(excluded);
  // Groups that exist can still leave no stock to test, so this is checked before a list is drawn.
  if (available == 0) throw BadArgument{"no stocks contained in the selected groups"};
  // --random and the group options exclude each other in the parser, so the draw here is made
  // without a group restriction.
  if (o.random) {
    const int largest = LargestRandomCount(available);
    if (*o.random < 1 || *o.random > largest) {
      throw BadArgument{"--random " + std::to_string(*o.random) + ": choose 1 to " +
                        std::to_string(largest) + " of the " + std::to_string(available) +
                        " stocks available"};
    }
    plan.universeMode = 1;
    plan.testStocks = DrawRandomList(db, excluded, *o.random, o.newSet);
    label = UniverseLabel(db, 1, true, plan.testStocks);
  } else if (codes != nullptr) {
    StockDrawRandom programStart;  // the order of the generator as the program starts
    plan.universeMode = 1;
    plan.testStocks = DrawStockList(db, excluded, available, programStart);
    label = UniverseLabel(db, 1, false, plan.testStocks);
  } else {
    // Mode 0 leaves testStocks empty; Run then takes the number of positions from db.stockCount.
    plan.universeMode = 0;
    label = "ALL STOCKS";
  }
}

// Explicit weeks come first, then months, then the final-year cut, and the entire span is the
// default. Whatever the case, the plan receives a first and last week, or BadArgument is thrown.
void ChooseTimeFrame(const MarketDatabase& db, const BatchOptions& o, TestPlan& plan) {
  TimeFrame frame;
  if (!o.weeks.empty()) {
    int first = 0;
    int last = 0;
    char colon = 0;
    char extra = 0;
    // As in ParseMonth, exactly three conversions means there is no trailing text: 10:200 passes
    // and 10:200x does not.
    if (std::sscanf(o.weeks.c_str(), "%d%c%d%c", &first, &colon, &last, &extra) != 3 || colon != ':') {
      throw BadArgument{"--weeks " + o.weeks + ": expected FIRST:LAST"};
    }
    // With first at least 1 and not above last, last needs no lower check of its own.
    if (first < 1 || last > db.weekCount || first > last) {
      throw BadArgument{"--weeks " + o.weeks + ": the database holds weeks 1 to " +
                        std::to_string(db.weekCount)};
    }
    frame.firstWeek = first;
    frame.lastWeek = last;
  } else if (!o.from.empty() || !o.to.empty()) {
    std::optional<MonthEntry> begin;
    std::optional<MonthEntry> end;
    if (!o.from.empty()) begin = ParseMonth(o.from, "--from");
    if (!o.to.empty()) end = ParseMonth(o.to, "--to");
    // A missing end month is reported through this separate flag, so that the message can name
    // --to instead of --from.
    bool endFound = true;
    if (TimeFrameFromMonths(db, begin, end, frame, endFound) != FrameResult::kOk) {
      throw BadArgument{"--from " + o.from + ": no week of that month in the database"};
    }
    if (!endFound) throw BadArgument{"--to " + o.to + ": no week of that month in the database"};
    if (frame.lastWeek < frame.firstWeek) throw BadArgument{"--to " + o.to + " lies before --from " + o.from};
  } else if (o.exceptFinalYear) {
    frame = AllButFinalYear(db);
  } else {
    frame = EntireSpan(db);
  }
  plan.firstWeek = frame.firstWeek;
  plan.lastWeek = frame.lastWeek;
}

std::string Number(float x) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      out += b;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void PrintSummary(const MarketDatabase& db, const SystemRules& system, const std::string& label,
                  int positions, const TestOutcome& o, bool json) {
  const TestSummaryRecord& s = o.summary;
  const std::string title = system.system.title.Trimmed();
  // The week numbers are tested against the database range before a date is looked up; outside it
  // the date stays empty.
  const std::string firstDate = s.firstWeek <= db.weekCount ? FormatWeekDate(db, s.firstWeek) : "";
  const std::string lastDate = s.lastWeek >= 1 ? FormatWeekDate(db, s.lastWeek) : "";
  // One table feeds both output forms, so a figure added to it appears in the text and in the
  // JSON. key names the JSON member and text the printed line.
  struct Figure {
    const char* key;
    const char* text;
    float value;
    int week;  // 0 = none
  };
  const Figure figures[] = {
      {"closedProfit", "Closed profit", s.closedProfit, 0},
      {"netProfit", "Net profit", s.netProfit, 0},
      {"finalCash", "Final cash", s.finalCash, 0},
      {"cashInvested", "Cash invested", s.cashInvested, 0},
      {"initialBalance", "Initial balance", s.initialBalance, 0},
      {"finalBalance", "Final balance", s.finalBalance, 0},
      {"sp500Balance", "S&P 500 equivalent", s.sp500Balance, 0},
      {"finalStockValue", "Final stock value", s.finalStockValue, 0},
      {"highestBalance", "Highest balance", s.highestBalance, s.highestBalanceWeek},
      {"lowestBalance", "Lowest balance", s.lowestBalance, s.lowestBalanceWeek},
      {"minimumCash", "Minimum cash", s.minimumCash, s.minimumCashWeek},
      {"maximumCash", "Maximum cash", s.maximumCash, s.maximumCashWeek},
      {"maximumStock", "Maximum stock value", s.maximumStock, s.maximumStockWeek},
      {"minimumStock", "Minimum stock value", s.minimumStock, s.minimumStockWeek},
      {"interestEarned", "Interest earned", s.interestEarned, 0},
      {"interestPaid", "Interest paid", s.interestPaid, 0},
      {"dividendsReceived", "Dividends received", s.dividendsReceived, 0},
  };
  if (json) {
    std::ostringstream j;
    j << "{\"system\":" << s.systemNumber << ",\"title\":" << JsonText(title)
      << ",\"universe\":" << JsonText(label) << ",\"universeMode\":" << s.universeMode
      << ",\"stocks\":" << positions << ",\"firstWeek\":" << s.firstWeek
      << ",\"firstDate\":" << JsonText(firstDate) << ",\"lastWeek\":" << s.lastWeek
      << ",\"lastDate\":" << JsonText(lastDate) << ",\"stopped\":" << (o.stopped ? "true" : "false")
      << ",\"transactions\":" << o.transactions << ",\"closedTrades\":"
      << (o.winningTrades + o.losingTrades) << ",\"winningTrades\":" << o.winningTrades
      << ",\"losingTrades\":" << o.losingTrades;
    for (const Figure& f : figures) {
      j << ",\"" << f.key << "\":" << Number(f.value);
      // The week of an extreme gets its own member, named after the figure: highestBalance is
      // followed by highestBalanceWeek. Week 0 leaves it out.
      if (f.week != 0) j << ",\"" << f.key << "Week\":" << f.week;
    }
    j << ",\"stockWeeks\":" << o.stockWeeks << ",\"ruleEvaluations\":" << o.ruleEvaluations << "}\n";
    std::fputs(j.str().c_str(), stdout);
    return;
  }
  std::printf("System #%d) %s  %s\n", s.systemNumber, title.c_str(), label.c_str());
  std::printf("%-22s %d to %d (%s to %s)%s\n", "Weeks tested", s.firstWeek, s.lastWeek,
              firstDate.c_str(), lastDate.c_str(), o.stopped ? ", stopped" : "");
  std::printf("%-22s %lld (closed %d: %d winning, %d losing)\n", "Transactions",
              static_cast<long long>(o.transactions), o.winningTrades + o.losingTrades,
              o.winningTrades, o.losingTrades);
  for (const Figure& f : figures) {
    if (f.week != 0) {
      std::printf("%-22s %14.2f  week %d\n", f.text, static_cast<double>(f.value), f.week);
    } else {
      std::printf("%-22s %14.2f\n", f.text, static_cast<double>(f.value));
    }
  }
}

const char* kDescription =
    "simrun: back-tests a stored trading system week by week with a simulated account.\n"
    "Without options (or with D, the quick tour) it is the interactive program. With options it\n"
    "runs one test without any screen, in the current directory: it reads the market database,\n"
    "sys1db.vtd/sys2db.vtd and vtacct.ini (created with the defaults when missing), writes the\n"
    "results files reptin.vtd, reptin2.vtd and reptin3.vtd exactly as an interactive test does,\n"
    "and prints the summary figures. Ctrl-C stops the test like Esc: the results of the last\n"
    "completed week are written. Exit status: 0 done, 1 the test failed, 2 bad arguments (the\n"
    "previous results files are then left untouched).";

// The order matters: parse, load and check everything, then start the results files, run the test
// and print. A new check of the arguments belongs before writer.Begin, because exit status 2
// promises that the previous results are untouched.
int Run(int argc, char** argv) {
  BatchOptions o;
  CLI::App app(kDescription, "simrun");
  app.option_defaults()->always_capture_default(false);
  app.add_option("--system", o.system, "number of the stored system to test (its place in the system list)")
      ->required()->check(CLI::PositiveNumber);
  auto* universe = app.add_option_group("universe", "the stocks tested (one of)");
  universe->add_flag("--all", o.all, "every stock of the database (the default)");
  auto* random = universe->add_option("--random", o.random,
      "N stocks drawn at random from the database: the Standard list (seed 234), the same every run");
  app.add_flag("--new", o.newSet, "with --random: a New list, seeded from the clock")->needs(random);
  universe->add_option("--tickers", o.tickers, "exactly these stocks, in this order (T1,T2,...)")
      ->delimiter(',');
  universe->add_option("--include-groups", o.includeGroups,
      "every stock of these industry groups (codes C1,C2,...)")->delimiter(',');
  universe->add_option("--exclude-groups", o.excludeGroups,
      "every stock outside these industry groups (codes C1,C2,...)")->delimiter(',');
  // None or one of the group's options; none means all stocks.
  universe->require_option(0, 1);
  auto* frame = app.add_option_group("time frame", "the weeks tested (one of)");
  frame->add_flag("--span", o.span, "the entire span of the database (the default)");
  frame->add_flag("--except-final-year", o.exceptFinalYear, "all weeks except the final 52");
  auto* from = frame->add_option("--from", o.from,
      "YY-MM: from the first week of that month (with --to, or alone: to the last week)");
  auto* to = frame->add_option("--to", o.to,
      "YY-MM: to the fourth week of that month (or the last week of the database)");
  frame->add_option("--weeks", o.weeks, "FIRST:LAST calendar week numbers")->excludes(from)->excludes(to);
  // Two must be allowed for the sake of the pair --from and --to. The check after parsing refuses
  // other pairs.
  frame->require_option(0, 2);
  app.add_option("--account", o.account, "read the account settings from FILE instead of vtacct.ini");
  app.add_flag("--json", o.json, "print the summary as one JSON object");
  app.add_flag("--quiet", o.quiet, "no progress bar");
  try {
    app.parse(argc, argv);
    // Two options are valid here when both months are given. --span with --from 88-09 also counts
    // two, but o.to is empty, so it is refused. Throwing the parser's own error type sends it
    // through the same message and exit status as other parse errors.
    if (frame->count_all() == 2 && (o.from.empty() || o.to.empty())) {
      throw CLI::ValidationError("time frame",
                                "choose one of --span, --except-final-year, --from/--to, --weeks");
    }
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    std::fprintf(stderr, "simrun: %s (simrun --help lists the options)\n", what.c_str());
    return kExitBadArguments;
  }

  MarketDatabase db;
  SystemRules system;
  TestPlan plan;
  std::string label;
  try {
    Catalogue catalogue;
    Status s = ScanCatalogue("", catalogue);
    if (!s) throw BadArgument{s.message()};
    const int count = static_cast<int>(catalogue.systems.size());
    // PositiveNumber has already refused 0 and negative numbers, so the upper limit is the one
    // left to check.
    if (o.system > count) {
      throw BadArgument{"unknown system " + std::to_string(o.system) + " (the system list holds " +
                        std::to_string(count) + (count == 1 ? " system)" : " systems)")};
    }
    s = LoadSystemRules("", o.system, system);
    if (!s) throw BadArgument{s.message()};
    s = OpenMarketDatabase("", db);
    if (!s) throw BadArgument{s.message()};
    ChooseUniverse(db, o, plan, label);
    ChooseTimeFrame(db, o, plan);
    if (!o.account.empty()) {
      // A file named by the user has to exist, while the standard account file is created with
      // defaults when it is missing.
      if (!FileExists(o.account)) throw BadArgument{"--account " + o.account + ": file not found"};
      s = ReadAccount(o.account, plan.account);
    } else {
      s = CreateDefaultAccount(kAccountFile);
      if (s) s = ReadAccount(kAccountFile, plan.account);
    }
    if (!s) throw BadArgument{s.message()};
  } catch (const BadArgument& bad) {
    std::fprintf(stderr, "simrun: %s\n", bad.message.c_str());
    return kExitBadArguments;
  }
  // The plan just points at the local system, which therefore has to live until RunBackTest
  // returns.
  plan.system = &system;

  ResultsFileWriter writer("");
  Status s = writer.Begin(plan.universeMode, plan.testStocks);
  if (!s) {
    std::fprintf(stderr, "simrun: %s\n", s.message().c_str());
    return kExitFailed;
  }
  // The handler is in place just for the test. Before and after it, Ctrl-C has its default effect
  // and ends the program.
  std::signal(SIGINT, OnInterrupt);
  // The bar goes to stderr, so stdout carries nothing but the summary and --json output can be
  // piped. It is shown when stderr is a terminal and --quiet is absent.
  ProgressBarObserver bar(stderr);
  const bool showBar = !o.quiet && ::isatty(STDERR_FILENO) != 0;
  BatchObserver observer(showBar ? &bar : nullptr);
  TestOutcome outcome;
  s = RunBackTest(db, plan, observer, writer, outcome);
  std::signal(SIGINT, SIG_DFL);
  if (!s) {
    std::fprintf(stderr, "simrun: %s\n", s.message().c_str());
    return kExitFailed;
  }
  if (outcome.retrievalInterrupted) {
    // Stopped before the first week: there is no test to report and no summary was written.
    std::fprintf(stderr, "simrun: stopped while the stock data was being retrieved; no test ran\n");
    return kExitFailed;
  }
  // A test stopped after its first week still gets here and returns 0; the summary marks it as
  // stopped.
  const int positions = plan.universeMode == 0 ? db.stockCount : static_cast<int>(plan.testStocks.size());
  PrintSummary(db, system, label, positions, outcome, o.json);
  return kExitDone;
}

}  // namespace

// D counts when it is the sole argument; with anything beside it, the whole line goes to the
// option parser.
int SimrunMain(int argc, char** argv) {
  if (argc == 1 || (argc == 2 && std::string(argv[1]) == "D")) {
    std::printf(
        "simrun: the interactive test screens are not part of this build yet.\n"
        "Run a test without screens with: simrun --system N [options] (simrun --help).\n");
    return kExitDone;
  }
  return Run(argc, argv);
}

}  // namespace vt
