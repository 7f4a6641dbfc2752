// The calculation leaves: moving averages, highs and lows, stability, trends, percent changes
// and fixed targets.
#include "builder/calculation_leaves.h"

#include <cmath>

#include "builder/builder_screen.h"
#include "builder/builder_session.h"
#include "data/number_text.h"

namespace vt {

namespace {

std::string n(double x) { return NumberText(x); }
std::string VofO(const RuleDraft& d) { return d.V + " of " + d.O; }
int16_t Whole(double x) { return static_cast<int16_t>(std::nearbyint(x)); }

// A price rule on an object that is not an index looks at the week's high (2) or low (3).
void UseHighOrLowPrice(Rule& rule) {
  if (rule.variable == 4 && (rule.object < 6 || rule.object > 9)) {
    rule.variable = static_cast<int16_t>(rule.highLow + 1);
  }
}

// The A/B question of the percent leaves: B negates the value. False on Esc.
bool AskAboveBelow(BuilderSession& s, RuleDraft& d, const std::string& question) {
  const int answer = AskLetter(s, question, "AB");
  if (answer == 0) return false;
  Rule& rule = DraftRule(s, d);
  if (answer == 2) {
    rule.value = -rule.value;
    d.A = " BELOW ";
  } else {
    d.A = " ABOVE ";
  }
  return true;
}

const char* PointFragment(int item) {
  switch (item) {
    case 1: return " is MORE THAN a point";
    case 2: return " is LESS THAN a point";
    case 3: return " CROSSES UP thru a point";
    default: return " CROSSES DOWN thru a point";
  }
}

}  // namespace

bool CrossoverLeaf(BuilderSession& s, RuleDraft& d, int) {
  Rule& rule = DraftRule(s, d);
  ConstructionWindow(s, "Current " + VofO(d) + " crosses ___ thru its __ " + d.P + " moving avg");
  const int sense = AskLetter(
      s, d.C + " when " + d.V + " crosses [U]p or [D]own thru its moving average? _", "UD", 2);
  if (sense == 0) return false;
  rule.sense = static_cast<int16_t>(sense);
  ConstructionWindow(s, "Current " + VofO(d) + " crosses " + (sense == 1 ? "UP" : "DOWN") +
                            " thru its __ " + d.P + " moving avg");
  double length = 0;
  if (!AskNumber(s, "Enter Length of Moving Avg in " + d.P + "s", 2, 999, length, 39)) {
    return false;
  }
  rule.length = Whole(length);
  rule.averageSlot = 1;
  return true;
}

bool TwoAveragesLeaf(BuilderSession& s, RuleDraft& d, int) {
  Rule& rule = DraftRule(s, d);
  double first = 0, second = 0;
  if (!AskNumber(s, "Enter Length of First Moving Avg in " + d.P + "s", 1, 999, first)) {
    return false;
  }
  rule.length = Whole(first);
  if (!AskNumber(s, "Enter Length of Second Moving Avg in " + d.P + "s", 1, 999, second)) {
    return false;
  }
  rule.length2 = Whole(second);
  ConstructionWindow(s, n(rule.length) + " " + d.P + " moving avg of " + VofO(d) +
                            " crosses ___ thru its" + n(rule.length2) + " " + d.P + " moving avg");
  const int sense =
      AskLetter(s, d.C + " when 1st moving avg crosses [U]p or [D]own thru 2nd moving avg? _", "UD");
  if (sense == 0) return false;
  rule.sense = static_cast<int16_t>(sense);
  rule.averageSlot = 1;
  return true;
}

bool NewHighLowLeaf(BuilderSession& s, RuleDraft& d, int) {
  Rule& rule = DraftRule(s, d);
  const int answer = AskLetter(s, "[H]igh or [L]ow?", "HL");
  if (answer == 0) return false;
  rule.highLow = static_cast<int16_t>(answer);
  d.H = answer == 1 ? "HI" : "LO";
  UseHighOrLowPrice(rule);
  ConstructionWindow(s, VofO(d) + " Achieves new ___ " + d.P + " " + d.H);
  double length = 0;
  if (!AskNumber(s, "Enter Number of " + d.P + "s", 1, 999, length)) return false;
  rule.length = Whole(length);
  if (answer == 1) rule.highSlot = 1;
  else rule.lowSlot = 1;
  return true;
}

bool LackOfTrendLeaf(BuilderSession& s, RuleDraft& d, int) {
  Rule& rule = DraftRule(s, d);
  const std::string head = VofO(d) + "'s range between the high and low values for the last";
  ConstructionWindow(s, head + " ___ " + d.P + "s is less than __%");
  double length = 0, percent = 0;
  if (!AskNumber(s, "Enter number of " + d.P + "s", 1, 999, length)) return false;
  rule.length = Whole(length);
  ConstructionWindow(s, head + n(rule.length) + " " + d.P + "s is less than __%");
  if (!AskNumber(s, "Enter range in percent", 0, 99, percent)) return false;
  rule.value = static_cast<float>(percent);
  rule.highSlot = rule.lowSlot = rule.highLow = 1;
  return true;
}

bool VariabilityLeaf(BuilderSession& s, RuleDraft& d, int) {
  Rule& rule = DraftRule(s, d);
  if (d.P == "quarter") d.P = "qtr";
  const std::string W = (d.V == "PRICE" && rule.object < 6)
                            ? "VARIABILITY (within " + d.P + " hi - lo "
                            : "VARIABILITY (" + d.P + " to " + d.P;
  const std::string head = VofO(d) + " " + W + " range) for the last";
  const std::string tail = "% of the current " + d.V;
  ConstructionWindow(s, head + " ___ " + d.P + "s averages MORE/LESS than __" + tail);
  double length = 0, percent = 0;
  if (!AskNumber(s, "Enter Number of " + d.P + "s", 1, 999, length)) return false;
  rule.length = Whole(length);
  const std::string withLength = head + n(rule.length) + " " + d.P + "s averages MORE/LESS than";
  ConstructionWindow(s, withLength + " __" + tail);
  if (!AskNumber(s, "Enter fluctuation to exceed or stay within in %", 0, 99, percent)) {
    return false;
  }
  rule.value = static_cast<float>(percent);
  ConstructionWindow(s, withLength + n(rule.value) + tail);
  const int sense = AskLetter(s, "Fluctuation is [M]ore or [L]ess than" + n(rule.value), "ML");
  if (sense == 0) return false;
  rule.sense = static_cast<int16_t>(sense);
  rule.variabilitySlot = 1;
  return true;
}

bool ConsecutiveLeaf(BuilderSession& s, RuleDraft& d, int) {
  Rule& rule = DraftRule(s, d);
  const std::string tail = " consecutive " + d.P + "s with the total change not to exceed __%";
  ConstructionWindow(s, VofO(d) + " changes in ____ direction ___" + tail);
  const int sense = AskLetter(s, "Enter direction of change: [U]p or [D]own?", "UD");
  if (sense == 0) return false;
  rule.sense = static_cast<int16_t>(sense);
  const std::string head = VofO(d) + " changes in " + (sense == 1 ? "UP" : "DOWN") + " direction";
  ConstructionWindow(s, head + " ___" + tail);
  double length = 0;
  if (!AskNumber(s, "Enter Number of " + d.P + "s", 1, 999, length)) return false;
  rule.length = Whole(length);
  const float sign = sense == 2 ? -1.0f : 1.0f;
  if (rule.variable == 6 || rule.variable == 8 || rule.variable == 9) {
    rule.value = 99999.0f * sign;  // no limit is asked for these variables
    return true;
  }
  ConstructionWindow(s, head + n(rule.length) + tail);
  double percent = 0;
  if (!AskNumber(s, "Enter percent change upper limit", 0, 999, percent, 75)) return false;
  rule.value = static_cast<float>(percent) * sign;
  return true;
}

bool PercentChangeLeaf(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
  rule.sense = static_cast<int16_t>(item % 2 == 1 ? 1 : 2);
  d.K = PointFragment(item);
  const std::string head = VofO(d) + d.K;
  const std::string tail = " " + d.P + "s previous";
  ConstructionWindow(s, head + " __% above/below __" + tail);
  double percent = 0, length = 0;
  if (!AskNumber(s, "Enter % change from previous value:", 0, 999, percent)) return false;
  rule.value = static_cast<float>(percent);
  ConstructionWindow(s, head + n(rule.value) + "% above/below __" + tail);
  if (!AskAboveBelow(s, d, d.C + " when " + d.V + " is [A]bove or [B]elow previous?")) {
    return false;
  }
  ConstructionWindow(s, head + n(std::fabs(rule.value)) + "% " + d.A + " __" + tail);
  if (!AskNumber(s, "Enter no. of " + d.P + "s back to calc. % change:", 1, 999, length)) {
    return false;
  }
  rule.length = Whole(length);
  return true;
}

bool MovingAverageDetailsLeaf(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
  rule.sense = static_cast<int16_t>(item % 2 == 1 ? 1 : 2);
  d.K = PointFragment(item);
  const std::string head = VofO(d) + d.K;
  ConstructionWindow(s, head + " __% above/below its __ " + d.P + " moving avg");
  double percent = 0, length = 0;
  if (!AskNumber(s, "Enter % difference from moving avg.:", 0, 999, percent)) return false;
  rule.value = static_cast<float>(percent);
  ConstructionWindow(s, head + n(rule.value) + "% above/below its __ " + d.P + " moving avg.");
  if (!AskAboveBelow(s, d, d.C + " when " + d.V + " is [A]bove or [B]elow moving avg?")) {
    return false;
  }
  ConstructionWindow(s, head + n(std::fabs(rule.value)) + "% " + d.A + "its __ " + d.P +
                            " moving avg.");
  if (!AskNumber(s, "Enter length of moving avg. in " + d.P + "s", 1, 999, length)) {
    return false;
  }
  rule.length = Whole(length);
  rule.averageSlot = 1;
  return true;
}

bool HiLoDetailsLeaf(BuilderSession& s, RuleDraft& d, int item) {
  Rule& rule = DraftRule(s, d);
  const bool high = item == 1 || item == 3;
  rule.highLow = static_cast<int16_t>(high ? 1 : 2);
  d.H = high ? "HI" : "LO";
  if (high) rule.highSlot = 1;
  else rule.lowSlot = 1;
  const std::string closing = "Closing " + VofO(d);
  const std::string tail = "its __ " + d.P + " " + d.H;
  if (item <= 2) {
    ConstructionWindow(s, closing + " is MORE/LESS than __%" + " ABOVE/BELOW " + tail);
    const int sense = AskLetter(s, d.C + " when " + d.V +
                                       " is [M]ore or [L]ess than a point relative to its " +
                                       d.H + "?",
                                "ML");
    if (sense == 0) return false;
    rule.sense = static_cast<int16_t>(sense);
    d.K = sense == 1 ? " is MORE THAN" : " is LESS THAN";
  } else {
    UseHighOrLowPrice(rule);
    ConstructionWindow(s, closing + " crosses UP/DOWN thru a point __%" + " ABOVE/BELOW " + tail);
    const int sense = AskLetter(
        s, d.V + " crosses [U]p or [D]own thru a point relative to its " + d.H + "?", "UD");
    if (sense == 0) return false;
    rule.sense = static_cast<int16_t>(sense);
    d.K = sense == 1 ? " CROSSES UP thru a point" : " CROSSES DOWN thru a point";
  }
  const std::string head = closing + d.K;
  ConstructionWindow(s, head + " __% " + " ABOVE/BELOW " + tail);
  double percent = 0, length = 0;
  if (!AskNumber(s, "Enter % difference from previous " + d.H + ":", 0, 999, percent)) {
    return false;
  }
  rule.value = static_cast<float>(percent);
  const std::string withValue = head + n(rule.value) + "% ";
  ConstructionWindow(s, withValue + " ABOVE/BELOW " + tail);
  if (!AskAboveBelow(s, d, d.C + " when " + d.V + " is [A]bove or [B]elow this point?")) {
    return false;
  }
  ConstructionWindow(s, withValue + d.A + tail);
  if (!AskNumber(s, "Enter number of " + d.P + "s for previous " + d.H, 2, 999, length)) {
    return false;
  }
  rule.length = Whole(length);
  return true;
}

bool ActualValueLeaf(BuilderSession& s, RuleDraft& d, int item) {
  static const char* const kTargets[] = {"", " is MORE THAN", " is LESS THAN", " CROSSES UP thru",
                                         " CROSSES DOWN thru"};
  Rule& rule = DraftRule(s, d);
  rule.sense = static_cast<int16_t>(item % 2 == 1 ? 1 : 2);
  d.K = kTargets[item];
  ConstructionWindow(s, "Current " + d.V + d.U + " of " + d.O + d.K + " ____");
  double target = 0;
  if (!AskNumber(s, "Enter target value of " + d.V + ":", -9999, 9999, target)) return false;
  rule.value = static_cast<float>(target);
  return true;
}

}  // namespace vt
