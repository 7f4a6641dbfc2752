/*
 * Reads a sweep file, a JSON object, into a SweepFile and stops at the first problem, returning a
 * Status that names the field by its path, such as "vary[0].rule". ReadSweepFile loads the text
 * and passes it to ParseSweepFile, which checks the top-level keys, reads the lists through
 * ReadList with one reader per kind of item, and then compares items with each other. The readers
 * share a pattern: a Status is carried along and later steps run only while it is good. No
 * database is consulted here, so system numbers, tickers, industry codes and last weeks are
 * checked for form and not for existence.
 */
#include "sweeps/sweep_file.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace vt {

using json = nlohmann::ordered_json;

namespace {

// The most values a grid may list or step through: a mistyped step cannot ask for millions.
constexpr std::size_t kMostGridValues = 100000;

// How messages about the file as a whole name it; its own fields are named alone ("rank: ...").
const std::string kTheFile = "the sweep file";

Status Bad(const std::string& where, const std::string& problem) {
  return Status::Error(where + ": " + problem);
}

// The whole-number test has to come before is_number, which is true for integers as well.
std::string TypeName(const json& j) {
  if (j.is_number_integer() || j.is_number_unsigned()) return "a whole number";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a text";
  if (j.is_boolean()) return "true or false";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

Status WrongType(const std::string& where, const json& j, const char* wanted) {
  return Bad(where, std::string("expected ") + wanted + ", found " + TypeName(j));
}

// A whole number in lo .. hi (a number such as 10.0 counts as whole).
Status ReadWhole(const json& j, const std::string& where, long lo, long hi, long& out) {
  if (!j.is_number()) return WrongType(where, j, "a whole number");
  const double d = j.get<double>();
  if (std::floor(d) != d) return Bad(where, "expected a whole number, found " + j.dump());
  // The range is tested on the double, before the cast, because converting a double that does not
  // fit a long is undefined.
  if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
    return Bad(where, j.dump() + " is out of range (" + std::to_string(lo) + " to " +
                          std::to_string(hi) + ")");
  }
  out = static_cast<long>(d);
  return Status::Ok();
}

// On failure out is set to 0, so callers must look at the Status before using it.
Status ReadInt(const json& j, const std::string& where, int lo, int hi, int& out) {
  long v = 0;
  Status s = ReadWhole(j, where, lo, hi, v);
  out = static_cast<int>(v);
  return s;
}

// Refuses keys other than the ones listed.
Status OnlyKeys(const json& object, const std::string& where,
                std::initializer_list<const char*> keys) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) {
      std::string list;
      for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
      // Fields of the file itself are named alone, as "vary"; nested ones carry their path, as
      // "vary[0].stp".
      const std::string field = where == kTheFile ? it.key() : where + "." + it.key();
      return Bad(field, "unknown field (expected one of " + list + ")");
    }
  }
  return Status::Ok();
}

// Gives the class as 1 to 4 in the order of kWords, so reordering the words would change the
// meaning of the numbers. The match is exact, including capitals.
Status ReadClass(const json& j, const std::string& where, int& out) {
  static const char* const kWords[] = {"BUY", "SELL", "SELL SHORT", "COVER SHORT"};
  if (!j.is_string()) return WrongType(where, j, "one of BUY, SELL, SELL SHORT, COVER SHORT");
  const std::string word = j.get<std::string>();
  for (int c = 1; c <= 4; ++c) {
    if (word == kWords[c - 1]) {
      out = c;
      return Status::Ok();
    }
  }
  return Bad(where, "\"" + word + "\" is not one of BUY, SELL, SELL SHORT, COVER SHORT");
}

// Compares with SweepFieldName, so the names accepted in a file and those shown in grid names come
// from one place. The two lists of names in the messages are separate text and must be kept in
// step.
Status ReadField(const json& j, const std::string& where, SweepField& out) {
  if (!j.is_string()) return WrongType(where, j, "one of length, length2, value, lag");
  const std::string name = j.get<std::string>();
  for (SweepField f :
       {SweepField::kLength, SweepField::kLength2, SweepField::kValue, SweepField::kLag}) {
    if (name == SweepFieldName(f)) {
      out = f;
      return Status::Ok();
    }
  }
  return Bad(where, "\"" + name + "\" is not one of length, length2, value, lag");
}

