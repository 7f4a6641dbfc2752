// The exit-rule leaves: time limit, fixed stop loss or target profit, trailing stop.
#include <cmath>

#include "builder/builder_screen.h"
#include "builder/calculation_leaves.h"
#include "data/system_records.h"

namespace vt {

namespace {

// −1 in a Cover Short rule, else 1.
float ClassSign(const RuleDraft& d) {
  // A short position gains when the price falls, so a percent threshold on price changes sign for
  // Cover Short.
  return d.ruleClass == kCoverShort ? -1.0f : 1.0f;
}

}  // namespace

// Reached straight from menu 4 item 4, with no second exit menu. The unnamed last parameter keeps
// the signature the same as that of the other two leaves.
bool TimeLimitLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int) {
  const RuleBounds b = BoundsOf(d.leafKind);
  ConstructionWindow(s, d.classWord + " when position has been open for ___ weeks.");
  double weeks = 0;
  if (!AskNumber(s, "Enter maximum number of weeks to hold position", b.valueLow, b.valueHigh,
                 weeks, 12)) {
    // Without an answer rule.value stays untouched, and false reports that the leaf was not
    // completed.
    return false;
  }
  rule.value = static_cast<float>(weeks);
  return true;
}

bool ExitLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item) {
  const RuleBounds b = BoundsOf(d.leafKind);
  if (item == 1) {  // 51: a dollar amount
    ConstructionWindow(
        s, "Take " + d.exitWord + " when position has reached a " + d.exitWord + " of $_____");
    double amount = 0;
    if (!AskNumber(s, "Enter " + d.exitWord + " at which to " + d.classWord + " in $.", b.valueLow,
                   b.valueHigh, amount)) {
      return false;
    }
    // The user types a plain amount and the sense set on menu 4 supplies the sign: 500 becomes
    // -500 for a stop loss and stays 500 for a target profit.
    rule.value = static_cast<float>(SenseOf(rule) == Sense::kDown ? -amount : amount);
    return true;
  }
  // 52: a percent change from the original price.
  ConstructionWindow(s,
                     "Take " + d.exitWord + " when price has changed by ___% from original price");
  double percent = 0;
  if (!AskNumber(s, "Enter % change from original price", b.valueLow, b.valueHigh, percent))
    return false;
  // Class and sense each may flip the sign. An entry of 10 ends as -10 for a Sell stop loss, 10
  // for a Sell target, 10 for a Cover Short stop loss and -10 for a Cover Short target.
  float value = static_cast<float>(percent) * ClassSign(d);
  if (SenseOf(rule) == Sense::kDown) value = -value;
  rule.value = value;
  return true;
}

bool TrailingStopLeaf(BuilderScreen& s, RuleDraft& d, Rule& rule, int item) {
  const RuleBounds b = BoundsOf(d.leafKind);
  if (item == 1) {  // 131: dollars below the highest profit
    ConstructionWindow(s, "Take " + d.exitWord + " when position has reached a " + d.exitWord +
                              " of $_____ below its highest profit");
    double amount = 0;
    if (!AskNumber(s, "Enter " + d.exitWord + " at which to " + d.classWord + " in $.", b.valueLow,
                   b.valueHigh, amount)) {
      return false;
    }
    // Dollars measure profit rather than price, so the class plays no part: 300 is stored as -300
    // for Sell and Cover Short alike.
    rule.value = static_cast<float>(-amount);
    return true;
  }
  // 132: percent from the highest (Sell) or lowest (Cover Short) price of the position.
  const bool sell = d.ruleClass == kSell;
  const std::string extreme = sell ? "highest" : "lowest";
  const std::string direction = sell ? "DECREASED" : "INCREASED";
  ConstructionWindow(s, "Take " + d.exitWord + " when price has " + direction + " by ___% from " +
                            extreme + " price reached during position");
  double percent = 0;
  if (!AskNumber(s, "Enter % change from " + extreme + " price", b.valueLow, b.valueHigh, percent))
    return false;
  // An entry of 8 becomes -8 for Sell, a fall from the highest price, and 8 for Cover Short, a
  // rise from the lowest.
  rule.value = -static_cast<float>(percent) * ClassSign(d);
  return true;
}

}  // namespace vt
