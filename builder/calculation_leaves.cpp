// The calculation leaves: moving averages, highs and lows, stability, trends, percent changes
// and fixed targets.
#include "builder/calculation_leaves.h"

#include <cmath>

#include "builder/builder_screen.h"
#include "systems/rule_text.h"
#include "text/number_text.h"

namespace vt {

namespace {

// Each leaf here works in the same way: it reads its limits from d.leafKind, asks its prompts one
// after another, stores each answer in the rule and redraws the sentence with what is known so
// far. RunLeaf must have set leafKind and reset the price variable and the period word before a
// leaf starts. Esc at a prompt returns false at once, and the fields filled up to then stay in the
// rule. A percentage is typed first and given its sign afterwards, from an above/below answer or
// from the direction of change.
std::string VofO(const RuleDraft& d) {
  return d.variableWord + " of " + d.objectWord;
}
// Rounds to the nearest whole number; in the default rounding mode a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4. The bounds handed to AskNumber must keep lengths
// within the range of int16_t, because converting a larger value is undefined.
int16_t Whole(double x) {
  return static_cast<int16_t>(std::nearbyint(x));
}

// The S&P 500 and the three Dow Jones averages themselves.
bool IsIndex(DataObject o) {
  // The range test needs the four indexes to stand side by side in DataObject, from kSp500 to
  // kDjTransports. An object inserted between them would count as an index too.
  return Index(o) >= Index(DataObject::kSp500) && Index(o) <= Index(DataObject::kDjTransports);
}

// A price rule on an object that is not an index looks at the week's high or low.
void UseHighOrLowPrice(Rule& rule) {
  // rule.highLow must be set before the call, since it decides between the two. Only rule.variable
  // changes; the words in the draft still name the price. StartLeaf turns the variable back before
  // another leaf runs.
  if (VariableOf(rule) == DataVariable::kPrice && !IsIndex(ObjectOf(rule))) {
    rule.variable =
        ToStored(HighLowOf(rule) == HighLow::kHigh ? DataVariable::kHigh : DataVariable::kLow);
  }
}

// The sense of the answer to a two-letter question (1: up, more; 2: down, less) and of an item of
// the comparison menus (odd: more or up; even: less or down).
int16_t SenseOfAnswer(int answer) {
  // Callers must deal with Esc (0) first, because every answer other than 1 comes out as down
  // here.
  return ToStored(answer == 1 ? Sense::kUp : Sense::kDown);
}
int16_t SenseOfItem(int item) {
  // Items 1 and 3 give up, items 2 and 4 give down.
  return ToStored(item % 2 == 1 ? Sense::kUp : Sense::kDown);
}

// The A/B question of the percent leaves: B negates the value. False on Esc.
bool AskAboveBelow(BuilderScreen& s, RuleDraft& d, Rule& rule, const std::string& question) {
  // rule.value must already hold the typed percentage, and one call is made for each number typed,
  // as a second B would turn the sign back. With 5 typed, A leaves 5 and B makes it -5. On Esc
  // neither the value nor the word is touched.
  const int answer = AskLetter(s, question, "AB");
  if (answer == 0) return false;
  if (answer == 2) {
    rule.value = -rule.value;
    d.aboveBelowWord = " BELOW ";
  } else {
    d.aboveBelowWord = " ABOVE ";
  }
  return true;
}

}  // namespace

// The direction is asked before the length, so the sentence can show UP or DOWN while the length
// is typed. The menu item is not needed, but the parameter has to stay for the function to fit the
// Leaf type.
bool CrossoverLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int) {
  const RuleBounds b = BoundsOf(d.leafKind);
  ConstructionWindow(
      s, "Current " + VofO(d) + " crosses ___ thru its __ " + d.periodWord + " moving avg");
  const int answer = AskLetter(s,
                               d.classWord + " when " + d.variableWord +
                                   " crosses [U]p or [D]own thru its moving average? _",
                               "UD", 2);
  if (answer == 0) return false;
  rule.sense = SenseOfAnswer(answer);
  ConstructionWindow(s, "Current " + VofO(d) + " crosses " + (answer == 1 ? "UP" : "DOWN") +
                            " thru its __ " + d.periodWord + " moving avg");
  double length = 0;
  if (!AskNumber(s, "Enter Length of Moving Avg in " + d.periodWord + "s", b.lengthLow,
                 b.lengthHigh, length, 39)) {
    return false;
  }
  rule.length = Whole(length);
  // Set after the last prompt, so Esc at either question leaves the slot as it was.
  rule.averageSlot = 1;
  return true;
}

