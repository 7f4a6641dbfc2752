/*
 * Exports the results of the last test from command-line options, without opening a screen.
 * RunExportCommand decides whether the arguments are options at all, ParseExportOptions turns them
 * into one ExportOptions or an exit status, and WriteExports loads the results once and gives the
 * same data to each chosen writer. The resampling is worked out before the HTML page and the
 * printed output because both can include it. Standard output comes last, so a failed read or file
 * write returns 1 with nothing printed there.
 */
#include "reports/export_command.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "analysis/monte_carlo_json.h"
#include "exports/csv_export.h"
#include "exports/export_data.h"
#include "exports/html_export.h"
#include "exports/report_json.h"
#include "reports/monte_carlo_table.h"
#include "text/activity.h"
#include "text/cp437.h"
#include "text/decimal_text.h"

namespace vt {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

const char* kDescription =
    "reportgn: the results of the last test as reports. Without an argument it shows the report\n"
    "menus (summaries, statement, stocks, groups, trades, years, the rules and the account; F4\n"
    "and F5 print to lpt1.prn); with D it is the quick tour's stage. With options it exports the\n"
    "results in the current directory (reptin*.vtd, read with the market database and the\n"
    "system files) without any screen: --json prints every figure of the summaries and the risk\n"
    "statistics as one JSON document, --csv writes the trades, transactions, stocks, groups,\n"
    "years and the weekly account series as CSV files, --html writes one self-contained\n"
    "index.html, --monte-carlo N resamples the closed trades N times (a table, or the member\n"
    "monteCarlo of --json, or a histogram in the --html page; --seed S, default 1)\n"
    "(docs/exports.md). Exit status: 0 done, 1 the\n"
    "results could not be read or the\n"
    "files not written, 2 bad arguments.";

// An empty directory or zero runs stands for an export not chosen. That works because
// CheckExportChoice refuses an empty name that was really typed and the option's range starts at
// 1.
struct ExportOptions {
  bool json = false;
  std::string csvDirectory;
  std::string htmlDirectory;
  int monteCarloRuns = 0;
  std::uint64_t seed = kMonteCarloDefaultSeed;
};

// Returns the exit status so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "reportgn: %s\n", VisibleUtf8(message).c_str());
  return kExitFailed;
}

// A count as typed, in decimal digits: CLI11 alone reads 010 as octal and 0x10 as hex.
std::string DecimalRuns(std::string& text) {
  // For CLI11 an empty result means the text is accepted, and any other result is the error
  // message. A minus sign is let through here and left to the range check, which starts at 1.
  return text.empty() ? std::string() : CheckDecimalWholeNumber(text, DecimalSign::kMinusAllowed);
}

void AddExportOptions(CLI::App& app, ExportOptions& o) {
  // Has to precede the options, since CLI11 copies these defaults into each option as it is added.
  app.option_defaults()->always_capture_default(false);
  app.add_flag("--json", o.json, "print the figures as one JSON document on standard output");
  app.add_option("--csv", o.csvDirectory, "write the CSV files into DIR (created when missing)")
      ->type_name("DIR");
  app.add_option("--html", o.htmlDirectory, "write DIR/index.html (DIR created when missing)")
      ->type_name("DIR");
  // DecimalRuns sees the typed text before Range reads it as a number; the pointer is kept so that
  // --seed can depend on this option.
  CLI::Option* monteCarlo =
      app.add_option("--monte-carlo", o.monteCarloRuns,
                     "resample the closed trades' returns N times and show the spread of outcomes")
          ->type_name("N")
          ->transform(CLI::Validator(DecimalRuns, ""))
          ->check(CLI::Range(1, kMonteCarloMaxRuns));
  // needs() makes --seed without --monte-carlo a parse error.
  app.add_option("--seed", o.seed,
                 "the seed of the resampling (default 1): the same seed, the same figures")
      ->type_name("S")
      ->transform(CLI::Validator(CheckMonteCarloSeed, ""))
      ->needs(monteCarlo);
}

