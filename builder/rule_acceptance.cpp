#include "builder/rule_acceptance.h"

#include <string>

namespace vt {

RuleKind DeriveKind(int fromMenu, int item) {
  return ToRuleKind(std::stoi(std::to_string(fromMenu) + std::to_string(item)));
}

void KeepMarkersOfKind(Rule& rule) {
  const RuleKind k = KindOf(rule);
  const HighLow highLow = HighLowOf(rule);
  const bool newHighLow = k == RuleKind::kNewHighLow;
  const bool high = k == RuleKind::kLackOfTrend || (newHighLow && highLow == HighLow::kHigh) ||
                    k == RuleKind::kAgainstHighPoint || k == RuleKind::kCrossesHighPoint;
  const bool low = k == RuleKind::kLackOfTrend || (newHighLow && highLow == HighLow::kLow) ||
                   k == RuleKind::kAgainstLowPoint || k == RuleKind::kCrossesLowPoint;
  rule.averageSlot = KeepsAverage(k) ? (rule.averageSlot > 0 ? rule.averageSlot : 1) : 0;
  rule.variabilitySlot =
      k == RuleKind::kVariability ? (rule.variabilitySlot > 0 ? rule.variabilitySlot : 1) : 0;
  rule.highSlot = high ? (rule.highSlot > 0 ? rule.highSlot : 1) : 0;
  rule.lowSlot = low ? (rule.lowSlot > 0 ? rule.lowSlot : 1) : 0;
  if (k == RuleKind::kLackOfTrend || k == RuleKind::kAgainstHighPoint ||
      k == RuleKind::kCrossesHighPoint) {
    rule.highLow = ToStored(HighLow::kHigh);
  }
  if (k == RuleKind::kAgainstLowPoint || k == RuleKind::kCrossesLowPoint) {
    rule.highLow = ToStored(HighLow::kLow);
  }
  if (!high && !low) rule.highLow = ToStored(HighLow::kNeither);
  if (k != RuleKind::kAveragesCross) rule.length2 = 0;
}

void AcceptRule(SystemInMemory& system, int ruleClass, std::string_view storedText,
                bool quarterly) {
  TradingSystem& rec = system.record;
  const int r = rec.ruleCount[ruleClass] + 1;
  Rule& rule = system.rules[ruleClass][r];
  rule.text.Assign(storedText);
  rec.ruleCount[ruleClass] = static_cast<int16_t>(r);

  KeepMarkersOfKind(rule);
  if (rule.averageSlot > 0) rule.averageSlot = ++rec.averageCount;
  if (rule.variabilitySlot > 0) rule.variabilitySlot = ++rec.variabilityCount;
  if (KindOf(rule) == RuleKind::kLackOfTrend) {
    // Its high and low windows are the rule's own pair: both counts grow, no slot is numbered.
    ++rec.highWindowCount;
    ++rec.lowWindowCount;
  } else {
    if (rule.highSlot > 0) rule.highSlot = ++rec.highWindowCount;
    if (rule.lowSlot > 0) rule.lowSlot = ++rec.lowWindowCount;
  }

  if (quarterly) {
    rule.length = static_cast<int16_t>(rule.length * kWeeksPerQuarter);
    rule.length2 = static_cast<int16_t>(rule.length2 * kWeeksPerQuarter);
    rule.lag = static_cast<int16_t>(rule.lag * kWeeksPerQuarter);
    rule.periodWeeks = ToStored(Period::kQuarter);
  } else {
    rule.periodWeeks = ToStored(Period::kWeek);
  }
}

}  // namespace vt