// The two lengths are not interchangeable: the sense tells how the first average moves through the
// second. With 10, 40 and U the rule means that the 10-period average crosses up through the
// 40-period one; swapping the lengths would turn the meaning round. Both lengths are held to the
// same bounds.
bool TwoAveragesLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int) {
  const RuleBounds b = BoundsOf(d.leafKind);
  double first = 0, second = 0;
  if (!AskNumber(s, "Enter Length of First Moving Avg in " + d.periodWord + "s", b.lengthLow,
                 b.lengthHigh, first)) {
    return false;
  }
  rule.length = Whole(first);
  if (!AskNumber(s, "Enter Length of Second Moving Avg in " + d.periodWord + "s", b.lengthLow,
                 b.lengthHigh, second)) {
    return false;
  }
  rule.length2 = Whole(second);
  // The sentence is first drawn here, when both lengths are known and only the direction is open.
  // No blank stands between "its" and the second number, so any gap there has to come from
  // NumberText.
  ConstructionWindow(s, NumberText(rule.length) + " " + d.periodWord + " moving avg of " + VofO(d) +
                            " crosses ___ thru its" + NumberText(rule.length2) + " " +
                            d.periodWord + " moving avg");
  const int answer = AskLetter(
      s, d.classWord + " when 1st moving avg crosses [U]p or [D]own thru 2nd moving avg? _", "UD");
  if (answer == 0) return false;
  rule.sense = SenseOfAnswer(answer);
  rule.averageSlot = 1;
  return true;
}

bool NewHighLowLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int) {
  const RuleBounds b = BoundsOf(d.leafKind);
  const int answer = AskLetter(s, "[H]igh or [L]ow?", "HL");
  if (answer == 0) return false;
  rule.highLow = ToStored(answer == 1 ? HighLow::kHigh : HighLow::kLow);
  d.highLowWord = answer == 1 ? "HI" : "LO";
  // This has to follow the line that stores highLow, which the call reads. For a stock's price, H
  // makes the variable the week's high and L the week's low; an index keeps its price.
  UseHighOrLowPrice(rule);
  ConstructionWindow(s, VofO(d) + " Achieves new ___ " + d.periodWord + " " + d.highLowWord);
  double length = 0;
  if (!AskNumber(s, "Enter Number of " + d.periodWord + "s", b.lengthLow, b.lengthHigh, length))
    return false;
  rule.length = Whole(length);
  // The slot is chosen by the same answer as highLow and set after the length, so Esc at the
  // number prompt does not reach it.
  if (answer == 1)
    rule.highSlot = 1;
  else
    rule.lowSlot = 1;
  return true;
}

