// One test as simrun's batch run makes it, in a folder: the choices worked out against the
// database and the systems there, the test run into memory, and its outputs in the forms of
// simrun --json and reportgn --json / --csv.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "data/record_file.h"
#include "data/settings_files.h"
#include "exports/csv_export.h"
#include "exports/export_data.h"
#include "exports/report_json.h"
#include "python/facade/vantrel_facade.h"
#include "sweeps/batch_choices.h"
#include "sweeps/batch_summary.h"
#include "systems/system_files.h"
#include "tester/backtest_rules.h"
#include "tester/backtest_run.h"
#include "tester/backtest_setup.h"
#include "tester/observer.h"
#include "tester/result_sink.h"
#include "tester/stock_draw_random.h"

namespace vt::facade {

// Holds everything a test needs, so that it can be run again later. plan.system points at the
// system member of the same object, which is why the object is made once by Prepare and then
// passed around by shared_ptr: a copy's plan would still point into the original.
class PreparedTest {
 public:
  std::string folder;
  MarketDatabase db;
  SystemRules system;
  TestPlan plan;
  std::string universeLabel;
  // The number of stocks under test: the whole database in universe mode 0, otherwise the length
  // of the plan's own list.
  int positions = 0;
};

struct TestRecords {
  MemorySink results;
};

namespace {

// Marks the error as a refusal, so FacadeError::Refusal() is true. Being noreturn, it lets the
// checks below go on after a failed condition without a return of their own.
[[noreturn]] void Refuse(const std::string& message) {
  throw FacadeError(message, true);
}
// For failures of the folder's files rather than of the choices: Refusal() is false on what it
// throws.
void CheckRead(const Status& s) {
  if (!s) throw FacadeError(s.message(), false);
}

// The universe and the time frame as the sweep file writes them, turned into the batch options
// that make the same choices, so that a choice the database cannot meet is refused with the
// batch run's message. seed: a New list's seed, when one is given.
using Json = nlohmann::json;

const char* kUniverseForms =
    "universe: expected \"all\", {\"tickers\": [...]}, {\"random\": N} (with \"new\" and "
    "\"seed\"), {\"include-groups\": [...]} or {\"exclude-groups\": [...]}";
const char* kTimeFrameForms =
    "timeframe: expected \"span\", \"except-final-year\", {\"from\": \"YY-MM\", \"to\": "
    "\"YY-MM\"} or {\"weeks\": \"FIRST:LAST\"}";

// Parsing runs with exceptions turned off, so malformed text comes back as a discarded value and
// is refused with the list of accepted forms instead of a parser message.
Json ParseJson(const std::string& text, const char* forms) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) Refuse(forms);
  return j;
}

// An empty list is refused as well as a wrong type. Codes must be JSON integers within the 16-bit
// signed range, so 7 passes while 7.0, "7" and 40000 do not.
std::vector<int> Groups(const Json& list) {
  if (!list.is_array() || list.empty()) Refuse(kUniverseForms);
  std::vector<int> codes;
  for (const Json& code : list) {
    if (!code.is_number_integer() || code.get<int64_t>() < -32768 || code.get<int64_t>() > 32767)
      Refuse(kUniverseForms);
    codes.push_back(code.get<int>());
  }
  return codes;
}