// Appends the grid's values in file order or stepping upwards. A stepped grid may stop short of
// "to": from 1 to 2 by 0.3 gives 1, 1.3, 1.6 and 1.9. Equal ends give one value.
Status ReadGridValues(const json& g, const std::string& where, SweepGrid& grid) {
  const bool listed = g.contains("values");
  const bool stepped = g.contains("from") || g.contains("to") || g.contains("step");
  // Equal flags mean that both forms were given or neither was; a single one of "from", "to" and
  // "step" already counts as the stepped form.
  if (listed == stepped)
    return Bad(where, "give either \"values\" or \"from\", \"to\" and \"step\"");
  if (listed) {
    const json& values = g["values"];
    if (!values.is_array()) return WrongType(where + ".values", values, "a list of numbers");
    if (values.empty()) return Bad(where + ".values", "the grid is empty");
    if (values.size() > kMostGridValues) return Bad(where + ".values", "more than 100000 values");
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!values[i].is_number()) {
        return WrongType(where + ".values[" + std::to_string(i) + "]", values[i], "a number");
      }
      grid.values.push_back(values[i].get<double>());
    }
    return Status::Ok();
  }
  for (const char* k : {"from", "to", "step"}) {
    if (!g.contains(k)) return Bad(where, std::string("\"") + k + "\" is missing");
    if (!g[k].is_number()) return WrongType(where + "." + k, g[k], "a number");
  }
  const double from = g["from"].get<double>();
  const double to = g["to"].get<double>();
  const double step = g["step"].get<double>();
  // Written as a negation so that a NaN would be refused too.
  if (!(step > 0)) return Bad(where + ".step", "must be greater than 0");
  if (to < from) return Bad(where + ".to", "lies below \"from\": the grid is empty");
  // A small allowance so that 0.1 steps reach their end despite the binary fractions.
  const double steps = std::floor((to - from) / step + 1e-9);
  // Both ends count, hence the added 1. The comparison is made on doubles before the cast to long
  // below, since a tiny step can give a count that no long holds. The allowance above matters for
  // 0 to 0.3 by 0.1: the division yields just under 3, and without it 0.3 would be lost.
  if (steps + 1 > static_cast<double>(kMostGridValues))
    return Bad(where, "more than 100000 values");
  for (long i = 0; i <= static_cast<long>(steps); ++i) {
    // Each value is worked out from the start instead of by adding to the previous one, so
    // rounding errors do not pile up over a long grid.
    const double v = from + static_cast<double>(i) * step;
    // Written as the nearest decimal of 9 significant digits, so that 0.1 × 3 is 0.3.
    std::ostringstream text;
    text.precision(9);
    text << v;
    grid.values.push_back(std::stod(text.str()));
  }
  return Status::Ok();
}

// A grid over a numeric test setting: {"field": "costs.slippagePercent", "values": [0, 0.5]}.
// Each value is checked alone as vttest.json would check it; the values against the rest of
// the settings when the sweep is set up.
Status ReadSettingsGrid(const json& g, const std::string& where, SweepGrid& grid) {
  // The field is read before the Status is looked at, so the caller must have made sure that it is
  // present and a string, as ReadGrid does.
  Status s = OnlyKeys(g, where, {"field", "values", "from", "to", "step"});
  const std::string field = g["field"].get<std::string>();
  const std::size_t dot = field.find('.');
  const std::string group = field.substr(0, dot);
  const std::string key = dot == std::string::npos ? "" : field.substr(dot + 1);
  // Exactly one dot with text after it is accepted: "costs.slippagePercent" splits into "costs"
  // and "slippagePercent", while "costs." and "a.b.c" are refused.
  if (s && (key.empty() || key.find('.') != std::string::npos)) {
    s = Bad(where + ".field", "\"" + field + "\" is not a test setting");
  }
  if (s) s = ReadGridValues(g, where, grid);
  for (std::size_t i = 0; s && i < grid.values.size(); ++i) {
    // Wraps the single value in a small settings document, for example
    // {"costs":{"slippagePercent":0.5}}, so that ParseTestSettings applies its own rules to it and
    // an unknown setting needs no separate list here.
    json one = json::object();
    one[group][key] = grid.values[i];
    // A seed or a change period is only taken beside a ranking that uses it; alone, the value
    // is checked beside such a ranking, and against the sweep's own one when its tests run.
    if (group == "choice" && key == "seed") one[group]["rankBy"] = "random";
    if (group == "choice" && key == "changeWeeks") one[group]["rankBy"] = "price";
    TestSettings checked;
    s = ParseTestSettings(one.dump(), where + ".values[" + std::to_string(i) + "]", checked);
  }
  if (!s) return s;
  // A filled settingsField is what marks a grid over a setting; ParseSweepFile tells the two kinds
  // apart by it.
  grid.settingsField = field;
  grid.where = where;
  grid.name = field;
  return Status::Ok();
}

