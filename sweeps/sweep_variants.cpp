/*
 * Turns the grids of a sweep into numbered variants of a stored system, and checks the grids
 * against its rules. CheckGrids has to pass first, because the other methods index rules and set
 * fields without checking them again. A variant number is then split into one value per grid by
 * ValueOf, on which Make, Describe and Settings all build. Grids that name a settings field bypass
 * the rules and reach the test only through Settings.
 */
#include "sweeps/sweep_variants.h"

#include <algorithm>
#include <cmath>

#include "sweeps/sweep_plan.h"
#include "systems/rule_text.h"

namespace vt {

namespace {

// Index in StoredSystem::rules of rule `rule` (from 1) of a class.
int RuleIndex(const TradingSystem& system, int ruleClass, int rule) {
  // The rules lie class after class, classes counted from 1. With 3 rules in class 1, rule 2 of
  // class 2 is at 3 + 2 - 1 = 4.
  int index = 0;
  for (int c = 1; c < ruleClass; ++c) index += system.ruleCount[c];
  return index + rule - 1;
}

FieldBounds Bounds(double lowest, double highest, bool whole) {
  return FieldBounds{true, lowest, highest, whole};
}

// The value a kind keeps, with its sign as stored.
FieldBounds ValueBounds(const Rule& r, int ruleClass) {
  const int kind = r.kind;
  const bool stopLoss = r.sense == 2;
  switch (kind) {
    case 44:
      return Bounds(1, 999, false);
    case 51:
      return stopLoss ? Bounds(-99999, -100, false) : Bounds(100, 99999, false);
    case 52: {
      // Sell: a loss below 0, a profit above; a Cover Short rule the other way round.
      const bool negative = stopLoss != (ruleClass == kCoverShort);
      return negative ? Bounds(-999, 0, false) : Bounds(0, 999, false);
    }
    case 131:
      return Bounds(-99999, -100, false);
    case 132:
      return ruleClass == kCoverShort ? Bounds(0, 999, false) : Bounds(-999, 0, false);
    case 121:
    case 122:
      return Bounds(0, 99, false);
    case 142:
      // The limit is not asked for earnings, earnings per share and P/E.
      if (r.variable == 6 || r.variable == 8 || r.variable == 9) return FieldBounds{};
      return r.sense == 2 ? Bounds(-999, 0, false) : Bounds(0, 999, false);
    case 201:
    case 202:
    case 203:
    case 204:
      return Bounds(-9999, 9999, false);
    default:
      if ((kind >= 171 && kind <= 174) || (kind >= 181 && kind <= 184) ||
          (kind >= 191 && kind <= 194)) {
        return Bounds(-999, 999, false);
      }
      return FieldBounds{};  // 72, 73, 91 and unknown kinds keep no value
  }
}

bool HasLength(int kind) {
  return kind == 72 || kind == 73 || kind == 91 || kind == 121 || kind == 122 || kind == 142 ||
         (kind >= 171 && kind <= 174) || (kind >= 181 && kind <= 184) ||
         (kind >= 191 && kind <= 194);
}

void SetField(Rule& r, SweepField field, double value) {
  // Grid values count periods but the rule stores weeks, so 4 on a quarterly rule is kept as 4 *
  // 13 = 52. A period below 1 counts as one week. The largest length CheckGrids lets through, 999
  // quarters, is 12987 weeks and fits the 16 bits.
  const int weeks = r.periodWeeks > 0 ? r.periodWeeks : 1;
  const auto inWeeks = [&](double entered) {
    return static_cast<int16_t>(std::lround(entered) * weeks);
  };
  switch (field) {
    case SweepField::kLength:
      r.length = inWeeks(value);
      break;
    case SweepField::kLength2:
      r.length2 = inWeeks(value);
      break;
    case SweepField::kLag:
      r.lag = inWeeks(value);
      break;
    case SweepField::kValue:
      r.value = static_cast<float>(value);
      break;
  }
}

std::string Plain(double x) {
  return GridNumber(x).dump();
}

}  // namespace

FieldBounds BoundsOfField(const Rule& rule, int ruleClass, SweepField field) {
  switch (field) {
    case SweepField::kLength:
      if (!HasLength(rule.kind)) return FieldBounds{};
      // Kinds 72 and 191 to 194 need at least two periods. The bounds are in periods, before
      // SetField multiplies by the weeks of a period.
      return Bounds(rule.kind == 72 || (rule.kind >= 191 && rule.kind <= 194) ? 2 : 1, 999, true);
    case SweepField::kLength2:
      return rule.kind == 73 ? Bounds(1, 999, true) : FieldBounds{};
    case SweepField::kLag:
      return Bounds(0, 999, true);
    case SweepField::kValue:
      return ValueBounds(rule, ruleClass);
  }
  return FieldBounds{};
}

nlohmann::ordered_json GridNumber(double value) {
  // Below 1e15 a whole double converts to an integer exactly, so 10.0 shows as 10 while 2.5 stays
  // a fraction.
  if (std::floor(value) == value && std::fabs(value) < 1e15) {
    return static_cast<int64_t>(value);
  }
  return value;
}

// Walks the grids from last to first, giving each the product of the value counts after it as its
// stride: grids of 3 and 4 values get strides 4 and 1, and a count of 12. The size of strides_ is
// read from the member grids_, not from the moved parameter, so grids_ must stay declared before
// strides_. The grids are held by pointer and must outlive this object; each needs at least one
// value.
SystemVariants::SystemVariants(const StoredSystem& stored, std::vector<const SweepGrid*> grids)
    : stored_(stored), grids_(std::move(grids)), strides_(grids_.size(), 1) {
  for (std::size_t g = grids_.size(); g-- > 0;) {
    strides_[g] = count_;
    // Held just above the most tests a sweep may have: such a sweep is refused, and the
    // product of grids of at most 100000 values each never passes 64 bits on the way.
    count_ = std::min<uint64_t>(count_ * grids_[g]->values.size(), kMostSweepTests + 1);
  }
}

double SystemVariants::ValueOf(std::size_t grid, uint64_t variant) const {
  const std::vector<double>& values = grids_[grid]->values;
  // Reads one digit of a mixed-radix number. With strides 4 and 1 over 3 and 4 values, variant 7
  // takes value 7 / 4 % 3 = 1 of the first grid and 7 % 4 = 3 of the second, counted from 0.
  return values[(variant / strides_[grid]) % values.size()];
}

StoredSystem SystemVariants::Make(uint64_t variant) const {
  // Changes go into a copy, so stored_ remains the common starting point of every variant and Make
  // may be called in any order of variants.
  StoredSystem copy = stored_;
  for (std::size_t g = 0; g < grids_.size(); ++g) {
    const SweepGrid& grid = *grids_[g];
    if (!grid.settingsField.empty()) continue;
    Rule& r =
        copy.rules[static_cast<std::size_t>(RuleIndex(copy.system, grid.ruleClass, grid.rule))];
    SetField(r, grid.field, ValueOf(g, variant));
  }
  // Each changed rule's sentence once, after all its fields are set.
  for (std::size_t g = 0; g < grids_.size(); ++g) {
    const SweepGrid& grid = *grids_[g];
    if (!grid.settingsField.empty()) continue;
    Rule& r =
        copy.rules[static_cast<std::size_t>(RuleIndex(copy.system, grid.ruleClass, grid.rule))];
    r.text = RecomposeStoredText(r, grid.ruleClass);
  }
  return copy;
}

StoredSystem SystemVariants::Widest() const {
  StoredSystem copy = stored_;
  for (const SweepGrid* grid : grids_) {
    // Rule values and settings are passed over because only lengths and lags set how far back a
    // rule reads. The sentences are not composed anew here, so they still tell the stored lengths.
    if (grid->field == SweepField::kValue || !grid->settingsField.empty()) continue;
    Rule& r =
        copy.rules[static_cast<std::size_t>(RuleIndex(copy.system, grid->ruleClass, grid->rule))];
    SetField(r, grid->field, *std::max_element(grid->values.begin(), grid->values.end()));
  }
  return copy;
}

nlohmann::ordered_json SystemVariants::Describe(uint64_t variant) const {
  nlohmann::ordered_json d = nlohmann::ordered_json::object();
  for (std::size_t g = 0; g < grids_.size(); ++g)
    d[grids_[g]->name] = GridNumber(ValueOf(g, variant));
  return d;
}

Status SystemVariants::Settings(const TestSettings& base, uint64_t variant,
                                TestSettings& out) const {
  nlohmann::json j = nlohmann::json::parse(TestSettingsJson(base));
  bool varied = false;
  for (std::size_t g = 0; g < grids_.size(); ++g) {
    const std::string& field = grids_[g]->settingsField;
    if (field.empty()) continue;
    // A settings field is written as group.name, and the dot splits it into the two JSON keys. The
    // group keeps its other settings from base.
    const std::size_t dot = field.find('.');
    j[field.substr(0, dot)][field.substr(dot + 1)] = ValueOf(g, variant);
    varied = true;
  }
  // Without a settings grid, base is handed on as it is, with no second parse.
  if (!varied) {
    out = base;
    return Status::Ok();
  }
  // Parsing the whole object again checks the varied values together with those they must agree
  // with, not each alone.
  return ParseTestSettings(j.dump(), "settings", out);
}

Status CheckGrids(const SweepFile& file, const std::vector<StoredSystem>& systems) {
  for (const SweepGrid& g : file.grids) {
    if (!g.settingsField.empty()) continue;  // checked as settings, not against a rule
    // Finds the position of the grid's system, which is also its place in systems. The loop sets
    // no error when nothing matches, so each grid must name a system listed in the file.
    std::size_t i = 0;
    while (i < file.systems.size() && file.systems[i] != g.system) ++i;
    const StoredSystem& s = systems[i];
    const int inClass = s.system.ruleCount[g.ruleClass];
    if (g.rule > inClass) {
      return Status::Error(g.where + ".rule: " + std::to_string(g.rule) +
                           " is out of range: system " + std::to_string(g.system) + " has " +
                           std::to_string(inClass) + " " + ClassWord(g.ruleClass) +
                           (inClass == 1 ? " rule" : " rules"));
    }
    const Rule& r = s.rules[static_cast<std::size_t>(RuleIndex(s.system, g.ruleClass, g.rule))];
    // Looked up only after the rule number has passed, since the kind and sense of that very rule
    // decide the bounds.
    const FieldBounds b = BoundsOfField(r, g.ruleClass, g.field);
    if (!b.usable) {
      return Status::Error(g.where + ".field: the rule (kind " + std::to_string(r.kind) +
                           ") has no " + SweepFieldName(g.field));
    }
    for (std::size_t v = 0; v < g.values.size(); ++v) {
      const double x = g.values[v];
      const std::string where = g.where + ".values[" + std::to_string(v) + "]: ";
      if (b.whole && std::floor(x) != x) {
        return Status::Error(where + "expected a whole number, found " + Plain(x));
      }
      if (x < b.lowest || x > b.highest) {
        return Status::Error(where + Plain(x) + " is out of range for this rule (" +
                             Plain(b.lowest) + " to " + Plain(b.highest) + ")");
      }
    }
  }
  return Status::Ok();
}

}  // namespace vt