// The rule measures a spread, so no direction is asked: the length comes first, then the
// percentage that the range must stay below.
bool LackOfTrendLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int) {
  const RuleBounds b = BoundsOf(d.leafKind);
  const std::string head = VofO(d) + "'s range between the high and low values for the last";
  ConstructionWindow(s, head + " ___ " + d.periodWord + "s is less than __%");
  double length = 0, percent = 0;
  if (!AskNumber(s, "Enter number of " + d.periodWord + "s", b.lengthLow, b.lengthHigh, length))
    return false;
  rule.length = Whole(length);
  ConstructionWindow(s, head + NumberText(rule.length) + " " + d.periodWord + "s is less than __%");
  if (!AskNumber(s, "Enter range in percent", b.valueLow, b.valueHigh, percent)) return false;
  rule.value = static_cast<float>(percent);
  // Both slots are needed because the range is taken between the high and the low of the same
  // stretch.
  rule.highSlot = rule.lowSlot = 1;
  // No prompt picks a side here, so a fixed one replaces whatever an earlier high/low leaf may
  // have left in the field.
  rule.highLow = ToStored(HighLow::kHigh);
  return true;
}

bool VariabilityLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int) {
  const RuleBounds b = BoundsOf(d.leafKind);
  // The short word serves this leaf's sentence and prompts. It stays in the draft afterwards,
  // until StartLeaf puts the base word back for the next leaf.
  if (d.period == Period::kQuarter) d.periodWord = "qtr";
  // The range of a price within each period, or of the values from period to period.
  const bool withinPeriods =
      VariableOf(rule) == DataVariable::kPrice && !IsIndexOrRelative(ObjectOf(rule));
  // The bracket opened here is closed by " range)" in head, so the two pieces must be changed
  // together. With the period word "week" the second form reads "VARIABILITY (week to week
  // range)".
  const std::string rangeWords = withinPeriods
                                     ? "VARIABILITY (within " + d.periodWord + " hi - lo "
                                     : "VARIABILITY (" + d.periodWord + " to " + d.periodWord;
  const std::string head = VofO(d) + " " + rangeWords + " range) for the last";
  const std::string tail = "% of the current " + d.variableWord;
  ConstructionWindow(s, head + " ___ " + d.periodWord + "s averages MORE/LESS than __" + tail);
  double length = 0, percent = 0;
  if (!AskNumber(s, "Enter Number of " + d.periodWord + "s", b.lengthLow, b.lengthHigh, length))
    return false;
  rule.length = Whole(length);
  const std::string withLength =
      head + NumberText(rule.length) + " " + d.periodWord + "s averages MORE/LESS than";
  ConstructionWindow(s, withLength + " __" + tail);
  if (!AskNumber(s, "Enter fluctuation to exceed or stay within in %", b.valueLow, b.valueHigh,
                 percent)) {
    return false;
  }
  rule.value = static_cast<float>(percent);
  ConstructionWindow(s, withLength + NumberText(rule.value) + tail);
  // Asked last so that the question can quote the percentage. More or less goes into the sense and
  // leaves the value's sign alone: 20 with L is stored as 20 with the sense down.
  const int answer =
      AskLetter(s, "Fluctuation is [M]ore or [L]ess than" + NumberText(rule.value), "ML");
  if (answer == 0) return false;
  rule.sense = SenseOfAnswer(answer);
  rule.variabilitySlot = 1;
  return true;
}

// The direction is stored twice, in the sense and in the sign of the value: D with a limit of 10
// gives the sense down and the value -10. It is asked first because the sign is needed on both
// ways out of the leaf.
bool ConsecutiveLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int) {
  const RuleBounds b = BoundsOf(d.leafKind);
  const std::string tail =
      " consecutive " + d.periodWord + "s with the total change not to exceed __%";
  ConstructionWindow(s, VofO(d) + " changes in ____ direction ___" + tail);
  const int answer = AskLetter(s, "Enter direction of change: [U]p or [D]own?", "UD");
  if (answer == 0) return false;
  rule.sense = SenseOfAnswer(answer);
  const std::string head = VofO(d) + " changes in " + (answer == 1 ? "UP" : "DOWN") + " direction";
  ConstructionWindow(s, head + " ___" + tail);
  double length = 0;
  if (!AskNumber(s, "Enter Number of " + d.periodWord + "s", b.lengthLow, b.lengthHigh, length))
    return false;
  rule.length = Whole(length);
  const float sign = answer == 2 ? -1.0f : 1.0f;
  // These three variables finish after the length with a limit of 99999, or -99999 for D, and the
  // percent prompt is passed over.
  const DataVariable variable = VariableOf(rule);
  if (variable == DataVariable::kTotalEarnings || variable == DataVariable::kEarningsPerShare ||
      variable == DataVariable::kPriceEarnings) {
    rule.value = 99999.0f * sign;  // no limit is asked for these variables
    return true;
  }
  ConstructionWindow(s, head + NumberText(rule.length) + tail);
  double percent = 0;
  if (!AskNumber(s, "Enter percent change upper limit", b.valueLow, b.valueHigh, percent, 75))
    return false;
  rule.value = static_cast<float>(percent) * sign;
  return true;
}