// A dot in the field name chooses the settings form, because none of the rule fields contains one.
// A field that is missing or not a string goes on to the rule form, which reports it.
Status ReadGrid(const json& g, const std::string& where, SweepGrid& grid) {
  if (!g.is_object()) return WrongType(where, g, "an object");
  if (g.contains("field") && g["field"].is_string() &&
      g["field"].get<std::string>().find('.') != std::string::npos) {
    return ReadSettingsGrid(g, where, grid);
  }
  Status s =
      OnlyKeys(g, where, {"system", "class", "rule", "field", "values", "from", "to", "step"});
  // Presence must be settled before the reads below: operator[] on a const JSON object has no
  // defined result for a missing key.
  for (const char* k : {"system", "class", "rule", "field"}) {
    if (s && !g.contains(k)) s = Bad(where, std::string("\"") + k + "\" is missing");
  }
  if (s) s = ReadInt(g["system"], where + ".system", 1, 32767, grid.system);
  if (s) s = ReadClass(g["class"], where + ".class", grid.ruleClass);
  if (s) s = ReadInt(g["rule"], where + ".rule", 1, 10, grid.rule);
  if (s) s = ReadField(g["field"], where + ".field", grid.field);
  if (s) s = ReadGridValues(g, where, grid);
  if (!s) return s;
  grid.where = where;
  // Gives names such as "BUY 3 length2". The system number is not part of it, so the message about
  // a grid varied twice adds it.
  grid.name = g["class"].get<std::string>() + " " + std::to_string(grid.rule) + " " +
              SweepFieldName(grid.field);
  return Status::Ok();
}

Status ReadTickers(const json& j, const std::string& where, std::vector<std::string>& out) {
  if (!j.is_array()) return WrongType(where, j, "a list of tickers");
  if (j.empty()) return Bad(where, "the list is empty");
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string())
      return WrongType(where + "[" + std::to_string(i) + "]", j[i], "a ticker");
    out.push_back(j[i].get<std::string>());
  }
  return Status::Ok();
}

Status ReadCodes(const json& j, const std::string& where, std::vector<int>& out) {
  if (!j.is_array()) return WrongType(where, j, "a list of industry codes");
  if (j.empty()) return Bad(where, "the list is empty");
  for (std::size_t i = 0; i < j.size(); ++i) {
    int code = 0;
    // The bounds are those of a 16-bit integer, the width to which ChooseRestriction narrows the
    // codes.
    Status s = ReadInt(j[i], where + "[" + std::to_string(i) + "]", -32768, 32767, code);
    if (!s) return s;
    out.push_back(code);
  }
  return Status::Ok();
}