// Throws when a directory is named empty or no export is chosen.
void CheckExportChoice(const CLI::App& app, const ExportOptions& o) {
  // Looks at whether the option was typed, because in o an empty name looks the same as an absent
  // option. The names must match those registered in AddExportOptions.
  for (const char* name : {"--csv", "--html"}) {
    const CLI::Option* option = app.get_option(name);
    if (option->count() > 0 && option->results().front().empty()) {
      throw CLI::ValidationError(name, "the directory name is empty");
    }
  }
  if (!o.json && o.csvDirectory.empty() && o.htmlDirectory.empty() && o.monteCarloRuns == 0) {
    throw CLI::ValidationError("export", "choose --json, --csv DIR, --html DIR or --monte-carlo N");
  }
}

// Reads the options into o; the exit status when the command ends here (help shown, bad
// arguments), nothing when the exports are to be written.
std::optional<int> ParseExportOptions(int argc, char** argv, ExportOptions& o) {
  CLI::App app(kDescription, "reportgn");
  AddExportOptions(app, o);
  // CallForHelp derives from ParseError, so its handler must stand first; otherwise --help would
  // end as a bad argument. The ValidationErrors of CheckExportChoice are ParseErrors too and share
  // the second handler.
  try {
    app.parse(argc, argv);
    CheckExportChoice(app, o);
  } catch (const CLI::CallForHelp& e) {
    // Prints the help text and returns CLI11's status for it, 0.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "reportgn: %s (reportgn --help lists the options)\n",
                 VisibleUtf8(e.what()).c_str());
    // One fixed status replaces the separate codes that CLI11 has for each kind of error.
    return kExitBadArguments;
  }
  return std::nullopt;
}

// Written by length, so a percent sign in the text is not taken as a format.
void PrintText(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// The JSON document on standard output, or else the table of the resampling when there is one.
void PrintResults(const ExportOptions& o, const ExportData& data,
                  const std::optional<MonteCarloResult>& resampled) {
  // With --json the resampling goes into the document and the table is not printed. With --html
  // and --monte-carlo but no --json, the table is printed as well as the page written.
  if (o.json) {
    Activity doing("the JSON document");
    // An ordered document keeps its members in the order of insertion, so a newly added monteCarlo
    // follows the report's own members.
    nlohmann::ordered_json document = ReportJson(data);
    if (resampled) document["monteCarlo"] = MonteCarloJson(*resampled);
    PrintText(ReportJsonText(document));
    std::fputc('\n', stdout);
  } else if (resampled) {
    PrintText(MonteCarloTable(*resampled));
  }
}

// Reads the results and writes every export chosen: the CSV files, the HTML page, then what goes
// to standard output.
int WriteExports(const ExportOptions& o) {
  ExportData data;
  Status s;
  {
    Activity doing("reading the results and their statistics");
    s = LoadExportData("", data);
  }
  if (!s) return Fail(s.message());
  if (!o.csvDirectory.empty()) {
    Activity doing("writing the CSV files");
    s = WriteCsvExports(data, o.csvDirectory);
    if (!s) return Fail(s.message());
  }
  // Stays empty when no runs are asked for, and the HTML writer is then given a null pointer.
  std::optional<MonteCarloResult> resampled;
  if (o.monteCarloRuns > 0) {
    Activity doing("resampling the closed trades");
    // The stored test settings are optional; null is passed when the results have none.
    resampled =
        MonteCarloOfTest(data.inputs.summary, data.inputs.transactions, o.monteCarloRuns, o.seed,
                         data.inputs.testSettings ? &*data.inputs.testSettings : nullptr);
  }
  if (!o.htmlDirectory.empty()) {
    Activity doing("writing the HTML page");
    s = WriteHtmlReport(data, o.htmlDirectory, resampled ? &*resampled : nullptr);
    if (!s) return Fail(s.message());
  }
  PrintResults(o, data, resampled);
  return kExitDone;
}

}  // namespace

// An empty optional tells the caller that the arguments are not for the exports: there are none,
// or the first does not begin with a dash, as with D. Otherwise the value is the exit status.
std::optional<int> RunExportCommand(int argc, char** argv) {
  if (argc < 2 || argv[1][0] != '-') return std::nullopt;
  ExportOptions o;
  // Tests whether a status is present, not its value, so the 0 returned after --help also ends the
  // command here.
  if (std::optional<int> ended = ParseExportOptions(argc, argv, o)) return ended;
  return WriteExports(o);
}

}  // namespace vt
