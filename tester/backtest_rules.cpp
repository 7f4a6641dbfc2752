#include "tester/backtest_rules.h"

#include <algorithm>
#include <cmath>

#include "data/fetch.h"
#include "systems/rule_text.h"
#include "tester/weekly_columns.h"

namespace vt {

int WeeksReadBack(const TestRule& r) {
  const Rule& st = r.stored;
  const int n = st.length;
  const int s = r.periodWeeks;
  switch (LookbackOf(KindOf(st))) {
    case RuleLookback::kNone:
      return 0;
    case RuleLookback::kLength:
      return n;
    case RuleLookback::kLengthOrPeriod:
      return std::max(n, s);
    case RuleLookback::kLengthLessPeriod:
      return n - s;
    case RuleLookback::kLongerLength:
      return std::max(n, static_cast<int>(st.length2));
    case RuleLookback::kWindowBeforeWeek:
      return s == 1 ? n + s : n;
    case RuleLookback::kWindowAtWeek:
      return s == 1 ? n : n - s;
    case RuleLookback::kPeriod:
      return s;
  }
  return 0;
}

namespace {

bool KindReadsValues(RuleKind kind) {
  return !IsExitKind(kind) && IsKnown(kind);
}

}  // namespace

SystemRules MakeSystemRules(const StoredSystem& stored, int systemNumber) {
  SystemRules out;
  out.systemNumber = systemNumber;
  out.system = stored.system;
  out.rules.reserve(stored.rules.size());
  std::size_t next = 0;
  for (int c = 1; c <= 4; ++c) {
    out.classes[c].first = static_cast<int>(out.rules.size());
    const int count = std::max<int>(0, stored.system.ruleCount[c]);
    for (int i = 0; i < count && next < stored.rules.size(); ++i, ++next) {
      TestRule r;
      r.stored = stored.rules[next];
      r.action = c;
      out.rules.push_back(r);
    }
    out.classes[c].count = static_cast<int>(out.rules.size()) - out.classes[c].first;
  }
  return out;
}

TestedSystemRecords TestedRecords(const SystemRules& system) {
  TestedSystemRecords tested{system.system, {}};
  for (const TestRule& rule : system.rules) tested.rules.push_back(rule.stored);
  return tested;
}

Status LoadSystemRules(const std::string& directory, int systemNumber, SystemRules& out) {
  StoredSystem stored;
  Status s = ReadSystem(directory, systemNumber, stored);
  if (!s) return s;
  out = MakeSystemRules(stored, systemNumber);
  return Status::Ok();
}

int RuleNeed(const TestRule& r) {
  const Rule& st = r.stored;
  int need = st.lag + std::max(st.length, st.length2);
  if (NeedsOnePeriodLess(KindOf(st))) need -= r.periodWeeks;
  if (VariableOf(st) == DataVariable::kYieldRatio) need += 39;
  // The warm-up adds 2 weeks and the history 1 to the need, which covers one week read beyond
  // it. Some kinds read further back than the need counts (the crossing kinds 203 and 204 read
  // W − s, on a quarterly variable 13 weeks back), so the need is raised until every week read
  // lies inside the test's history: no rule ever reads before week 1 or before the first week
  // of the working copy.
  need = std::max(need, st.lag + WeeksReadBack(r) - 1);
  return std::max(need, 0);
}

std::string RuleFault(const TestRule& r) {
  const Rule& st = r.stored;
  const RuleKind kind = KindOf(st);
  if (!IsKnown(kind)) return "unknown kind " + std::to_string(st.kind);
  if (st.lag < 0) return "negative lag " + std::to_string(st.lag);
  if (st.length < 0 || st.length2 < 0) {
    return "negative length " + std::to_string(std::min(st.length, st.length2));
  }
  if (KindReadsValues(kind)) {
    if (!IsKnown(ObjectOf(st))) return "unknown data object " + std::to_string(st.object);
    if (!IsKnown(VariableOf(st))) return "unknown data variable " + std::to_string(st.variable);
  }
  const int s = r.periodWeeks;
  if (NeedsWindow(kind) &&
      (st.length < s || (kind == RuleKind::kAveragesCross && st.length2 < s))) {
    return "a window shorter than one " + std::string(s == 1 ? "week" : "quarter");
  }
  return "";
}

namespace {

// The step a disabled class keeps a rule's figure by (the weekly rules whose one figure is moved
// on from the stock's own weekly fields).
KeepStep KeepStepOf(const TestRule& r) {
  const Rule& st = r.stored;
  if (!r.usable || r.marketWide || r.periodWeeks != 1) return KeepStep::kGeneral;
  // The kinds come from their rows of the kind table: a single moving average, the variability
  // sum, and a window high or low of the rule's choosing (not the range's own pair).
  const RuleKind kind = KindOf(st);
  if (KeepsAverage(kind) && !HasSecondLength(kind)) {
    return r.averageSlot > 0 && r.weeklyColumn >= 0 ? KeepStep::kAverage : KeepStep::kGeneral;
  }
  if (KeepsVariability(kind)) {
    return r.variabilitySlot > 0 && ObjectOf(st) == DataObject::kStock &&
                   VariableOf(st) == DataVariable::kPrice
               ? KeepStep::kRangeSum
               : KeepStep::kGeneral;
  }
  const RuleExtremes extremes = ExtremesOf(kind);
  if (extremes == RuleExtremes::kNone || extremes == RuleExtremes::kBoth) return KeepStep::kGeneral;
  if (r.ringIndex <= 0 || r.weeklyColumn < 0) return KeepStep::kGeneral;
  if (HighLowOf(st) == HighLow::kHigh && r.highSlot > 0) return KeepStep::kRingHigh;
  if (HighLowOf(st) == HighLow::kLow && r.lowSlot > 0) return KeepStep::kRingLow;
  return KeepStep::kGeneral;
}

}  // namespace

void PrepareRuleFields(TestRule& r) {
  const Rule& st = r.stored;
  r.periodWeeks = IsQuarterlyRule(st) ? kWeeksPerQuarter : 1;
  r.marketWide = IsMarketWide(ObjectOf(st));
  r.averageSlot = r.variabilitySlot = r.highSlot = r.lowSlot = r.ringIndex = 0;
  r.lastOutcome = false;
  // A rule whose fields cannot be evaluated never holds (and reads nothing).
  r.usable = RuleFault(r).empty();
  const int s = r.periodWeeks;
  r.windowCount = std::max(1, static_cast<int>(std::lround(static_cast<double>(st.length) / s)));
  r.windowCount2 = std::max(1, static_cast<int>(std::lround(static_cast<double>(st.length2) / s)));
  r.weeklyField = WeeklyFieldOffset(ObjectOf(st), VariableOf(st));
  r.weeklyColumn = r.weeklyField >= 0 ? WeeklyColumnOf(r.weeklyField) : -1;
}

unsigned WeeklyColumnsRead(const SystemRules& rules) {
  unsigned mask = 0;
  const auto add = [&mask](DataVariable variable) {
    mask |= 1u << WeeklyColumnOf(WeeklyFieldOffset(DataObject::kStock, variable));
  };
  for (const TestRule& r : rules.rules) {
    if (!r.usable || !KindReadsValues(KindOf(r.stored))) continue;
    if (r.weeklyColumn >= 0) mask |= 1u << r.weeklyColumn;
    if (KeepsVariability(KindOf(r.stored)) && ObjectOf(r.stored) == DataObject::kStock &&
        VariableOf(r.stored) == DataVariable::kPrice) {
      add(DataVariable::kHigh);
      add(DataVariable::kLow);
    }
  }
  return mask;
}

WarmUp WorkOutWarmUp(const SystemRules& system) {
  WarmUp out;
  for (std::size_t i = 0; i < system.rules.size(); ++i) {
    TestRule r = system.rules[i];
    PrepareRuleFields(r);
    if (!r.usable) continue;
    const int need = RuleNeed(r);
    if (need + 2 > out.week) {
      out.week = need + 2;
      out.rule = static_cast<int>(i);
    }
    out.history = std::max(out.history, need + 1);
  }
  return out;
}

std::string RuleName(const SystemRules& system, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= system.rules.size()) return "";
  const TestRule& r = system.rules[static_cast<std::size_t>(index)];
  return std::string(ClassWord(r.action)) + " rule " +
         std::to_string(index - system.classes[r.action].first + 1);
}