Status ReadUniverse(const json& j, const std::string& where, SweepUniverse& u) {
  // The JSON as given and its path are stored before any check, so they are there for every form
  // of universe, "all" included.
  u.given = j;
  u.where = where;
  if (j.is_string()) {
    if (j.get<std::string>() == "all") return Status::Ok();
    return Bad(where,
               j.dump() + " is not a universe (\"all\", or an object such as {\"random\": 10})");
  }
  if (!j.is_object()) return WrongType(where, j, "\"all\" or an object");
  Status s =
      OnlyKeys(j, where, {"tickers", "random", "new", "seed", "include-groups", "exclude-groups"});
  if (!s) return s;
  // One kind, or a random list drawn from the stocks of the groups (included or excluded).
  const int groupKinds = static_cast<int>(j.contains("include-groups")) +
                         static_cast<int>(j.contains("exclude-groups"));
  // "random" counts as a kind of its own only without groups. {"random": 10} makes 1, and so does
  // "random" with "include-groups"; "tickers" with "random" makes 2, both group lists make 2, and
  // an empty object makes 0, all of which are refused.
  const int kinds = static_cast<int>(j.contains("tickers")) + groupKinds +
                    (j.contains("random") && groupKinds == 0 ? 1 : 0);
  if (kinds != 1) {
    return Bad(where,
               "give one of \"tickers\", \"random\", \"include-groups\", \"exclude-groups\" "
               "(or \"random\" with one of the groups)");
  }
  if (!j.contains("random") && (j.contains("new") || j.contains("seed"))) {
    return Bad(where + (j.contains("new") ? ".new" : ".seed"), "only a random list takes it");
  }
  if (j.contains("tickers")) {
    u.kind = UniverseKind::kTickers;
    return ReadTickers(j["tickers"], where + ".tickers", u.tickers);
  }
  if (j.contains("include-groups")) {
    u.kind = UniverseKind::kIncludeGroups;
    s = ReadCodes(j["include-groups"], where + ".include-groups", u.groups);
  } else if (j.contains("exclude-groups")) {
    u.kind = UniverseKind::kExcludeGroups;
    s = ReadCodes(j["exclude-groups"], where + ".exclude-groups", u.groups);
  }
  if (!s || !j.contains("random")) return s;
  // The group kind has to be saved before kind is overwritten, or it would be lost whether the
  // codes in groups are to be included or excluded.
  u.drawnFrom = u.kind;
  u.kind = UniverseKind::kRandom;
  s = ReadInt(j["random"], where + ".random", 1, 32767, u.count);
  if (s && j.contains("new")) {
    if (!j["new"].is_boolean()) return WrongType(where + ".new", j["new"], "true or false");
    u.newSet = j["new"].get<bool>();
  }
  // Comes after "new" because it depends on newSet: a seed beside "new": false, or without "new",
  // is refused. The limits are those of the uint32_t it is stored in.
  if (s && j.contains("seed")) {
    if (!u.newSet) return Bad(where + ".seed", "only a New list (\"new\": true) takes a seed");
    long seed = 0;
    s = ReadWhole(j["seed"], where + ".seed", 0, 4294967295L, seed);
    u.seed = static_cast<uint32_t>(seed);
  }
  return s;
}

// Keeps the text as typed and uses the numbers just for checking. Years beyond 99 are refused, so
// "1988-09" does not pass here.
Status ReadMonthText(const json& j, const std::string& where, std::string& out) {
  if (!j.is_string()) return WrongType(where, j, "a month as \"YY-MM\"");
  out = j.get<std::string>();
  int year = -1;
  int month = -1;
  char dash = 0;
  char extra = 0;
  if (std::sscanf(out.c_str(), "%d%c%d%c", &year, &dash, &month, &extra) != 3 || dash != '-' ||
      year < 0 || year > 99 || month < 1 || month > 12) {
    return Bad(where, "\"" + out + "\": expected YY-MM (for example 88-09)");
  }
  return Status::Ok();
}

