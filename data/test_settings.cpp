/*
 * Reads the settings of a test from JSON and writes them back as JSON. ParseTestSettings hands
 * each top-level group to its own Read function, which checks field by field and, where fields
 * depend on each other, once more after the loop; the first objection is thrown as a BadField and
 * becomes a Status there. The values gather in a local copy, so the caller's settings are replaced
 * only after a full success. TestSettingsJson goes the other way and leaves out what reading would
 * supply by default. Ranking names come from the same two tables in both directions.
 */
#include "data/test_settings.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "data/record_file.h"

namespace vt {

namespace {

// Carries an objection from any depth of the readers to the one catch in ParseTestSettings. A
// reader called outside that try block would let it escape.
struct BadField {
  std::string field;
  std::string why;
};

// A number field: finite and within what a single holds.
float NumberOf(const nlohmann::json& value, const std::string& field) {
  // A quoted "5" or a true is no number to the JSON library and is refused here, so the get below
  // cannot fail on the type.
  if (!value.is_number()) throw BadField{field, "not a number"};
  const double x = value.get<double>();
  // Tested before the cast, because converting a double beyond the range of a single is undefined.
  if (!std::isfinite(x) || std::fabs(x) > FLT_MAX) throw BadField{field, "out of range"};
  return static_cast<float>(x);
}

float Fee(const nlohmann::json& value, const std::string& field) {
  const float x = NumberOf(value, field);
  if (x < 0) throw BadField{field, "a fee cannot be negative"};
  return x;
}

float Percent(const nlohmann::json& value, const std::string& field) {
  const float x = NumberOf(value, field);
  if (x < 0) throw BadField{field, "a percent cannot be negative"};
  if (x > 100) throw BadField{field, "a percent cannot be above 100"};
  return x;
}

// A whole number from lowest to highest, read as written: a single would turn a seed such as
// 16777217 into another one.
int32_t Whole(const nlohmann::json& value, const std::string& field, double lowest,
              double highest) {
  // Called for its checks only: its result is dropped and the value is read again as a double,
  // which holds every int32_t exactly.
  NumberOf(value, field);
  const double x = value.get<double>();
  // Goes by the value, not the notation: 5.0 passes as 5, while 5.5 is refused.
  if (std::floor(x) != x) throw BadField{field, "not a whole number"};
  // The range test must stay ahead of the cast at the end, and a caller's bounds must fit int32_t,
  // or the conversion would be undefined.
  if (x < lowest || x > highest) {
    throw BadField{field, "a whole number from " + std::to_string(static_cast<long>(lowest)) +
                              " to " + std::to_string(static_cast<long>(highest))};
  }
  return static_cast<int32_t>(x);
}

// A limit on the number of positions: 1 or more.
int32_t CountLimit(const nlohmann::json& value, const std::string& field) {
  const float x = NumberOf(value, field);
  // Zero gets its own message because the settings hold "no limit" as 0: TestSettingsJson leaves
  // such a limit out. Accepting a written 0 would turn "no position" into "no limit".
  if (x == 0) throw BadField{field, "a limit of 0 allows no position; leave it out for none"};
  return Whole(value, field, 1, 32767);
}

// An order is at most this many shares (what a transaction record carries, in lots of 100).
constexpr double kMostShares = 32700;

void ReadSizing(const nlohmann::json& j, SizingSettings& z) {
  if (!j.is_object()) throw BadField{"sizing", "not an object"};
  // Counts the fields that each fix the size of an order by themselves. riskMultiple, rangeWeeks,
  // lotSize and minimumPosition only go along with them and are not counted.
  int ways = 0;
  for (const auto& [key, value] : j.items()) {
    const std::string field = "sizing." + key;
    if (key == "targetAmount") {
      const float x = Fee(value, field);
      // Fee has already refused negative amounts, so with zero gone the amount is above 0.
      if (x == 0) throw BadField{field, "an amount of 0 buys nothing"};
      z.targetAmount = x;
      ++ways;
    } else if (key == "percentOfBalance") {
      z.percentOfBalance = Percent(value, field);
      if (z.percentOfBalance == 0) throw BadField{field, "0 percent buys nothing"};
      ++ways;
    } else if (key == "shares") {
      z.shares = Whole(value, field, 1, kMostShares);
      ++ways;
    } else if (key == "riskAmount") {
      z.riskAmount = Fee(value, field);
      if (z.riskAmount == 0) throw BadField{field, "a risk of 0 buys nothing"};
      ++ways;
    } else if (key == "riskMultiple") {
      z.riskMultiple = NumberOf(value, field);
      if (!(z.riskMultiple > 0)) throw BadField{field, "a multiple must be above 0"};
    } else if (key == "rangeWeeks") {
      z.rangeWeeks = Whole(value, field, 1, 520);
    } else if (key == "lotSize") {
      z.lotSize = Whole(value, field, 1, kMostShares);
    } else if (key == "minimumPosition") {
      z.minimumPosition = Fee(value, field);
    } else {
      throw BadField{field, "unknown field"};
    }
  }
  // None of the four is fine and leaves the defaults; shares together with riskAmount makes ways 2
  // and is refused, since nothing would say which one decides.
  if (ways > 1) {
    throw BadField{"sizing", "give one of targetAmount, percentOfBalance, shares, riskAmount"};
  }
}

void ReadLimits(const nlohmann::json& j, PositionLimits& l) {
  if (!j.is_object()) throw BadField{"limits", "not an object"};
  for (const auto& [key, value] : j.items()) {
    const std::string field = "limits." + key;
    if (key == "maxPositions") {
      l.maxPositions = CountLimit(value, field);
    } else if (key == "maxLong") {
      l.maxLong = CountLimit(value, field);
    } else if (key == "maxShort") {
      l.maxShort = CountLimit(value, field);
    } else if (key == "maxPercentInPosition") {
      l.maxPercentInPosition = Percent(value, field);
      // Percent lets 0 through, but here 0 is the stored form of "no limit", as in CountLimit.
      if (l.maxPercentInPosition == 0) {
        throw BadField{field, "a limit of 0 allows no position; leave it out for none"};
      }
    } else {
      throw BadField{field, "unknown field"};
    }
  }
}

// Ties a name in the JSON to the number of an enum value. CodeOf searches by name when reading and
// NameOf by number when writing, so a new row serves both; names and codes must each be unique
// within a table, because the first match wins.
struct Named {
  const char* name;
  int code;
};
// The variables and the data objects a ranking can be by: those of the rules' menus whose
// figures differ from stock to stock.
constexpr Named kRankVariables[] = {
    {"price", Index(DataVariable::kPrice)},
    {"volume", Index(DataVariable::kVolume)},
    {"high", Index(DataVariable::kHigh)},
    {"low", Index(DataVariable::kLow)},
    {"yield", Index(DataVariable::kYieldRatio)},
    {"earnings", Index(DataVariable::kTotalEarnings)},
    {"netWorth", Index(DataVariable::kCapitalisation)},
    {"earningsPerShare", Index(DataVariable::kEarningsPerShare)},
    {"peRatio", Index(DataVariable::kPriceEarnings)},
    {"dividend", Index(DataVariable::kDividendPaid)},
};
constexpr Named kRankObjects[] = {
    {"stock", Index(DataObject::kStock)},
    {"group", Index(DataObject::kGroup)},
    {"stockVsGroup", Index(DataObject::kStockVsGroup)},
    {"stockVsMarket", Index(DataObject::kStockVsMarket)},
};

// The table's length is deduced from the array, so a table can grow without a change here. A code
// that is not in the table gives an empty text, not an error.
template <std::size_t N>
const char* NameOf(const Named (&names)[N], int code) {
  for (const Named& n : names) {
    if (n.code == code) return n.name;
  }
  return "";
}

// Compares the whole name, capitals included: "peRatio" is found, "PERatio" is thrown as unknown
// with the text of what in the message. The code returned is the table's number, which ReadChoice
// turns back into the enum.
template <std::size_t N>
int CodeOf(const Named (&names)[N], const nlohmann::json& value, const std::string& field,
           const std::string& what) {
  if (!value.is_string()) throw BadField{field, "not a text"};
  const std::string name = value.get<std::string>();
  for (const Named& n : names) {
    if (name == n.name) return n.code;
  }
  throw BadField{field, "unknown " + what + " \"" + name + "\""};
}

void ReadChoice(const nlohmann::json& j, CandidateChoice& c) {
  if (!j.is_object()) throw BadField{"choice", "not an object"};
  // Remembers that a ranking figure was named, for the check after the loop; the fields it is
  // checked against may come before or after rankBy.
  bool byVariable = false;
  for (const auto& [key, value] : j.items()) {
    const std::string field = "choice." + key;
    if (key == "rankBy") {
      // The type is tested before get, which would otherwise throw the library's own exception,
      // and ParseTestSettings catches only BadField. A value that is no text falls through to
      // CodeOf, which refuses it.
      if (value.is_string() && value.get<std::string>() == "listOrder") {
        c.rankBy = RankBy::kListOrder;
      } else if (value.is_string() && value.get<std::string>() == "random") {
        c.rankBy = RankBy::kRandom;
      } else {
        c.variable = ToDataVariable(CodeOf(kRankVariables, value, field, "ranking figure"));
        c.rankBy = RankBy::kVariable;
        byVariable = true;
      }
    } else if (key == "object") {
      c.object = ToDataObject(CodeOf(kRankObjects, value, field, "data object"));
    } else if (key == "changeWeeks") {
      c.changeWeeks = Whole(value, field, 0, 520);
    } else if (key == "order") {
      if (!value.is_string() ||
          (value.get<std::string>() != "highest" && value.get<std::string>() != "lowest")) {
        throw BadField{field, "give \"highest\" or \"lowest\""};
      }
      // "highest" stores false, so it passes the check after the loop even without a ranking
      // variable.
      c.lowestFirst = value.get<std::string>() == "lowest";
    } else if (key == "seed") {
      // The upper bound is the largest int32_t, so Whole can return it and the cast to unsigned
      // keeps the value.
      c.seed = static_cast<uint32_t>(Whole(value, field, 0, 2147483647));
    } else {
      throw BadField{field, "unknown field"};
    }
  }
  // Looks at the values, not at which keys were written: "object": "stock" without a variable
  // passes, while "changeWeeks": 4 without one is refused, as it would have no effect on the
  // ranking.
  if (!byVariable && (c.object != DataObject::kStock || c.changeWeeks != 0 || c.lowestFirst)) {
    throw BadField{"choice.rankBy", "object, changeWeeks and order need a variable to rank by"};
  }
  // A written seed of 0 cannot be told from a missing one and passes with every rankBy.
  if (c.rankBy != RankBy::kRandom && c.seed != 0) {
    throw BadField{"choice.seed", "a seed needs \"rankBy\": \"random\""};
  }
}

void ReadCosts(const nlohmann::json& j, CostSettings& c) {
  if (!j.is_object()) throw BadField{"costs", "not an object"};
  for (const auto& [key, value] : j.items()) {
    const std::string field = "costs." + key;
    if (key == "commissionFixed") {
      // Being given at all is kept apart from the amount: a written 0 is stored as a fixed
      // commission of 0, and TestSettingsJson writes it out again.
      c.commissionFixed = Fee(value, field);
    } else if (key == "commissionPerShare") {
      c.commissionPerShare = Fee(value, field);
    } else if (key == "commissionPercent") {
      c.commissionPercent = Percent(value, field);
    } else if (key == "commissionMinimum") {
      c.commissionMinimum = Fee(value, field);
    } else if (key == "commissionMaximum") {
      const float x = Fee(value, field);
      if (x == 0) throw BadField{field, "a limit of 0 allows no trade; leave it out for none"};
      c.commissionMaximum = x;
    } else if (key == "slippagePercent") {
      c.slippagePercent = Percent(value, field);
      // Narrows what Percent allows: 99.5 passes, 100 does not.
      if (c.slippagePercent >= 100) throw BadField{field, "100 percent would sell for nothing"};
    } else if (key == "slippageRange") {
      c.slippageRange = NumberOf(value, field);
      if (c.slippageRange < 0 || c.slippageRange > 1) {
        throw BadField{field, "a fraction of the week's range is from 0 to 1"};
      }
    } else if (key == "borrowFeePercent") {
      c.borrowFeePercent = Percent(value, field);
    } else {
      throw BadField{field, "unknown field"};
    }
  }
  // Runs after the loop, when both ends are known, and only if a maximum was given. A minimum of
  // 10 with a maximum of 10 passes; 12 with 10 is refused.
  if (c.commissionMaximum && c.commissionMinimum > *c.commissionMaximum) {
    throw BadField{"costs.commissionMinimum", "above costs.commissionMaximum"};
  }
  // Only two slippages above 0 clash; a written 0 beside the other one is accepted.
  if (c.slippagePercent > 0 && c.slippageRange > 0) {
    throw BadField{"costs.slippageRange", "give costs.slippagePercent or costs.slippageRange"};
  }
}

// The shortest decimal that reads back as the same single (0.1, not 0.10000000149011612).
double Shortest(float x) {
  char text[32];
  // Tries six significant digits first and stops at the first text that reads back as x; nine are
  // enough for any single. 0.1f is done at six, while 16777216 needs eight, as six give 16777200
  // and seven give 16777220.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(x));
    if (std::strtof(text, nullptr) == x) break;
  }
  // Read as a double, not widened from the single, so that the JSON shows the short decimal.
  return std::strtod(text, nullptr);
}

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

bool CostSettings::Extended() const {
  // Compares values, so a cost written out at its default does not make the settings extended.
  return !(*this == CostSettings{});
}

Status ParseTestSettings(const std::string& text, const std::string& name, TestSettings& settings) {
  // An empty file or one of spaces alone means the defaults, where the JSON parser would call it
  // invalid.
  if (Blank(text)) {
    settings = TestSettings{};
    return Status::Ok();
  }
  // The last argument turns the library's parse exceptions off; broken text comes back as a
  // discarded value, which the next line must test first.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return Status::Error(name + ": not valid JSON");
  if (!j.is_object()) return Status::Error(name + ": not a JSON object");
  TestSettings read;
  try {
    for (const auto& [key, value] : j.items()) {
      if (key == "costs") {
        ReadCosts(value, read.costs);
      } else if (key == "sizing") {
        ReadSizing(value, read.sizing);
      } else if (key == "limits") {
        ReadLimits(value, read.limits);
      } else if (key == "choice") {
        ReadChoice(value, read.choice);
      } else {
        // Unknown names are refused at the top level as in the groups, so a misspelt setting
        // cannot pass unnoticed as a default.
        throw BadField{key, "unknown field"};
      }
    }
  } catch (const BadField& bad) {
    // The message reads from the outside in, for instance "name: costs.slippageRange: not a
    // number".
    return Status::Error(name + ": " + bad.field + ": " + bad.why);
  }
  settings = read;
  return Status::Ok();
}

Status ReadTestSettings(const std::string& path, TestSettings& settings) {
  std::vector<uint8_t> bytes;
  if (!FileExists(path)) return Status::Error(path + ": file not found");
  Status s = ReadFileBytes(path, bytes);
  if (!s) return s;
  return ParseTestSettings(std::string(bytes.begin(), bytes.end()), path, settings);
}

Status ReadFolderTestSettings(const std::string& directory, TestSettings& settings) {
  const std::string path = JoinPath(directory, kTestSettingsFile);
  // A folder without the file is no error, and settings then keeps what the caller put in; it is
  // not reset to the defaults here.
  return FileExists(path) ? ReadTestSettings(path, settings) : Status::Ok();
}

std::string TestSettingsJson(const TestSettings& settings) {
  const CostSettings& c = settings.costs;
  // The yardstick for what is left out. Since reading starts from the same defaults, changing one
  // in the struct also changes what texts already written without that field mean.
  const CostSettings d;
  // The ordered kind keeps the fields in the order they are added here; the plain json type would
  // sort them by name.
  nlohmann::ordered_json costs = nlohmann::ordered_json::object();
  // An optional value is written whenever it is set, with no comparison to a default.
  if (c.commissionFixed) costs["commissionFixed"] = Shortest(*c.commissionFixed);
  if (c.commissionPerShare != d.commissionPerShare) {
    costs["commissionPerShare"] = Shortest(c.commissionPerShare);
  }
  if (c.commissionPercent != d.commissionPercent)
    costs["commissionPercent"] = Shortest(c.commissionPercent);
  if (c.commissionMinimum != d.commissionMinimum)
    costs["commissionMinimum"] = Shortest(c.commissionMinimum);
  if (c.commissionMaximum) costs["commissionMaximum"] = Shortest(*c.commissionMaximum);
  if (c.slippagePercent != d.slippagePercent)
    costs["slippagePercent"] = Shortest(c.slippagePercent);
  if (c.slippageRange != d.slippageRange) costs["slippageRange"] = Shortest(c.slippageRange);
  if (c.borrowFeePercent != d.borrowFeePercent)
    costs["borrowFeePercent"] = Shortest(c.borrowFeePercent);
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // An empty group is dropped, so settings with nothing to tell give "{}", which ParseTestSettings
  // accepts.
  if (!costs.empty()) j["costs"] = costs;

  const SizingSettings& z = settings.sizing;
  const SizingSettings dz;
  nlohmann::ordered_json sizing = nlohmann::ordered_json::object();
  if (z.targetAmount) sizing["targetAmount"] = Shortest(*z.targetAmount);
  if (z.percentOfBalance != dz.percentOfBalance)
    sizing["percentOfBalance"] = Shortest(z.percentOfBalance);
  // Whole numbers go in as they are; only singles need Shortest.
  if (z.shares != dz.shares) sizing["shares"] = z.shares;
  if (z.riskAmount != dz.riskAmount) sizing["riskAmount"] = Shortest(z.riskAmount);
  if (z.riskMultiple != dz.riskMultiple) sizing["riskMultiple"] = Shortest(z.riskMultiple);
  if (z.rangeWeeks != dz.rangeWeeks) sizing["rangeWeeks"] = z.rangeWeeks;
  if (z.lotSize != dz.lotSize) sizing["lotSize"] = z.lotSize;
  if (z.minimumPosition != dz.minimumPosition)
    sizing["minimumPosition"] = Shortest(z.minimumPosition);
  if (!sizing.empty()) j["sizing"] = sizing;

  const PositionLimits& l = settings.limits;
  nlohmann::ordered_json limits = nlohmann::ordered_json::object();
  if (l.maxPositions != 0) limits["maxPositions"] = l.maxPositions;
  if (l.maxLong != 0) limits["maxLong"] = l.maxLong;
  if (l.maxShort != 0) limits["maxShort"] = l.maxShort;
  if (l.maxPercentInPosition != 0)
    limits["maxPercentInPosition"] = Shortest(l.maxPercentInPosition);
  if (!limits.empty()) j["limits"] = limits;

  const CandidateChoice& k = settings.choice;
  nlohmann::ordered_json choice = nlohmann::ordered_json::object();
  if (k.rankBy == RankBy::kRandom) choice["rankBy"] = "random";
  if (k.rankBy == RankBy::kVariable) {
    choice["rankBy"] = RankVariableName(k.variable);
    // These three stand inside the branch because ReadChoice refuses them without a variable. Only
    // "lowest" is written, as a missing order already means highest.
    if (k.object != DataObject::kStock) choice["object"] = RankObjectName(k.object);
    if (k.changeWeeks != 0) choice["changeWeeks"] = k.changeWeeks;
    if (k.lowestFirst) choice["order"] = "lowest";
  }
  if (k.seed != 0) choice["seed"] = k.seed;
  if (!choice.empty()) j["choice"] = choice;
  return j.dump();
}

std::string TestSettingsInForce(const TestSettings& settings) {
  std::string text;
  // Puts the comma before each group except the first, so costs and choice together give "costs,
  // ranking", and no group in force gives an empty text.
  const auto add = [&text](bool inForce, const char* group) {
    if (!inForce) return;
    if (!text.empty()) text += ", ";
    text += group;
  };
  add(settings.costs.Extended(), "costs");
  add(settings.sizing.Extended(), "sizing");
  add(settings.limits.Extended(), "limits");
  add(settings.choice.Extended(), "ranking");
  return text;
}

const char* RankVariableName(DataVariable variable) {
  // Gives the name the JSON uses, or an empty text for a variable that cannot be ranked by.
  return NameOf(kRankVariables, Index(variable));
}

const char* RankObjectName(DataObject object) {
  return NameOf(kRankObjects, Index(object));
}

}  // namespace vt
