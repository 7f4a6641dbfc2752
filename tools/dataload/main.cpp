// dataload: imports market data from a folder of CSV files into the six database files, and
// checks a database.
//
//   dataload import SOURCE_DIR [--into DIR] [--refuse-spikes] [--published-lag WEEKS]
//   dataload check [DIR] [--refuse-spikes]
//   dataload            (explains how to import and shows the current database)

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "text/activity.h"
#include "text/cp437.h"
#include "text/decimal_text.h"
#include "tools/dataload/database_check.h"
#include "tools/dataload/importer.h"

namespace {

// Kept apart from 0 and 1, which tell how a command that did run ended, so a script can tell a
// mistyped command line from a failed import or check.
constexpr int kExitBadArguments = 2;

using vt::dataload::CheckDatabase;
using vt::dataload::CheckResult;

// Each line passes through VisibleUtf8 and is printed as an argument of %s, so a percent sign in a
// ticker or file name is never taken for a format. The indent may carry a label too, such as "
// warning: ".
void PrintLines(const std::vector<std::string>& lines, const char* indent) {
  for (const std::string& l : lines) std::printf("%s%s\n", indent, vt::VisibleUtf8(l).c_str());
}

std::string Shown(const std::string& directory) {
  return directory.empty() || directory == "." ? "the current directory"
                                               : vt::VisibleUtf8(directory);
}

// At most this many warnings are listed; the rest are counted.
constexpr std::size_t kListedWarnings = 40;

// Imports, then checks the files just written by opening the directory again. Status 0 needs both
// to succeed: status 1 after "database written" means that the new database is in place but the
// check found problems in it.
int RunImport(const std::string& source, const std::string& into, bool refuseSpikes,
              int publishedLag) {
  vt::dataload::ImportReport report;
  const bool written =
      vt::dataload::ImportMarketData(source, into, report, 0, refuseSpikes, publishedLag);
  // Printed before the outcome is looked at, since the report holds the errors of a failed import
  // as well as the clamps and notices of a successful one.
  PrintLines(report.Lines(), "");
  if (!written) {
    std::printf("dataload: nothing written (%zu error%s in %s)\n", report.errors.size(),
                report.errors.size() == 1 ? "" : "s", vt::VisibleUtf8(source).c_str());
    return 1;
  }
  const CheckResult check = CheckDatabase(into);
  std::printf("dataload: database written to %s\n", Shown(into).c_str());
  PrintLines(check.summary, "  ");
  if (report.ClampCount() > 0) {
    std::printf("dataload: %d values did not fit their fields and were clamped (listed above)\n",
                report.ClampCount());
  }
  return check.problems.empty() ? 0 : 1;
}

// Status 0 means that no problem is left at the end; spikes alone are listed as warnings and do
// not change the status unless refuseSpikes is set.
int RunCheck(const std::string& directory, bool refuseSpikes) {
  CheckResult check = CheckDatabase(directory);
  std::printf("Database in %s\n", Shown(directory).c_str());
  PrintLines(check.summary, "  ");
  // Counted before the list is cut, because both the "more" line and the refusal need the full
  // number. With 43 warnings the list keeps 40, gains "... and 3 more", and the refusal still says
  // 43.
  const std::size_t spikes = check.warnings.size();
  if (spikes > kListedWarnings) {
    check.warnings.resize(kListedWarnings);
    check.warnings.push_back("... and " + std::to_string(spikes - kListedWarnings) + " more");
  }
  PrintLines(check.warnings, "  warning: ");
  // Added to the problems rather than returned at once, so a refusal is listed with the other
  // problems and ends in the same status 1.
  if (refuseSpikes && spikes > 0) {
    check.problems.push_back(std::to_string(spikes) + " one-week price spike" +
                             (spikes == 1 ? "" : "s") + " (refused by --refuse-spikes)");
  }
  if (check.problems.empty()) {
    std::printf("  no inconsistency found\n");
    return 0;
  }
  PrintLines(check.problems, "  problem: ");
  return 1;
}

// Only informs, so it returns 0 even when there is no database or an inconsistent one; "dataload
// check" is the command whose status reports problems.
int Explain() {
  std::printf(
      "dataload imports market data into the six database files of this directory.\n"
      "  dataload import SOURCE_DIR [--into DIR]   import a folder of CSV files\n"
      "  dataload check [DIR]                      counts, span and inconsistencies\n"
      "SOURCE_DIR holds stocks.csv, industries.csv, indexes.csv, optionally\n"
      "fundamentals.csv, and prices/TICKER.csv for every stock (see\n"
      "docs/import-format.md).\n");
  const CheckResult check = CheckDatabase("");
  if (!check.found) {
    std::printf("This directory holds no complete database yet.\n");
    return 0;
  }
  std::printf("The current database:\n");
  PrintLines(check.summary, "  ");
  if (!check.problems.empty()) {
    std::printf("  %zu inconsistencies: run \"dataload check\" for the list\n",
                check.problems.size());
  }
  return 0;
}

// A number of weeks as typed, in decimal digits: CLI11 alone reads 010 as octal and 0x10 as hex.
std::string DecimalWeeks(std::string& text) {
  // CLI11 takes an empty result as acceptance and other text as the error message. A minus sign is
  // let through here because the range check, which runs after this transform, turns negative
  // numbers down.
  return text.empty() ? std::string()
                      : vt::CheckDecimalWholeNumber(text, vt::DecimalSign::kMinusAllowed);
}

int Main(int argc, char** argv) {
  // Answered before the parser is built, since require_subcommand(1) would make a bare "dataload"
  // an error.
  if (argc <= 1) return Explain();
  CLI::App app{"dataload: imports market data from CSV files into the database files"};
  app.require_subcommand(1);
  // The options are bound to these variables by reference, so they must outlive the parse. Both
  // subcommands can share refuseSpikes because exactly one of them runs.
  std::string source, into, directory;
  bool refuseSpikes = false;
  int publishedLag = 0;
  const char* refuseHelp =
      "refuse a price that jumps 5x or more against the weeks before and after it (a warning "
      "without this option)";
  CLI::App* import = app.add_subcommand("import", "Import a folder of CSV files");
  import
      ->add_option("SOURCE_DIR", source,
                   "folder with stocks.csv, industries.csv, indexes.csv, prices/")
      ->required();
  import->add_option("--into", into, "database directory (default: the current directory)");
  import->add_flag("--refuse-spikes", refuseSpikes, refuseHelp);
  import
      ->add_option("--published-lag", publishedLag,
                   "weeks from a fundamentals row's date until it was published: each quarter "
                   "holds only the figures known at its first week (default 0)")
      ->transform(CLI::Validator(DecimalWeeks, ""))
      ->check(CLI::Range(0, 104));
  CLI::App* check = app.add_subcommand("check", "Check a database and report its counts");
  check->add_option("DIR", directory, "database directory (default: the current directory)");
  check->add_flag("--refuse-spikes", refuseSpikes, refuseHelp);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would
    // end as a bad argument.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Bad arguments end with status 2, as in the other programs of the suite.
    std::fprintf(stderr, "dataload: %s (dataload --help lists the commands)\n",
                 vt::VisibleUtf8(e.what()).c_str());
    return kExitBadArguments;
  }
  if (import->parsed()) {
    // Set before the import starts: the pipeline reads the current activity on this thread and
    // hands it to its workers.
    vt::Activity doing("the import");
    return RunImport(source, into, refuseSpikes, publishedLag);
  }
  vt::Activity doing("checking the database");
  return RunCheck(directory, refuseSpikes);
}

}  // namespace

// Covers the main thread only. An exception cannot cross threads, so the import's workers catch
// std::bad_alloc themselves.
int main(int argc, char** argv) {
  return vt::ExitOnOutOfMemory("dataload", [&] { return Main(argc, argv); });
}