Status ReadTimeFrame(const json& j, const std::string& where, SweepTimeFrame& t) {
  t.given = j;
  t.where = where;
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (name == "span") return Status::Ok();
    if (name == "except-final-year") {
      t.kind = TimeFrameKind::kExceptFinalYear;
      return Status::Ok();
    }
    return Bad(where,
               j.dump() +
                   " is not a time frame (\"span\", \"except-final-year\", "
                   "{\"from\": \"YY-MM\", \"to\": \"YY-MM\"} or {\"weeks\": \"FIRST:LAST\"})");
  }
  if (!j.is_object()) return WrongType(where, j, "a time frame name or an object");
  Status s = OnlyKeys(j, where, {"from", "to", "weeks"});
  if (!s) return s;
  if (j.contains("weeks")) {
    // A size of 1 means that "weeks" stands alone, as OnlyKeys has already turned away unknown
    // keys.
    if (j.size() != 1) return Bad(where, "\"weeks\" goes without \"from\" and \"to\"");
    t.kind = TimeFrameKind::kWeeks;
    const json& w = j["weeks"];
    if (!w.is_string()) return WrongType(where + ".weeks", w, "\"FIRST:LAST\"");
    char colon = 0;
    char extra = 0;
    if (std::sscanf(w.get<std::string>().c_str(), "%d%c%d%c", &t.firstWeek, &colon, &t.lastWeek,
                    &extra) != 3 ||
        colon != ':') {
      return Bad(where + ".weeks", w.dump() + ": expected \"FIRST:LAST\"");
    }
    // The upper limit is left open because the number of weeks is known only from the database. A
    // first week of at least 1 that is not after the last also keeps the last at 1 or more.
    if (t.firstWeek < 1 || t.firstWeek > t.lastWeek) {
      return Bad(where + ".weeks",
                 w.dump() + ": the first week must be 1 or more and not after the last");
    }
    return Status::Ok();
  }
  if (j.empty()) return Bad(where, "give \"from\", \"to\" or \"weeks\"");
  t.kind = TimeFrameKind::kMonths;
  // Either month may be given alone, and the other text is then left untouched. Whether "from"
  // precedes "to" is not examined here.
  if (j.contains("from")) s = ReadMonthText(j["from"], where + ".from", t.from);
  if (s && j.contains("to")) s = ReadMonthText(j["to"], where + ".to", t.to);
  return s;
}

// Reads file[key], which must exist, with one call of read per element, passing a path such as
// "universes[2]" for its messages. An empty list is an error, so a list that is present yields at
// least one item. Items read before a failure remain in out.
template <class T, class Read>
Status ReadList(const json& file, const char* key, Read read, std::vector<T>& out) {
  const json& list = file[key];
  if (!list.is_array()) return WrongType(key, list, "a list");
  if (list.empty()) return Bad(key, "the list is empty");
  for (std::size_t i = 0; i < list.size(); ++i) {
    T item;
    Status s = read(list[i], std::string(key) + "[" + std::to_string(i) + "]", item);
    if (!s) return s;
    out.push_back(std::move(item));
  }
  return Status::Ok();
}

// A leading minus means that larger is better and is not part of the key: "-netProfit" gives the
// key "netProfit" with largerIsBetter set. Both "" and "-" leave no key and are refused. Whether a
// figure of that name exists is not checked here.
Status ReadRank(const json& j, SweepRank& rank) {
  if (!j.is_string()) return WrongType("rank", j, "the name of a figure, such as \"-netProfit\"");
  rank.given = j.get<std::string>();
  rank.largerIsBetter = !rank.given.empty() && rank.given[0] == '-';
  rank.key = rank.largerIsBetter ? rank.given.substr(1) : rank.given;
  if (rank.key.empty()) return Bad("rank", "the name of a figure is missing");
  return Status::Ok();
}

}  // namespace

const char* SweepFieldName(SweepField field) {
  switch (field) {
    case SweepField::kLength:
      return "length";
    case SweepField::kLength2:
      return "length2";
    case SweepField::kValue:
      return "value";
    case SweepField::kLag:
      return "lag";
  }
  return "";
}