// Fills one kind of choice in o. Tickers and group lists must be the object's only member;
// "random" may have "new" and "seed" beside it. For example {"random": 50, "new": true, "seed": 7}
// leaves o.random at 50, o.newSet false and seed at 7.
void ParseUniverse(const std::string& text, BatchOptions& o, std::optional<uint32_t>& seed) {
  const Json u = ParseJson(text, kUniverseForms);
  if (u == "all") {
    o.all = true;
    return;
  }
  if (!u.is_object() || u.empty()) Refuse(kUniverseForms);
  // contains() comes before each [] because looking up a missing key in a const Json object is
  // undefined. An empty ticker list matches no branch and ends in the refusal at the bottom.
  if (u.size() == 1 && u.contains("tickers") && u["tickers"].is_array() && !u["tickers"].empty()) {
    for (const Json& t : u["tickers"]) {
      if (!t.is_string()) Refuse(kUniverseForms);
      o.tickers.push_back(t.get<std::string>());
    }
  } else if (u.size() == 1 && u.contains("include-groups")) {
    o.includeGroups = Groups(u["include-groups"]);
  } else if (u.size() == 1 && u.contains("exclude-groups")) {
    o.excludeGroups = Groups(u["exclude-groups"]);
  } else if (u.contains("random") && u["random"].is_number_integer()) {
    for (const auto& [key, value] : u.items()) {
      if (key != "random" && key != "new" && key != "seed") Refuse(kUniverseForms);
    }
    const int64_t count = u["random"].get<int64_t>();
    // Clamped before the cast, since a count such as 5000000000 would otherwise lose its high bits
    // and become 705032704. It becomes 1048576 here, and anything below -1 becomes -1.
    o.random = static_cast<int>(std::clamp<int64_t>(count, -1, 1 << 20));
    o.newSet = u.contains("new") && u["new"] == true;
    // A JSON number never equals true, so "new": 1 would pass for false if it were not refused
    // here.
    if (u.contains("new") && !u["new"].is_boolean()) Refuse(kUniverseForms);
    if (u.contains("seed")) {
      if (!o.newSet) Refuse("universe: \"seed\" is given to a New list (\"new\": true)");
      const Json& s = u["seed"];
      // The upper bound is the largest uint32_t, so the conversion below loses nothing.
      if (!s.is_number_integer() || s.get<int64_t>() < 0 || s.get<int64_t>() > 4294967295) {
        Refuse("universe: \"seed\" must be a whole number from 0 to 4294967295");
      }
      seed = s.get<uint32_t>();
      o.newSet = false;  // the seeded list is drawn by the caller
    }
  } else {
    Refuse(kUniverseForms);
  }
}

// "from" and "to" may be given together or one alone. A "weeks" that is not text falls through to
// the from/to branch, where its key is refused.
void ParseTimeFrame(const std::string& text, BatchOptions& o) {
  const Json t = ParseJson(text, kTimeFrameForms);
  if (t == "span") {
    o.span = true;
  } else if (t == "except-final-year") {
    o.exceptFinalYear = true;
  } else if (t.is_object() && t.size() == 1 && t.contains("weeks") && t["weeks"].is_string()) {
    o.weeks = t["weeks"].get<std::string>();
  } else if (t.is_object() && !t.empty() && t.size() <= 2) {
    for (const auto& [key, value] : t.items()) {
      // The key has to be checked first, because the assignment below sends every key other than
      // "from" to o.to.
      if ((key != "from" && key != "to") || !value.is_string()) Refuse(kTimeFrameForms);
      (key == "from" ? o.from : o.to) = value.get<std::string>();
    }
  } else {
    Refuse(kTimeFrameForms);
  }
}

