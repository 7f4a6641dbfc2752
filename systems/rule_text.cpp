#include "systems/rule_text.h"

#include <cmath>

#include "data/number_text.h"

namespace vt {

namespace {

const char* const kClassWords[] = {"", "BUY", "SELL", "SELL SHORT", "COVER SHORT"};
const char* const kClassHeadings[] = {"", "BUY RULES", "SELL RULES", "SELL SHORT RULES",
                                      "COVER SHORT RULES"};

const char* const kObjectWords[] = {"",
                                    "STOCK",
                                    "IND. GROUP",
                                    "MARKET",
                                    "STOCK/IND. GROUP",
                                    "STOCK/MARKET",
                                    "SP500",
                                    "DJIA",
                                    "DJUA",
                                    "DJTA",
                                    "STOCK/SP500",
                                    "STOCK/DJIA",
                                    "STOCK/DJUA",
                                    "STOCK/DJTA"};

struct VariableWords {
  const char* word;
  const char* unit;
};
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

bool InRange(int n, int low, int high) { return n >= low && n <= high; }

std::string n(double x) { return NumberText(x); }

const char* UpDown(int sense) { return sense == 2 ? "DOWN" : "UP"; }
const char* HiLo(int highLow) { return highLow == 2 ? "LO" : "HI"; }
const char* AboveBelow(float value) { return value < 0 ? " BELOW " : " ABOVE "; }

// The comparison fragment of the percent kinds 171 .. 174 and 181 .. 184.
const char* PointComparison(int lastDigit) {
  switch (lastDigit) {
    case 1: return " is MORE THAN a point";
    case 2: return " is LESS THAN a point";
    case 3: return " CROSSES UP thru a point";
    default: return " CROSSES DOWN thru a point";
  }
}

const char* TargetComparison(int lastDigit) {
  switch (lastDigit) {
    case 1: return " is MORE THAN";
    case 2: return " is LESS THAN";
    case 3: return " CROSSES UP thru";
    default: return " CROSSES DOWN thru";
  }
}

}  // namespace

const char* ClassWord(int ruleClass) {
  return InRange(ruleClass, 1, 4) ? kClassWords[ruleClass] : "";
}

const char* ClassHeading(int ruleClass) {
  return InRange(ruleClass, 1, 4) ? kClassHeadings[ruleClass] : "";
}

const char* ObjectWord(int object) { return InRange(object, 1, 13) ? kObjectWords[object] : ""; }

const char* VariableWord(int variable) {
  return InRange(variable, 1, 10) ? kVariables[variable].word : "";
}

const char* UnitText(int variable) {
  return InRange(variable, 1, 10) ? kVariables[variable].unit : "";
}

const char* PeriodWord(int variable) { return IsQuarterlyVariable(variable) ? "quarter" : "week"; }

int PeriodWeeks(int variable) { return IsQuarterlyVariable(variable) ? 13 : 1; }

std::string SentencePeriodWord(const Rule& rule) {
  if (rule.kind == 122 && IsQuarterlyVariable(rule.variable)) return "qtr";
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
  const std::string& P = words.periodWord;
  const std::string& O = words.objectWord;
  const double x = rule.value;
  const double absX = std::fabs(x);
  const int N = rule.length;
  const int M = rule.length2;
  const int kind = rule.kind;
  const int lastDigit = kind % 10;
  const std::string VofO = V + " of " + O;

  switch (kind) {
    case 44:
      return C + " if position remains open for" + n(x) + " weeks.";
    case 51: {
      const std::string E = rule.sense == 2 ? "LOSS" : "PROFIT";
      return "Take " + E + " when position has reached a " + E + " of $" + n(absX);
    }
    case 52: {
      const std::string E = rule.sense == 2 ? "LOSS" : "PROFIT";
      const std::string D = x < 0 ? "DECREASED" : "INCREASED";
      return "Take " + E + " when stock has " + D + " by " + n(absX) + "% from original price";
    }
    case 131:
      return std::string("Take ") + "LOSS" + " when position has reached a " + "LOSS" + " of $" +
             n(absX) + " below its highest profit";
    case 132: {
      const bool sell = ruleClass == kSell;
      const std::string D = sell ? "DECREASED" : "INCREASED";
      const std::string X = sell ? "highest" : "lowest";
      return std::string("Take ") + "LOSS" + " when stock has " + D + " by " + n(absX) +
             "% from " + X + " price reached during position";
    }
    case 72:
      return "Current " + VofO + " crosses " + UpDown(rule.sense) + " thru its" + n(N) + " " + P +
             " moving avg";
    case 73:
      return n(N) + " " + P + " moving avg of " + VofO + " crosses " +
             (rule.sense == 2 ? "Down" : "Up") + " thru its" + n(M) + " " + P + " moving avg";
    case 91:
      return VofO + " Achieves new" + n(N) + " " + P + " " + HiLo(rule.highLow);
    case 121:
      return VofO + "'s range between the high and low values for the last" + n(N) + " " + P +
             "s is less than" + n(x) + "%";
    case 122: {
      const std::string W = (V == "PRICE" && rule.object < 6)
                                ? "VARIABILITY (within " + P + " hi - lo "
                                : "VARIABILITY (" + P + " to " + P;
      return VofO + " " + W + " range) for the last" + n(N) + " " + P + "s averages " +
             (rule.sense == 2 ? "LESS" : "MORE") + " than" + n(x) + "% of the current " + V;
    }
    case 142: {
      std::string s = VofO + " changes in " + UpDown(rule.sense) + " direction" + n(N) +
                      " consecutive " + P + "s";
      if (rule.variable == 6 || rule.variable == 8 || rule.variable == 9) return s + ".";
      return s + " with the total change not to exceed" + n(x) + "%";
    }
    case 171: case 172: case 173: case 174:
      return VofO + PointComparison(lastDigit) + n(absX) + "% " + AboveBelow(rule.value) + n(N) +
             " " + P + "s previous";
    case 181: case 182: case 183: case 184:
      return VofO + PointComparison(lastDigit) + n(absX) + "% " + AboveBelow(rule.value) + "its" +
             n(N) + " " + P + " moving avg";
    case 191: case 192: case 193: case 194: {
      const char* K = kind <= 192
                          ? (rule.sense == 2 ? " is LESS THAN" : " is MORE THAN")
                          : (rule.sense == 2 ? " CROSSES DOWN thru a point"
                                             : " CROSSES UP thru a point");
      return "Closing " + VofO + K + n(absX) + "% " + AboveBelow(rule.value) + "its" + n(N) + " " +
             P + " " + HiLo(rule.highLow);
    }
    case 201: case 202: case 203: case 204:
      return "Current " + V + U + " of " + O + TargetComparison(lastDigit) + n(x);
    default:
      return "";
  }
}

std::string LagPrefix(double enteredLag, std::string_view periodWord) {
  if (enteredLag <= 0) return "";
  return "(Lagged" + n(enteredLag) + " " + std::string(periodWord) + "s) ";
}

FixedText<160> StoredRuleText(std::string_view lagPrefix, std::string_view sentence) {
  std::string text(lagPrefix);
  text += sentence;
  return FixedText<160>(text);
}

FixedText<160> ComposeStoredText(const Rule& enteredRule, int ruleClass) {
  const SentenceWords words = WordsForRule(enteredRule, ruleClass);
  return StoredRuleText(LagPrefix(enteredRule.lag, words.periodWord),
                        ComposeRuleSentence(enteredRule, ruleClass, words));
}

FixedText<160> RecomposeStoredText(const Rule& storedRule, int ruleClass) {
  Rule entered = storedRule;
  const int weeks = storedRule.periodWeeks > 0 ? storedRule.periodWeeks : 1;
  entered.length = static_cast<int16_t>(storedRule.length / weeks);
  entered.length2 = static_cast<int16_t>(storedRule.length2 / weeks);
  entered.lag = static_cast<int16_t>(storedRule.lag / weeks);
  return ComposeStoredText(entered, ruleClass);
}

}  // namespace vt