// Clears out first, so nothing of an earlier file survives, but after a failure it may hold the
// parts read so far. Only "systems" is required; universes and time frames get a default entry
// when left out.
Status ParseSweepFile(const std::string& text, SweepFile& out) {
  out = SweepFile{};
  json file = json::parse(text, nullptr, false);
  if (file.is_discarded()) {
    // Parsed again to learn where: the library reports the byte at which it gave up.
    try {
      file = json::parse(text);
    } catch (const json::exception& e) {
      // The library's message after its own "[json.exception.parse_error.101] " tag.
      const std::string message = e.what();
      // The search runs backwards from the first space, which ends the library's tag, so a later
      // "] " in the message cannot be taken for it. Without a tag the message is used whole.
      const std::size_t tag = message.rfind("] ", message.find(' '));
      return Status::Error("not JSON: " +
                           (tag == std::string::npos ? message : message.substr(tag + 2)));
    }
  }
  if (!file.is_object()) return WrongType(kTheFile, file, "an object");
  Status s =
      OnlyKeys(file, kTheFile,
               {"systems", "vary", "universes", "timeframes", "account", "rank", "settings"});
  if (!s) return s;
  if (!file.contains("systems")) return Bad("systems", "is missing");
  s = ReadList<int>(
      file, "systems",
      [](const json& j, const std::string& where, int& n) {
        return ReadInt(j, where, 1, 32767, n);
      },
      out.systems);
  if (!s) return s;
  // The path names the later of two equal entries: for [4, 7, 4] it is "systems[2]".
  for (std::size_t i = 0; i < out.systems.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (out.systems[k] == out.systems[i]) {
        return Bad("systems[" + std::to_string(i) + "]",
                   "system " + std::to_string(out.systems[i]) + " is listed twice");
      }
    }
  }
  if (file.contains("vary")) {
    s = ReadList<SweepGrid>(file, "vary", ReadGrid, out.grids);
    if (!s) return s;
  }
  // A rule may be varied in several fields, but each combination of system, class, rule and field
  // may occur once. Settings grids are compared by field name alone and skip the check against
  // "systems", since they name no system.
  std::set<std::tuple<int, int, int, SweepField>> seen;
  std::set<std::string> seenSettings;
  for (const SweepGrid& g : out.grids) {
    if (!g.settingsField.empty()) {
      if (!seenSettings.insert(g.settingsField).second) {
        return Bad(g.where, g.settingsField + " is varied twice");
      }
      continue;
    }
    bool listed = false;
    for (int n : out.systems) listed = listed || n == g.system;
    if (!listed) {
      return Bad(g.where + ".system", std::to_string(g.system) + " is not among \"systems\"");
    }
    if (!seen.insert({g.system, g.ruleClass, g.rule, g.field}).second) {
      return Bad(g.where, "system " + std::to_string(g.system) + " " + g.name + " is varied twice");
    }
  }
  if (file.contains("universes")) {
    s = ReadList<SweepUniverse>(file, "universes", ReadUniverse, out.universes);
  } else {
    // The default goes through the same reader as a typed entry, so its given and where members
    // are filled like those of any other universe.
    out.universes.emplace_back();
    s = ReadUniverse(json("all"), "universes[0]", out.universes.back());
  }
  if (!s) return s;
  if (file.contains("timeframes")) {
    s = ReadList<SweepTimeFrame>(file, "timeframes", ReadTimeFrame, out.timeframes);
  } else {
    out.timeframes.emplace_back();
    s = ReadTimeFrame(json("span"), "timeframes[0]", out.timeframes.back());
  }
  if (!s) return s;
  if (file.contains("settings")) {
    // Checked whole as vttest.json is, the field named after "settings".
    TestSettings settings;
    // The parsed part is written out as text again because ParseTestSettings takes text. The
    // result goes into out only once it has passed.
    s = ParseTestSettings(file["settings"].dump(), "settings", settings);
    if (!s) return s;
    out.settings = settings;
  }
  if (file.contains("account")) {
    if (!file["account"].is_string()) return WrongType("account", file["account"], "a file name");
    out.account = file["account"].get<std::string>();
    if (out.account.empty()) return Bad("account", "the file name is empty");
  }
  if (file.contains("rank")) s = ReadRank(file["rank"], out.rank);
  return s;
}

Status ReadSweepFile(const std::string& path, SweepFile& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Error(path + ": cannot be read");
  // Parsed, a file takes some twenty times its size in memory: a larger file than any grid of
  // the most values a list may hold is refused before it is read.
  in.seekg(0, std::ios::end);
  // The position at the end is the size in bytes, for which the file is opened in binary mode. The
  // seek back to the start is needed before rdbuf is copied, or no text would be read.
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > static_cast<std::streamoff>(kLargestSweepFile)) {
    return Status::Error(path + ": " + std::to_string(size) + " bytes, larger than the " +
                         std::to_string(kLargestSweepFile) +
                         " bytes a sweep file may hold; it is not read");
  }
  std::ostringstream text;
  text << in.rdbuf();
  Status s = ParseSweepFile(text.str(), out);
  // Set after parsing, because ParseSweepFile replaces the whole of out and would wipe a path
  // stored earlier. It is also set when parsing failed.
  out.path = path;
  if (!s) return Status::Error(path + ": " + s.message());
  return s;
}

}  // namespace vt
