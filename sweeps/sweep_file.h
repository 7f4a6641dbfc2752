// The sweep file: which stored systems to test, the grids of rule fields to vary, the universes,
// the time frames, the account and the figure that ranks the tests. Written as JSON; read here
// into plain records, each part checked so that a bad file is refused, before anything runs,
// with one message that names the field and the problem.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/status.h"
#include "data/test_settings.h"

namespace vt {

// The rule fields a grid may vary.
enum class SweepField { kLength, kLength2, kValue, kLag };
const char* SweepFieldName(SweepField field);  // "length", "length2", "value", "lag"

// One grid: the values one field of one rule takes.
struct SweepGrid {
  int system = 0;     // stored system number
  int ruleClass = 0;  // 1 BUY .. 4 COVER SHORT
  int rule = 0;       // position in the class, from 1
  SweepField field = SweepField::kLength;
  std::vector<double> values;  // lengths and lags in the rule's periods (as entered)
  std::string name;            // "BUY 1 length": the key in a result's variant
  // A grid over a test setting ("costs.slippagePercent") instead of a rule field: it varies
  // every system's tests alike, and system, class and rule are 0.
  std::string settingsField;
  std::string where;  // "vary[0]", for messages
};

enum class UniverseKind { kAll, kTickers, kRandom, kIncludeGroups, kExcludeGroups };

struct SweepUniverse {
  nlohmann::ordered_json given;  // as written in the file (repeated in every result line)
  UniverseKind kind = UniverseKind::kAll;
  std::vector<std::string> tickers;
  int count = 0;                 // kRandom
  bool newSet = false;           // kRandom: a New list instead of the Standard one
  std::optional<uint32_t> seed;  // kRandom with newSet: the seed instead of the clock
  std::vector<int> groups;       // industry codes
  // kRandom: drawn from every stock (kAll) or from those the groups leave (kIncludeGroups,
  // kExcludeGroups).
  UniverseKind drawnFrom = UniverseKind::kAll;
  std::string where;  // "universes[2]"
};

enum class TimeFrameKind { kSpan, kExceptFinalYear, kMonths, kWeeks };

struct SweepTimeFrame {
  nlohmann::ordered_json given;
  TimeFrameKind kind = TimeFrameKind::kSpan;
  std::string from;  // kMonths: "YY-MM", either may be empty
  std::string to;
  int firstWeek = 0;  // kWeeks
  int lastWeek = 0;
  std::string where;
};

// The figure the tests are ranked by: a key of the result object (or of its risk object), and
// whether larger is better ("-" written before it).
struct SweepRank {
  std::string key = "netProfit";
  bool largerIsBetter = true;
  std::string given = "-netProfit";
};

struct SweepFile {
  std::string path;  // the file's name, that messages begin with
  std::vector<int> systems;
  std::vector<SweepGrid> grids;  // in the order written
  std::vector<SweepUniverse> universes;
  std::vector<SweepTimeFrame> timeframes;
  std::string account;  // "" = vtacct.ini of the current directory
  SweepRank rank;
  // The "settings" member, in the form of vttest.json: replaces the folder's file for the sweep.
  std::optional<TestSettings> settings;
};

// Parses the text of a sweep file. Checks everything that can be checked without the stored
// systems and the database: types, names, counts, empty grids, duplicates. A message begins
// with the field ("vary[1].field: ...").
Status ParseSweepFile(const std::string& text, SweepFile& out);
// The largest sweep file read (4 MiB): three lists of the most values each fit many times.
inline constexpr std::size_t kLargestSweepFile = std::size_t{4} << 20;
// Reads and parses a sweep file; messages begin with the file's name. A file larger than
// kLargestSweepFile is refused before it is read.
Status ReadSweepFile(const std::string& path, SweepFile& out);

}  // namespace vt