// The account: the file given (relative to the folder) or the folder's vtacct.ini, created
// with the defaults when missing, as simrun does; then the figures given replace the file's.
AccountSettings ChooseAccount(const std::string& folder, const AccountChoice& a) {
  AccountSettings account;
  // Problems with the account count as refusals, unlike the file errors that go through CheckRead.
  const auto check = [](const Status& s) {
    if (!s) Refuse(s.message());
  };
  if (!a.file.empty()) {
    const std::string path = a.file.front() == '/' ? a.file : JoinPath(folder, a.file);
    if (!FileExists(path)) Refuse("--account " + a.file + ": file not found");
    check(ReadAccountFile(path, account));
  } else {
    const std::string path = JoinPath(folder, kAccountFile);
    check(CreateDefaultAccount(path));
    check(ReadAccount(path, account));
  }
  // Leaves the field alone when no figure is given. The limit of 3.0e38 lies just below the
  // largest float, so the cast cannot overflow; infinities and NaN are refused by isfinite. Zero
  // is accepted, -0.01 is not.
  const auto money = [](const char* name, const std::optional<double>& given, float& field,
                        double least) {
    if (!given) return;
    if (!std::isfinite(*given) || *given < least || *given > 3.0e38) {
      Refuse(std::string("account ") + name + ": " + std::to_string(*given) +
             " is not a possible figure");
    }
    field = static_cast<float>(*given);
  };
  money("initialBalance", a.initialBalance, account.initialBalance, 0);
  money("weeklyInvestment", a.weeklyInvestment, account.weeklyInvestment, 0);
  money("targetInvestment", a.targetInvestment, account.targetInvestment, 0);
  money("commission", a.commission, account.commission, 0);
  money("borrowRate", a.borrowRate, account.borrowRate, 0);
  money("cashRate", a.cashRate, account.cashRate, 0);
  if (a.borrowMode) {
    int mode = -1;
    // The text must equal one of the mode names exactly; mode stays -1 when none matches.
    for (int m : {kBorrowNone, kBorrowUnlimited, kBorrowMargin}) {
      if (*a.borrowMode == BorrowModeText(m)) mode = m;
    }
    if (mode < 0) {
      Refuse("account borrowMode: " + *a.borrowMode + " is not one of NONE, UNLIMITED, 50% MARGIN");
    }
    // The number and its text are set together so that the account does not carry the mode of the
    // file in one and the chosen mode in the other.
    account.borrowMode = static_cast<int16_t>(mode);
    account.borrowText = FixedText<15>(BorrowModeText(mode));
  }
  return account;
}

// What simrun's batch run works out before its test, with its refusals.
std::shared_ptr<PreparedTest> Prepare(const std::string& folder, const RunChoices& c) {
  // The JSON choices are parsed before the folder is touched, so a malformed one is refused
  // without reading any file.
  BatchOptions o;
  std::optional<uint32_t> seed;
  ParseUniverse(c.universe, o, seed);
  ParseTimeFrame(c.timeframe, o);
  auto t = std::make_shared<PreparedTest>();
  t->folder = folder;
  Catalogue catalogue;
  CheckRead(ScanCatalogue(folder, catalogue));
  // BadArgument from the batch run's own choosing functions becomes a refusal with its message
  // unchanged. The FacadeErrors of CheckRead pass through this try as they are.
  try {
    const int number =
        ChooseSystemNumber(std::to_string(c.system), static_cast<int>(catalogue.systems.size()));
    CheckRead(LoadSystemRules(folder, number, t->system));
    CheckRead(OpenMarketDatabase(folder, t->db));
    t->universeLabel = ChooseUniverse(t->db, o, t->plan);
    if (seed) {
      // A New list of a given seed, drawn from every stock as the sweep draws it.
      StockDrawRandom random(*seed);
      // Replaces the stocks that ChooseUniverse put in the plan. o.random is certain to hold a
      // value, since ParseUniverse sets seed only in its "random" branch.
      t->plan.testStocks =
          DrawStockList(t->db, ExcludedStocks(t->db, GroupRestriction{}), *o.random, random);
    }
    ChooseTimeFrame(t->db, o, t->plan);
    // Points into the heap object that t owns, so it stays valid however often the shared_ptr is
    // moved or copied.
    t->plan.system = &t->system;
    CheckTimeFrame(t->db, o, t->plan);
  } catch (const BadArgument& bad) {
    Refuse(bad.message);
  }
  // Comes after the universe and time frame have been accepted, so a refusal of those does not
  // leave a newly made vtacct.ini in the folder.
  t->plan.account = ChooseAccount(folder, c.account);
  if (Status s = ReadFolderTestSettings(folder, t->plan.settings); !s) Refuse(s.message());
  t->plan.directory = folder;
  t->positions =
      t->plan.universeMode == 0 ? t->db.stockCount : static_cast<int>(t->plan.testStocks.size());
  return t;
}

