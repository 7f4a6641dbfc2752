// make_regression_systems DIR: appends the systems of the engine's regression run to the system
// files of DIR and writes its account files there. Every rule kind appears in every class, as a
// normal and as a SUPER rule, on stock, group, market, relative and index data, with weekly and
// quarterly variables and with lags, and the window rules once more on quarterly variables; the
// peers' SMA-cross system and the ten-rule benchmark system come first (systems 1 and 2), then
// the mixed systems drawn from a fixed seed.
//   account files: acct_plain.ini (the defaults), acct_margin.ini (50 % margin and a weekly
//   investment), acct_unlimited.ini (unlimited borrowing, a small target and commission).
#include <cstdio>
#include <string>
#include <vector>

#include "data/record_file.h"
#include "data/settings_records.h"
#include "systems/rule_codes.h"
#include "systems/rule_text.h"
#include "systems/system_files.h"
#include "tester/tests/synthetic_market.h"

namespace {

using vt::Rule;

constexpr int kKinds[] = {44,  51,  52,  131, 132, 72,  73,  91,  121, 122, 142, 171, 172, 173,
                          174, 181, 182, 183, 184, 191, 192, 193, 194, 201, 202, 203, 204};

// The rule of a kind with fields a user could have entered; `draw` picks the data and sense.
Rule MakeRule(int kind, bool super, vt::SyntheticRandom& draw) {
  Rule r;
  r.kind = static_cast<int16_t>(kind);
  r.isSuper = static_cast<int16_t>(super ? -1 : 0);
  r.periodWeeks = 1;
  const int objects[] = {1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  r.object = static_cast<int16_t>(objects[draw.Between(0, 15)]);
  int variable = 4;
  if (r.object <= 3) {
    const int variables[] = {1, 2, 3, 4, 4, 4, 5, 6, 7, 8, 9, 10};
    variable = variables[draw.Between(0, 11)];
  }
  r.variable = static_cast<int16_t>(variable);
  const bool quarterly = vt::IsQuarterlyVariable(variable);
  if (quarterly) r.periodWeeks = 13;
  const int period = r.periodWeeks;
  const int sense = draw.Between(1, 2);
  r.lag = static_cast<int16_t>(draw.Between(0, 3) == 0 ? draw.Between(1, 4) * period : 0);
  switch (kind) {
    case 44:
      r.value = static_cast<float>(draw.Between(4, 30));
      r.object = 0;
      r.variable = 0;
      r.periodWeeks = 1;
      r.lag = 0;
      break;
    case 51:
    case 52:
    case 131:
    case 132: {
      const bool dollars = kind == 51 || kind == 131;
      float v = dollars ? static_cast<float>(draw.Between(2, 12) * 50)
                        : static_cast<float>(draw.Between(3, 25));
      if (kind == 51 || kind == 52) {
        r.sense = static_cast<int16_t>(sense);
        if (sense == 2) v = -v;
      } else if (kind == 131) {
        v = -v;
        r.sense = 2;
      } else {
        r.sense = 2;
      }
      r.value = v;
      r.object = 0;
      r.variable = 0;
      r.periodWeeks = 1;
      r.lag = 0;
      break;
    }
    case 72:
      r.length = static_cast<int16_t>(draw.Between(2, 30) * period);
      r.sense = static_cast<int16_t>(sense);
      break;
    case 73:
      r.length = static_cast<int16_t>(draw.Between(2, 8) * period);
      r.length2 = static_cast<int16_t>(r.length + draw.Between(2, 20) * period);
      r.sense = static_cast<int16_t>(sense);
      break;
    case 91:
      r.length = static_cast<int16_t>(draw.Between(3, 40) * period);
      r.highLow = static_cast<int16_t>(sense);
      break;
    case 121:
      r.length = static_cast<int16_t>(draw.Between(3, 20) * period);
      r.value = static_cast<float>(draw.Between(5, 40));
      break;
    case 122:
      r.length = static_cast<int16_t>(draw.Between(3, 20) * period);
      r.value = static_cast<float>(draw.Between(2, 20));
      r.sense = static_cast<int16_t>(sense);
      break;
    case 142:
      r.length = static_cast<int16_t>(draw.Between(2, 5) * period);
      r.value = static_cast<float>(draw.Between(1, 10));
      r.sense = static_cast<int16_t>(sense);
      break;
    case 171:
    case 172:
    case 173:
    case 174:
    case 181:
    case 182:
    case 183:
    case 184:
      r.length = static_cast<int16_t>(draw.Between(1, 26) * period);
      r.value = static_cast<float>(draw.Between(-10, 10));
      break;
    case 191:
    case 192:
    case 193:
    case 194:
      r.length = static_cast<int16_t>(draw.Between(2, 30) * period);
      r.value = static_cast<float>(draw.Between(-5, 5));
      r.sense = static_cast<int16_t>(sense);
      r.object = 1;
      r.variable = 4;
      r.periodWeeks = 1;
      break;
    default:  // the targets, in the variable's unit
      r.value = static_cast<float>(variable == 4 ? draw.Between(5, 80) : draw.Between(0, 50));
      break;
  }
  return r;
}

vt::StoredSystem Assemble(const std::string& title, const std::vector<std::vector<Rule>>& classes) {
  vt::StoredSystem s;
  s.system.title.Assign(title);
  s.system.dateCreated.Assign("01-01-2027");
  for (int c = 1; c <= 4; ++c) {
    for (Rule r : classes[c]) {
      r.text = vt::RecomposeStoredText(r, c);
      s.rules.push_back(r);
    }
    s.system.ruleCount[c] = static_cast<int16_t>(classes[c].size());
  }
  return s;
}

vt::StoredSystem SmaCross() {
  std::vector<std::vector<Rule>> classes(5);
  classes[1].push_back(vt::SyntheticRule(72, 10, 0, 1, false));
  classes[2].push_back(vt::SyntheticRule(72, 10, 0, 2, true));
  Rule hold = vt::SyntheticRule(44, 0, 12, 0, true);
  hold.object = 0;
  hold.variable = 0;
  classes[2].push_back(hold);
  return Assemble("SMA CROSS: 10-WEEK AVERAGE, OUT ON CROSS DOWN OR 12 WEEKS", classes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_regression_systems DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<vt::StoredSystem> systems;
  systems.push_back(SmaCross());
  {
    vt::StoredSystem bench = vt::MakeBenchmarkSystem();
    bench.system.dateCreated.Assign("01-01-2027");
    systems.push_back(bench);
  }
  vt::SyntheticRandom draw(20);
  // One system per kind: the kind as a normal rule in each class beside a SUPER rule of the next
  // kind, so every kind is met in every class and in both forms.
  const int kindCount = static_cast<int>(std::size(kKinds));
  for (int k = 0; k < kindCount; ++k) {
    std::vector<std::vector<Rule>> classes(5);
    for (int c = 1; c <= 4; ++c) {
      classes[c].push_back(MakeRule(kKinds[k], false, draw));
      classes[c].push_back(MakeRule(kKinds[(k + c) % kindCount], true, draw));
      if (c == 2 || c == 4) classes[c].push_back(MakeRule(52, true, draw));  // a way out
    }
    systems.push_back(Assemble("REGRESSION KIND " + std::to_string(kKinds[k]), classes));
  }
  // Mixed systems: up to ten rules a class of any kind.
  for (int m = 0; m < 12; ++m) {
    std::vector<std::vector<Rule>> classes(5);
    for (int c = 1; c <= 4; ++c) {
      const int count = m % 4 == 3 ? 10 : draw.Between(c % 2 == 1 ? 1 : 0, 4);
      for (int i = 0; i < count; ++i) {
        classes[c].push_back(
            MakeRule(kKinds[draw.Between(0, kindCount - 1)], draw.Between(0, 2) == 0, draw));
      }
    }
    systems.push_back(Assemble("REGRESSION MIXED " + std::to_string(m + 1), classes));
  }
  // Window rules on the quarterly variables (total earnings, capitalisation, earnings per share),
  // whose figures move once a quarter: each kind in an entry class as a normal rule and in the
  // exit class beside it as a SUPER rule, windows of 2 to 8 quarters, some with a lag.
  const int quarterlyKinds[] = {72, 73, 91, 121, 122, 142, 171, 183, 191, 192, 193, 194};
  int next = 0;
  for (int kind : quarterlyKinds) {
    std::vector<std::vector<Rule>> classes(5);
    for (int c = 1; c <= 4; ++c) {
      Rule r = MakeRule(kind, c % 2 == 0, draw);
      r.object = static_cast<int16_t>(c <= 2 ? 1 : 2 + next % 2);
      r.variable = static_cast<int16_t>(6 + next++ % 3);
      r.periodWeeks = 13;
      r.length = static_cast<int16_t>(draw.Between(2, 8) * 13);
      if (kind == 73) r.length2 = static_cast<int16_t>(r.length + draw.Between(1, 4) * 13);
      r.lag = static_cast<int16_t>(draw.Between(0, 2) == 0 ? 13 : 0);
      classes[c].push_back(r);
      if (c % 2 == 0) classes[c].push_back(MakeRule(52, true, draw));  // a way out
    }
    systems.push_back(Assemble("REGRESSION QUARTERLY " + std::to_string(kind), classes));
  }
  for (const vt::StoredSystem& s : systems) {
    int number = 0;
    if (vt::Status st = vt::AppendSystem(dir, s, number); !st) {
      std::fprintf(stderr, "make_regression_systems: %s\n", st.message().c_str());
      return 1;
    }
  }
  vt::AccountSettings plain;
  vt::AccountSettings margin;
  margin.borrowMode = vt::kBorrowMargin;
  margin.borrowText.Assign("50% MARGIN");
  margin.weeklyInvestment = 100;
  margin.initialBalance = 10000;
  vt::AccountSettings unlimited;
  unlimited.borrowMode = vt::kBorrowUnlimited;
  unlimited.borrowText.Assign("UNLIMITED");
  unlimited.targetInvestment = 1500;
  unlimited.commission = 12;
  const std::pair<const char*, vt::AccountSettings> accounts[] = {
      {"acct_plain.ini", plain}, {"acct_margin.ini", margin}, {"acct_unlimited.ini", unlimited}};
  for (const auto& [name, settings] : accounts) {
    if (vt::Status st = vt::WriteAllRecords(vt::JoinPath(dir, name),
                                            std::vector<vt::AccountSettings>{settings});
        !st) {
      std::fprintf(stderr, "make_regression_systems: %s\n", st.message().c_str());
      return 1;
    }
  }
  std::printf("%zu\n", systems.size());
  return 0;
}
