/*
 * Declares the options of a batch test with CLI11, binds them to the fields of BatchOptions and
 * turns the parse into either those options or an exit status. Rules that CLI11 can express
 * (excludes, needs, the limit of a group) are declared with the options. Empty values and wrong
 * pairs of time-frame options are looked for after app.parse and throw the same kind of error, so
 * one handler reports them all. Values that depend on stored data, such as --system, pass through
 * as given and are judged by the caller.
 */
#include <CLI/CLI.hpp>
#include <cstdio>

#include "simrun/batch/batch_command_line.h"
#include "simrun/batch/option_checks.h"
#include "text/cp437.h"

namespace vt {

namespace {

// BatchMain returns this number as it is, so it has to agree with the status 2 of kDescription and
// batch_run.cpp.
constexpr int kExitBadArguments = 2;

const char* kDescription =
    "simrun: back-tests a stored trading system week by week with a simulated account.\n"
    "Without options (or with D, the quick tour) it is the interactive program. With options it\n"
    "runs one test without any screen, in the current directory: it reads the market database,\n"
    "sys1db.vtd/sys2db.vtd, vtacct.ini (created with the defaults when missing) and vttest.json\n"
    "(the test settings, when present), writes the results files reptin.vtd, reptin2.vtd,\n"
    "reptin3.vtd and reptin4.vtd exactly as an interactive test does, and prints the summary\n"
    "figures. Ctrl-C, SIGTERM and SIGHUP stop the test like Esc: the results of the last\n"
    "completed week are written. The previous results stay whole until the new ones are\n"
    "complete. Exit status: 0 done, 1 the test failed, 2 bad arguments (the previous results\n"
    "files are then left untouched), 3 stopped.\n"
    "Many tests at once on all cores: simrun --sweep FILE, simrun --walk-forward FILE\n"
    "(simrun --sweep --help lists their options).";

// The options of the stocks tested: at most one of them, except that a random list may be
// drawn from the stocks of the groups chosen (as the interactive set-up offers).
void AddUniverseOptions(CLI::App& app, BatchOptions& o) {
  auto* universe = app.add_option_group(
      "universe", "the stocks tested (one of; --random may come with a group option)");
  // The pointers to --all and --tickers are kept so that --random can exclude them below; the two
  // group options are not excluded, which is what lets --random go with them.
  auto* all = universe->add_flag("--all", o.all, "every stock of the database (the default)");
  auto* tickers =
      universe
          ->add_option("--tickers", o.tickers, "exactly these stocks, in this order (T1,T2,...)")
          ->delimiter(',');
  // The delimiter splits the list before the transform runs, so the codes are read one by one:
  // 010,7 arrives as 10 and 7.
  universe
      ->add_option("--include-groups", o.includeGroups,
                   "every stock of these industry groups (codes C1,C2,...)")
      ->delimiter(',')
      ->transform(DecimalNumber(DecimalSign::kMinusAllowed));
  universe
      ->add_option("--exclude-groups", o.excludeGroups,
                   "every stock outside these industry groups (codes C1,C2,...)")
      ->delimiter(',')
      ->transform(DecimalNumber(DecimalSign::kMinusAllowed));
  // The limit counts the options of this group alone: --all --tickers A is refused here, while
  // --random belongs to the app itself and does not use up the one place.
  universe->require_option(0, 1);
  auto* random = app.add_option("--random", o.random,
                                "N stocks drawn at random from the database, or with "
                                "--include-groups/--exclude-groups from the stocks those leave: "
                                "the Standard list (seed 234), the same every run")
                     ->transform(DecimalNumber(DecimalSign::kMinusAllowed))
                     ->excludes(all)
                     ->excludes(tickers);
  auto* newSet = app.add_flag("--new", o.newSet, "with --random: a New list, seeded from the clock")
                     ->needs(random);
  // The needs form a chain: --seed needs --new, which needs --random, so a seed without a random
  // list is refused.
  app.add_option("--seed", o.seed,
                 "with --new: the New list of this seed (0 to 4294967295) instead of the clock's; "
                 "the interactive New list of a clock at S seconds after midnight is seed S*1000")
      ->transform(DecimalNumber(DecimalSign::kNoSign))
      ->needs(newSet);
}

// The options of the weeks tested: one of them, or --from with --to.
CLI::Option_group* AddTimeFrameOptions(CLI::App& app, BatchOptions& o) {
  auto* frame = app.add_option_group("time frame", "the weeks tested (one of)");
  frame->add_flag("--span", o.span, "the entire span of the database (the default)");
  frame->add_flag("--except-final-year", o.exceptFinalYear, "all weeks except the final 52");
  auto* from = frame->add_option("--from", o.from,
                                 "YY-MM or YYYY-MM: from the first week of that month (with --to, "
                                 "or alone: to the last week)");
  auto* to = frame->add_option(
      "--to", o.to,
      "YY-MM or YYYY-MM: to the fourth week of that month (or the last week of the database)");
  frame->add_option("--weeks", o.weeks, "FIRST:LAST calendar week numbers")
      ->excludes(from)
      ->excludes(to);
  // Two are allowed because --from and --to count separately. That also lets --span
  // --except-final-year through, which ParseBatchOptions refuses after the parse by counting on
  // the group returned here.
  frame->require_option(0, 2);
  return frame;
}

}  // namespace

std::variant<BatchOptions, int> ParseBatchOptions(int argc, char** argv) {
  BatchOptions o;
  CLI::App app(kDescription, "simrun");
  // Options copy these defaults when they are added, so this has to stand before the first option
  // or group.
  app.option_defaults()->always_capture_default(false);
  app.add_option("--system", o.system,
                 "number of the stored system to test (its place in the system list)")
      ->required();
  AddUniverseOptions(app, o);
  CLI::Option_group* frame = AddTimeFrameOptions(app, o);
  app.add_option("--account", o.account,
                 "read the account settings from FILE instead of vtacct.ini");
  app.add_option("--settings", o.settings,
                 "read the test settings (costs, sizing, limits, ranking) from FILE instead of "
                 "vttest.json (read when "
                 "present in the current directory)");
  app.add_flag("--json", o.json, "print the summary as one JSON object");
  app.add_flag("--quiet", o.quiet, "no progress bar");
  // needs("--json") looks the option up by name at once, so --json has to be declared earlier. The
  // transform runs before the range check, which therefore sees plain decimal digits.
  CLI::Option* monteCarlo =
      app.add_option("--monte-carlo", o.monteCarloRuns,
                     "with --json: resample the closed trades' returns N times (member monteCarlo)")
          ->type_name("N")
          ->transform(DecimalNumber(DecimalSign::kMinusAllowed))
          ->check(CLI::Range(1, kMonteCarloMaxRuns))
          ->needs("--json");
  app.add_option("--monte-carlo-seed", o.monteCarloSeed,
                 "the seed of the resampling (default 1): the same seed, the same figures")
      ->type_name("S")
      ->transform(CLI::Validator(CheckMonteCarloSeed, ""))
      ->needs(monteCarlo);
  try {
    app.parse(argc, argv);
    // Runs before the time-frame check, so that --from '' --to 99-12 is reported as an empty
    // --from and not as a wrong choice of weeks.
    RefuseEmptyValues(app, {"--system", "--random", "--from", "--to", "--weeks", "--account",
                            "--settings", "--include-groups", "--exclude-groups"});
    // With two options used, the one good pair is --from with --to. --from alone counts 1 and
    // passes; --span --from 98-01 counts 2 with o.to empty and is refused.
    if (frame->count_all() == 2 && (o.from.empty() || o.to.empty())) {
      throw CLI::ValidationError("time frame",
                                 "choose one of --span, --except-final-year, --from/--to, --weeks");
    }
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would
    // end as an error with status 2. app.exit prints the help and returns 0.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string what = e.what();
    std::fprintf(stderr, "simrun: %s (simrun --help lists the options)\n",
                 VisibleUtf8(what).c_str());
    return kExitBadArguments;
  }
  return o;
}

}  // namespace vt