// Used both for the first run into memory and for the rerun into files; only the sink differs. A
// test that cannot run is reported as a failure, not as a refusal.
void Run(const PreparedTest& t, ResultSink& sink, TestOutcome& outcome) {
  NullObserver quiet;
  const Status s = RunBackTest(t.db, t.plan, quiet, sink, outcome);
  if (!s) throw FacadeError(s.message(), false);
}

// The exports of results already read, as reportgn writes them.
TestExports Export(ExportData& d) {
  // Works on d in place and comes first, so that the JSON document and the CSV files are made from
  // the same prepared data.
  PrepareExportData(d);
  TestExports out;
  out.report = ReportJsonText(ReportJson(d));
  for (CsvFile& f : CsvExports(d)) out.csv.emplace_back(std::move(f.name), std::move(f.text));
  return out;
}

}  // namespace

TestRun::TestRun(std::shared_ptr<const PreparedTest> test,
                 std::shared_ptr<const TestRecords> records, TestOutput output)
    : test_(std::move(test)), records_(std::move(records)), output_(std::move(output)) {}

// Only the sink is new here: the plan, stocks and account are those fixed by Prepare, and later
// changes to the account file have no effect. The outcome is needed by the call and then dropped.
void TestRun::Write(const std::string& folder) const {
  ResultsFileWriter writer(folder);
  Status s = writer.Begin(test_->plan.universeMode, test_->plan.testStocks);
  if (!s) throw FacadeError(s.message(), false);
  writer.KeepTestedSystem(TestedRecords(test_->system));
  writer.KeepTestSettings(test_->plan.settings);  // the results set as simrun writes it
  writer.KeepDelistings(!test_->db.spans.empty());
  TestOutcome outcome;
  Run(*test_, writer, outcome);
}

// Builds a local ExportData because Export changes what it is given. The shared records are only
// read, so the exports can be asked for more than once.
TestExports TestRun::Exports() const {
  const MemorySink& results = records_->results;
  ExportData d;
  d.db = test_->db;  // the database the test read (its files are shared, not copied)
  d.inputs.summary = results.summary;
  d.inputs.transactions = results.transactions;
  // Only universe mode 1 passes its stocks on as a list; in other modes the list stays empty.
  if (test_->plan.universeMode == 1) {
    for (int16_t stock : test_->plan.testStocks) {
      d.inputs.stockList.push_back(TestStockRecord{stock});
    }
  }
  d.inputs.weeks = results.weeks;
  if (!test_->db.spans.empty()) d.inputs.delistings = results.delistings;  // as reptdel.vtd
  // Read from the folder at the time of this call. A failed read is no error here: it only leaves
  // systemFound false.
  d.systemFound = ReadSystem(test_->folder, results.summary.systemNumber, d.system).ok();
  return Export(d);
}

// Prepare throws before anything runs if a choice is refused. After that the test fills the
// records and the outcome, from which the summary is made.
TestRun RunTest(const std::string& folder, const RunChoices& choices) {
  std::shared_ptr<PreparedTest> t = Prepare(folder, choices);
  auto records = std::make_shared<TestRecords>();
  TestOutput out;
  out.warnings = IgnoredRules(t->system);
  TestOutcome outcome;
  Run(*t, records->results, outcome);
  // Holds addresses inside t, records and outcome, so the summary has to be made from it before
  // the pointers are handed over in the return.
  const BatchReport report{&t->db,
                           &t->system,
                           t->universeLabel,
                           t->positions,
                           &outcome,
                           &records->results.transactions,
                           &records->results.weeks};
  // An indent of -1 puts the document on one line. With the replace handler, bytes that are not
  // valid UTF-8 become the replacement character; the default handler would throw.
  out.summary =
      BatchResultJson(report).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return TestRun(std::move(t), std::move(records), std::move(out));
}

// Needs no PreparedTest: everything comes from the files in the folder, and a failure to load them
// is not a refusal.
TestExports ReadResults(const std::string& folder) {
  ExportData d;
  CheckRead(LoadExportData(folder, d));
  return Export(d);
}

}  // namespace vt::facade
