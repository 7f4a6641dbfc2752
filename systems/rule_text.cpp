/*
 * Turns the numeric fields of a rule into an English sentence. WordsForRule looks up the class,
 * variable, unit, period and object words, and ComposeRuleSentence picks a pattern by the rule's
 * kind and fills it with those words and the rule's numbers. ComposeStoredText puts the lag prefix
 * in front and fits the result into the fixed text field; RecomposeStoredText first converts weeks
 * back to entered periods, then takes the same path. Class, object and variable numbers outside
 * the word tables give empty words, not errors.
 */
#include "systems/rule_text.h"

#include <cmath>

#include "systems/rule_codes.h"
#include "text/number_text.h"

namespace vt {

namespace {

const char* const kClassWords[] = {"", "BUY", "SELL", "SELL SHORT", "COVER SHORT"};
const char* const kClassHeadings[] = {"", "BUY RULES", "SELL RULES", "SELL SHORT RULES",
                                      "COVER SHORT RULES"};

// Indexed directly by the object number, so the order matters and entry 0 only fills the unused
// place. ObjectWord repeats the last index, 13, as a literal; a longer table needs that bound
// changed too.
const char* const kObjectWords[] = {
    "",     "STOCK", "IND. GROUP", "MARKET",      "STOCK/IND. GROUP", "STOCK/MARKET", "SP500",
    "DJIA", "DJUA",  "DJTA",       "STOCK/SP500", "STOCK/DJIA",       "STOCK/DJUA",   "STOCK/DJTA"};

struct VariableWords {
  const char* word;
  const char* unit;
};
// Indexed by variable number, 1 to 10, with the bound repeated in VariableWord and UnitText. The
// units carry their own blanks because the target sentence joins them directly to the variable
// word.
const VariableWords kVariables[] = {
    {"", ""},
    {"VOLUME", " (1000's per day) "},
    {"PRICE", " ($/share) "},
    {"PRICE", " ($/share) "},
    {"PRICE", " ($/share) "},
    {"ANN'L YIELD", " (%) "},
    {"ANN'L EARNINGS", " ($M) "},
    {"NET WORTH", " ($M) "},
    {"EARNINGS/SHARE", " ($/share) "},
    {"P/E RATIO", " "},
    {"DIVD PAID", " ($/share) "},
};

bool InRange(int n, int low, int high) {
  return n >= low && n <= high;
}

std::string n(double x) {
  return NumberText(x);
}

// Any sense other than kDown reads as up; LossProfit and HiLo fall back in the same way, to PROFIT
// and HI.
const char* UpDown(Sense sense) {
  return sense == Sense::kDown ? "DOWN" : "UP";
}
const char* LossProfit(Sense sense) {
  return sense == Sense::kDown ? "LOSS" : "PROFIT";
}
const char* HiLo(HighLow highLow) {
  return highLow == HighLow::kLow ? "LO" : "HI";
}
const char* AboveBelow(float value) {
  return value < 0 ? " BELOW " : " ABOVE ";
}

}  // namespace

// Only 1, 2 and 3 are tested, so every other digit, not just 4, reads as crossing down.
const char* TargetComparison(int lastDigit) {
  switch (lastDigit) {
    case 1:
      return " is MORE THAN";
    case 2:
      return " is LESS THAN";
    case 3:
      return " CROSSES UP thru";
    default:
      return " CROSSES DOWN thru";
  }
}

const char* PointComparison(int lastDigit) {
  switch (lastDigit) {
    case 1:
      return " is MORE THAN a point";
    case 2:
      return " is LESS THAN a point";
    case 3:
      return " CROSSES UP thru a point";
    default:
      return " CROSSES DOWN thru a point";
  }
}

const char* ClassWord(int ruleClass) {
  return InRange(ruleClass, 1, 4) ? kClassWords[ruleClass] : "";
}

const char* ClassHeading(int ruleClass) {
  return InRange(ruleClass, 1, 4) ? kClassHeadings[ruleClass] : "";
}

const char* ObjectWord(int object) {
  return InRange(object, 1, 13) ? kObjectWords[object] : "";
}

const char* VariableWord(int variable) {
  return InRange(variable, 1, 10) ? kVariables[variable].word : "";
}

const char* UnitText(int variable) {
  return InRange(variable, 1, 10) ? kVariables[variable].unit : "";
}

const char* PeriodWord(int variable) {
  return IsQuarterlyVariable(variable) ? "quarter" : "week";
}

// Unlike the word lookups, this makes no range check of its own and passes the number straight to
// ToDataVariable.
int PeriodWeeks(int variable) {
  return WeeksOf(PeriodOf(ToDataVariable(variable)));
}

std::string SentencePeriodWord(const Rule& rule) {
  if (SentenceOf(KindOf(rule)) == RuleSentence::kVariability && IsQuarterly(VariableOf(rule))) {
    return "qtr";
  }
  return PeriodWord(rule.variable);
}

SentenceWords WordsForRule(const Rule& rule, int ruleClass) {
  SentenceWords w;
  w.classWord = ClassWord(ruleClass);
  w.variableWord = VariableWord(rule.variable);
  w.unitText = UnitText(rule.variable);
  w.periodWord = SentencePeriodWord(rule);
  w.objectWord = ObjectWord(rule.object);
  return w;
}

std::string ComposeRuleSentence(const Rule& rule, int ruleClass) {
  return ComposeRuleSentence(rule, ruleClass, WordsForRule(rule, ruleClass));
}

std::string ComposeRuleSentence(const Rule& rule, int ruleClass, const SentenceWords& words) {
  const std::string& C = words.classWord;
  const std::string& V = words.variableWord;
  const std::string& U = words.unitText;
  // Must be singular: the patterns make the plural by adding "s", as in "weeks" or "qtrs".
  const std::string& P = words.periodWord;
  const std::string& O = words.objectWord;
  const double x = rule.value;
  const double absX = std::fabs(x);
  const int N = rule.length;
  const int M = rule.length2;
  const Sense sense = SenseOf(rule);
  // For kinds that come in fours, the last digit selects the comparison: kind 203 gives 3, hence "
  // CROSSES UP thru".
  const int lastDigit = rule.kind % 10;
  const std::string VofO = V + " of " + O;

  using Sentence = RuleSentence;
  switch (SentenceOf(KindOf(rule))) {
    case Sentence::kHoldWeeks:
      return C + " if position remains open for" + n(x) + " weeks.";
    case Sentence::kDollarExit: {
      const std::string E = LossProfit(sense);
      return "Take " + E + " when position has reached a " + E + " of $" + n(absX);
    }
    // LOSS or PROFIT comes from the sense, but the direction comes from the sign of the value, so
    // the two vary independently. A value of -8 with sense kDown reads as a LOSS when the stock
    // has DECREASED by 8%; +8 with the same sense is a LOSS on an INCREASE.
    case Sentence::kPercentExit: {
      const std::string E = LossProfit(sense);
      const std::string D = x < 0 ? "DECREASED" : "INCREASED";
      return "Take " + E + " when stock has " + D + " by " + n(absX) + "% from original price";
    }
    case Sentence::kTrailingDollars:
      return std::string("Take ") + "LOSS" + " when position has reached a " + "LOSS" + " of $" +
             n(absX) + " below its highest profit";
    // The class decides the direction here, and the sign of the value is dropped. A sell rule
    // measures the fall from the highest price; every other class gets the rise from the lowest.
    case Sentence::kTrailingPercent: {
      const bool sell = ruleClass == kSell;
      const std::string D = sell ? "DECREASED" : "INCREASED";
      const std::string X = sell ? "highest" : "lowest";
      return std::string("Take ") + "LOSS" + " when stock has " + D + " by " + n(absX) + "% from " +
             X + " price reached during position";
    }
    case Sentence::kCrossesAverage:
      return "Current " + VofO + " crosses " + UpDown(sense) + " thru its" + n(N) + " " + P +
             " moving avg";
    case Sentence::kAveragesCross:
      return n(N) + " " + P + " moving avg of " + VofO + " crosses " +
             (sense == Sense::kDown ? "Down" : "Up") + " thru its" + n(M) + " " + P + " moving avg";
    case Sentence::kNewHighLow:
      return VofO + " Achieves new" + n(N) + " " + P + " " + HiLo(HighLowOf(rule));
    case Sentence::kLackOfTrend:
      return VofO + "'s range between the high and low values for the last" + n(N) + " " + P +
             "s is less than" + n(x) + "%";
    case Sentence::kVariability: {
      // The test is on the word itself, so it holds for variables 2, 3 and 4 alike, and rewording
      // "PRICE" in the table would change which branch is taken. Both texts leave a parenthesis
      // open that " range)" closes below.
      const std::string W = (V == "PRICE" && !IsIndexOrRelative(ObjectOf(rule)))
                                ? "VARIABILITY (within " + P + " hi - lo "
                                : "VARIABILITY (" + P + " to " + P;
      return VofO + " " + W + " range) for the last" + n(N) + " " + P + "s averages " +
             (sense == Sense::kDown ? "LESS" : "MORE") + " than" + n(x) + "% of the current " + V;
    }
    case Sentence::kConsecutive: {
      std::string s =
          VofO + " changes in " + UpDown(sense) + " direction" + n(N) + " consecutive " + P + "s";
      // Total earnings, earnings per share and P/E are not given a limit.
      const DataVariable v = VariableOf(rule);
      if (v == DataVariable::kTotalEarnings || v == DataVariable::kEarningsPerShare ||
          v == DataVariable::kPriceEarnings) {
        return s + ".";
      }
      return s + " with the total change not to exceed" + n(x) + "%";
    }
    // The sign of the value moves into the word: -5 prints as 5 with BELOW, +5 as 5 with ABOVE.
    // Zero counts as ABOVE. The average and high/low point sentences do the same.
    case Sentence::kPointBack:
      return VofO + PointComparison(lastDigit) + n(absX) + "% " + AboveBelow(rule.value) + n(N) +
             " " + P + "s previous";
    case Sentence::kAveragePoint:
      return VofO + PointComparison(lastDigit) + n(absX) + "% " + AboveBelow(rule.value) + "its" +
             n(N) + " " + P + " moving avg";
    // The comparison is chosen by the sense, not by the last digit of the kind as in the two cases
    // above.
    case Sentence::kAgainstHighLowPoint: {
      const char* K = sense == Sense::kDown ? " is LESS THAN" : " is MORE THAN";
      return "Closing " + VofO + K + n(absX) + "% " + AboveBelow(rule.value) + "its" + n(N) + " " +
             P + " " + HiLo(HighLowOf(rule));
    }
    case Sentence::kCrossesHighLowPoint: {
      const char* K =
          sense == Sense::kDown ? " CROSSES DOWN thru a point" : " CROSSES UP thru a point";
      return "Closing " + VofO + K + n(absX) + "% " + AboveBelow(rule.value) + "its" + n(N) + " " +
             P + " " + HiLo(HighLowOf(rule));
    }
    // Prints the signed value, since no ABOVE or BELOW word is there to carry a minus sign.
    case Sentence::kTarget:
      return "Current " + V + U + " of " + O + TargetComparison(lastDigit) + n(x);
    case Sentence::kNone:
      return "";
  }
  // Reached only if SentenceOf yields a value that none of the cases names.
  return "";
}

// The closing blank lets StoredRuleText join the prefix to the sentence without adding a
// separator.
std::string LagPrefix(double enteredLag, std::string_view periodWord) {
  if (enteredLag <= 0) return "";
  return "(Lagged" + n(enteredLag) + " " + std::string(periodWord) + "s) ";
}

FixedText<160> StoredRuleText(std::string_view lagPrefix, std::string_view sentence) {
  std::string text(lagPrefix);
  text += sentence;
  // The prefix counts towards the 160 characters, so on a lagged rule a long sentence loses more
  // of its end.
  return FixedText<160>(text);
}

FixedText<160> ComposeStoredText(const Rule& enteredRule, int ruleClass) {
  // Looked up once and used for both parts, so prefix and sentence name the period alike: a
  // quarterly variability rule says "qtr" in both.
  const SentenceWords words = WordsForRule(enteredRule, ruleClass);
  return StoredRuleText(LagPrefix(enteredRule.lag, words.periodWord),
                        ComposeRuleSentence(enteredRule, ruleClass, words));
}

FixedText<160> RecomposeStoredText(const Rule& storedRule, int ruleClass) {
  Rule entered = storedRule;
  // A periodWeeks of zero or less counts as 1, which avoids a division by zero and leaves the
  // lengths as they are.
  const int weeks = storedRule.periodWeeks > 0 ? storedRule.periodWeeks : 1;
  // With periodWeeks 13, a stored length of 26 becomes 2 quarters. The division drops any
  // remainder, so 30 would also give 2. Only the copy is changed; the caller's rule keeps its
  // weeks.
  entered.length = static_cast<int16_t>(storedRule.length / weeks);
  entered.length2 = static_cast<int16_t>(storedRule.length2 / weeks);
  entered.lag = static_cast<int16_t>(storedRule.lag / weeks);
  return ComposeStoredText(entered, ruleClass);
}

}  // namespace vt