// The sense comes from the menu item and the side from the A/B question, so the two are
// independent: item 1 with 5 and B means more than a point 5% below the earlier value, stored as
// sense up and value -5.
bool PercentChangeLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item) {
  const RuleBounds b = BoundsOf(d.leafKind);
  rule.sense = SenseOfItem(item);
  d.comparisonWord = PointComparison(item);
  const std::string head = VofO(d) + d.comparisonWord;
  const std::string tail = " " + d.periodWord + "s previous";
  ConstructionWindow(s, head + " __% above/below __" + tail);
  double percent = 0, length = 0;
  if (!AskNumber(s, "Enter % change from previous value:", b.valueLow, b.valueHigh, percent))
    return false;
  rule.value = static_cast<float>(percent);
  ConstructionWindow(s, head + NumberText(rule.value) + "% above/below __" + tail);
  if (!AskAboveBelow(
          s, d, rule,
          d.classWord + " when " + d.variableWord + " is [A]bove or [B]elow previous?")) {
    return false;
  }
  // After B the value is negative, and the word already says BELOW, so the sentence shows the size
  // without its sign: 5% BELOW, not -5% BELOW.
  ConstructionWindow(
      s, head + NumberText(std::fabs(rule.value)) + "% " + d.aboveBelowWord + " __" + tail);
  if (!AskNumber(s, "Enter no. of " + d.periodWord + "s back to calc. % change:", b.lengthLow,
                 b.lengthHigh, length)) {
    return false;
  }
  rule.length = Whole(length);
  return true;
}

// Takes the same path as PercentChangeLeaf, but the length is that of the average compared with,
// not a distance back in time.
bool MovingAverageDetailsLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item) {
  const RuleBounds b = BoundsOf(d.leafKind);
  rule.sense = SenseOfItem(item);
  d.comparisonWord = PointComparison(item);
  const std::string head = VofO(d) + d.comparisonWord;
  ConstructionWindow(s, head + " __% above/below its __ " + d.periodWord + " moving avg");
  double percent = 0, length = 0;
  if (!AskNumber(s, "Enter % difference from moving avg.:", b.valueLow, b.valueHigh, percent))
    return false;
  rule.value = static_cast<float>(percent);
  ConstructionWindow(
      s, head + NumberText(rule.value) + "% above/below its __ " + d.periodWord + " moving avg.");
  if (!AskAboveBelow(
          s, d, rule,
          d.classWord + " when " + d.variableWord + " is [A]bove or [B]elow moving avg?")) {
    return false;
  }
  ConstructionWindow(s, head + NumberText(std::fabs(rule.value)) + "% " + d.aboveBelowWord +
                            "its __ " + d.periodWord + " moving avg.");
  if (!AskNumber(s, "Enter length of moving avg. in " + d.periodWord + "s", b.lengthLow,
                 b.lengthHigh, length)) {
    return false;
  }
  rule.length = Whole(length);
  // ChooseMovingAverage sets this slot too when its first item opens the menu; setting it here
  // keeps the leaf complete by itself.
  rule.averageSlot = 1;
  return true;
}

