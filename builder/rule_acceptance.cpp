/*
 * Turns a finished draft into a counted rule of the system. The kind decides which window markers
 * survive, and only then are the survivors numbered from the system's running counts, so the
 * counts match the windows in use.
 */
#include "builder/rule_acceptance.h"

#include <string>

namespace vt {

// Items must stay single digits to keep kinds distinct: menu 13 item 1 and menu 1 item 31 would
// both give 131.
RuleKind DeriveKind(int fromMenu, int item) {
  return ToRuleKind(std::stoi(std::to_string(fromMenu) + std::to_string(item)));
}

namespace {

// A marker the kind keeps stays as it is (or becomes 1); one it does not keep is 0.
int16_t Kept(bool keeps, int16_t slot) {
  if (!keeps) return 0;
  return slot > 0 ? slot : int16_t{1};
}

}  // namespace

// For a kind with a chosen extreme, the stored answer picks the high or the low marker; with no
// answer both become 0.
void KeepMarkersOfKind(Rule& rule) {
  const RuleKind k = KindOf(rule);
  const RuleExtremes extremes = ExtremesOf(k);
  const bool chosen = extremes == RuleExtremes::kChosen;
  const bool both = extremes == RuleExtremes::kBoth;
  const HighLow answered = HighLowOf(rule);
  const bool high =
      both || extremes == RuleExtremes::kHigh || (chosen && answered == HighLow::kHigh);
  const bool low = both || extremes == RuleExtremes::kLow || (chosen && answered == HighLow::kLow);
  rule.averageSlot = Kept(KeepsAverage(k), rule.averageSlot);
  rule.variabilitySlot = Kept(KeepsVariability(k), rule.variabilitySlot);
  rule.highSlot = Kept(high, rule.highSlot);
  rule.lowSlot = Kept(low, rule.lowSlot);
  if (both || extremes == RuleExtremes::kHigh) rule.highLow = ToStored(HighLow::kHigh);
  if (extremes == RuleExtremes::kLow) rule.highLow = ToStored(HighLow::kLow);
  if (!high && !low) rule.highLow = ToStored(HighLow::kNeither);
  if (!HasSecondLength(k)) rule.length2 = 0;
}

// The class must have room, which ChooseClass checks beforehand. The place filled is the one the
// dialogue has been writing to, count + 1.
void AcceptRule(SystemInMemory& system, int ruleClass, std::string_view storedText,
                bool quarterly) {
  TradingSystem& rec = system.record;
  const int r = rec.ruleCount[ruleClass] + 1;
  Rule& rule = system.rules[ruleClass][r];
  rule.text.Assign(storedText);
  rec.ruleCount[ruleClass] = static_cast<int16_t>(r);

  KeepMarkersOfKind(rule);
  // The marker now becomes a window number: with two averages counted so far, this rule gets 3.
  if (rule.averageSlot > 0) rule.averageSlot = ++rec.averageCount;
  if (rule.variabilitySlot > 0) rule.variabilitySlot = ++rec.variabilityCount;
  if (ExtremesOf(KindOf(rule)) == RuleExtremes::kBoth) {
    // The high and low of one window are the rule's own pair: both counts grow, no slot is
    // numbered.
    ++rec.highWindowCount;
    ++rec.lowWindowCount;
  } else {
    if (rule.highSlot > 0) rule.highSlot = ++rec.highWindowCount;
    if (rule.lowSlot > 0) rule.lowSlot = ++rec.lowWindowCount;
  }

  if (quarterly) {
    // A length of 4 quarters becomes 52 weeks; the stored text was composed earlier and still
    // speaks of quarters.
    rule.length = static_cast<int16_t>(rule.length * kWeeksPerQuarter);
    rule.length2 = static_cast<int16_t>(rule.length2 * kWeeksPerQuarter);
    rule.lag = static_cast<int16_t>(rule.lag * kWeeksPerQuarter);
    rule.periodWeeks = ToStored(Period::kQuarter);
  } else {
    rule.periodWeeks = ToStored(Period::kWeek);
  }
}

}  // namespace vt