std::vector<std::string> IgnoredRules(const SystemRules& system) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < system.rules.size(); ++i) {
    TestRule r = system.rules[i];
    PrepareRuleFields(r);
    const std::string fault = RuleFault(r);
    if (!fault.empty()) {
      lines.push_back(RuleName(system, static_cast<int>(i)) +
                      " is ignored (it never holds): " + fault);
    }
  }
  return lines;
}

PreparedRules PrepareRules(SystemRules& system, int firstWeek, int positions,
                           std::size_t ringBudgetBytes) {
  PreparedRules out;
  for (int c = 1; c <= 4; ++c) system.classes[c].hasRunningFigure = false;
  const WarmUp warmUp = WorkOutWarmUp(system);
  out.warmUp = warmUp.week;
  out.history = warmUp.history;
  for (TestRule& r : system.rules) {
    PrepareRuleFields(r);
    if (!r.usable) continue;
    // Slots follow the kind, so that a rule always finds the running figure its kind needs.
    const RuleKind kind = KindOf(r.stored);
    if (KeepsAverage(kind)) r.averageSlot = ++out.averageSlots;
    if (KeepsVariability(kind)) r.variabilitySlot = ++out.variabilitySlots;
  }
  out.firstTradingWeek = std::max(out.warmUp, firstWeek);
  out.baseWeek = std::max(1, firstWeek - out.history);

  // Second pass: rings and high/low slots. A ring takes K-max + 1 4-byte values per position
  // (K-max floats and the place of the newest); a rule gets its ring(s) while all rings still
  // fit in the budget, otherwise it computes its window without one.
  const std::size_t slotsPerRing = static_cast<std::size_t>(positions) + 1;
  for (TestRule& r : system.rules) {
    if (!r.usable || !KeepsWindowExtreme(KindOf(r.stored))) continue;
    const bool both = KindOf(r.stored) == RuleKind::kLackOfTrend;
    const int added = both ? 2 : 1;
    const int kMax = std::max(out.ringLength, r.windowCount);
    const std::size_t bytes = static_cast<std::size_t>(out.ringCount + added) * slotsPerRing *
                              (static_cast<std::size_t>(kMax) + 1) * sizeof(float);
    if (bytes <= ringBudgetBytes) {
      out.ringCount += added;
      out.ringLength = kMax;
      r.ringIndex = out.ringCount;
    }
    if (both) {
      r.highSlot = ++out.highSlots;
      r.lowSlot = ++out.lowSlots;
    } else if (HighLowOf(r.stored) == HighLow::kHigh) {
      r.highSlot = ++out.highSlots;
    } else {
      r.lowSlot = ++out.lowSlots;
    }
  }
  for (TestRule& r : system.rules) {
    r.keepsRunningFigure =
        r.averageSlot > 0 || r.variabilitySlot > 0 || r.highSlot > 0 || r.lowSlot > 0;
    if (r.keepsRunningFigure) system.classes[r.action].hasRunningFigure = true;
    r.keepStep = KeepStepOf(r);
  }
  return out;
}

}  // namespace vt