// The item carries two choices. Odd items use the high and even ones the low; items 1 and 2
// compare with a point near it, items 3 and 4 wait for a crossing of that point. So item 4 is a
// crossing relative to the low.
bool HiLoDetailsLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item) {
  const RuleBounds b = BoundsOf(d.leafKind);
  const bool high = item == 1 || item == 3;
  rule.highLow = ToStored(high ? HighLow::kHigh : HighLow::kLow);
  d.highLowWord = high ? "HI" : "LO";
  if (high)
    rule.highSlot = 1;
  else
    rule.lowSlot = 1;
  const std::string closing = "Closing " + VofO(d);
  const std::string tail = "its __ " + d.periodWord + " " + d.highLowWord;
  if (item <= 2) {
    ConstructionWindow(s, closing + " is MORE/LESS than __%" + " ABOVE/BELOW " + tail);
    const int answer =
        AskLetter(s,
                  d.classWord + " when " + d.variableWord +
                      " is [M]ore or [L]ess than a point relative to its " + d.highLowWord + "?",
                  "ML");
    if (answer == 0) return false;
    rule.sense = SenseOfAnswer(answer);
    d.comparisonWord = answer == 1 ? " is MORE THAN" : " is LESS THAN";
  } else {
    // Items 3 and 4 make this switch, while items 1 and 2 keep the variable as it is. highLow is
    // already set above, as the call needs.
    UseHighOrLowPrice(rule);
    ConstructionWindow(s, closing + " crosses UP/DOWN thru a point __%" + " ABOVE/BELOW " + tail);
    const int answer =
        AskLetter(s,
                  d.variableWord + " crosses [U]p or [D]own thru a point relative to its " +
                      d.highLowWord + "?",
                  "UD");
    if (answer == 0) return false;
    rule.sense = SenseOfAnswer(answer);
    d.comparisonWord = answer == 1 ? " CROSSES UP thru a point" : " CROSSES DOWN thru a point";
  }
  // Both branches have left their wording in comparisonWord, so the remaining prompts are shared.
  const std::string head = closing + d.comparisonWord;
  ConstructionWindow(s, head + " __% " + " ABOVE/BELOW " + tail);
  double percent = 0, length = 0;
  if (!AskNumber(s, "Enter % difference from previous " + d.highLowWord + ":", b.valueLow,
                 b.valueHigh, percent)) {
    return false;
  }
  rule.value = static_cast<float>(percent);
  // Built before AskAboveBelow can negate the value, so the number needs no fabs. Moved below that
  // call, a 5 answered with B would show as -5% BELOW.
  const std::string withValue = head + NumberText(rule.value) + "% ";
  ConstructionWindow(s, withValue + " ABOVE/BELOW " + tail);
  if (!AskAboveBelow(
          s, d, rule,
          d.classWord + " when " + d.variableWord + " is [A]bove or [B]elow this point?")) {
    return false;
  }
  ConstructionWindow(s, withValue + d.aboveBelowWord + tail);
  if (!AskNumber(s, "Enter number of " + d.periodWord + "s for previous " + d.highLowWord,
                 b.lengthLow, b.lengthHigh, length)) {
    return false;
  }
  rule.length = Whole(length);
  return true;
}

// The target is an absolute figure in the variable's own unit, so there is no above/below question
// and no length: the number is stored with the sign it was typed with, and the item alone gives
// the sense.
bool ActualValueLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item) {
  const RuleBounds b = BoundsOf(d.leafKind);
  rule.sense = SenseOfItem(item);
  d.comparisonWord = TargetComparison(item);
  ConstructionWindow(s, "Current " + d.variableWord + d.unitText + " of " + d.objectWord +
                            d.comparisonWord + " ____");
  double target = 0;
  if (!AskNumber(s, "Enter target value of " + d.variableWord + ":", b.valueLow, b.valueHigh,
                 target))
    return false;
  rule.value = static_cast<float>(target);
  return true;
}

}  // namespace vt
