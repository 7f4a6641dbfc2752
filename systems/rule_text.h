// The sentences of the rules: how a rule's fields are written as the English sentence that is
// stored in its text field, and the word tables the sentences are made of.
//
// A sentence is composed once, when a rule is completed in the builder, from the lengths and
// lag as the user entered them (quarters for a quarterly rule); every later display prints the
// stored text.
#pragma once

#include <string>
#include <string_view>

#include "data/market_codes.h"
#include "data/system_records.h"

namespace vt {

// "BUY", "SELL", "SELL SHORT", "COVER SHORT" for the classes 1 .. 4 ("" otherwise).
const char* ClassWord(int ruleClass);
// "BUY RULES", "SELL RULES", ... (the headings of the review listing).
const char* ClassHeading(int ruleClass);

// Object words for DataObject 1 .. 13 ("STOCK", "IND. GROUP", "MARKET", ..., "STOCK/DJTA").
const char* ObjectWord(int object);

// Variable words for DataVariable 1 .. 10 as used in sentences: 2 and 3 (the week's high and
// low price) are "PRICE" like 4.
const char* VariableWord(int variable);
// Unit texts, with their blanks: " (1000's per day) ", " ($/share) ", " (%) ", " ($M) ", " ".
const char* UnitText(int variable);
// "quarter" for the quarterly variables 6, 7 and 8, else "week".
const char* PeriodWord(int variable);
// 13 for the quarterly variables, else 1.
int PeriodWeeks(int variable);
inline bool IsQuarterlyVariable(int variable) {
  return IsQuarterly(ToDataVariable(variable));
}

// The period word of a rule's sentences: PeriodWord of its variable, except that a variability
// rule (kind 122) shortens "quarter" to "qtr".
std::string SentencePeriodWord(const Rule& rule);

// The words a sentence is made of. Filled from a rule's fields by WordsForRule; the builder
// fills them as its menus are walked, which gives the same words.
struct SentenceWords {
  std::string classWord;     // C
  std::string variableWord;  // V
  std::string unitText;      // U
  std::string periodWord;    // P
  std::string objectWord;    // O
};
SentenceWords WordsForRule(const Rule& rule, int ruleClass);

// The sentence of a rule (without the lag prefix). The rule's length, length2 and lag are the
// numbers as entered, in the rule's periods. An unknown kind gives an empty sentence.
std::string ComposeRuleSentence(const Rule& rule, int ruleClass, const SentenceWords& words);

// The comparison fragment of the kinds that come in fours (more than, less than, crosses up,
// crosses down a point), by the place 1 .. 4 of the kind in its four: " is MORE THAN a point".
const char* PointComparison(int place);
// The same for a fixed target (201 .. 204): " is MORE THAN", ..., " CROSSES DOWN thru".
const char* TargetComparison(int place);
std::string ComposeRuleSentence(const Rule& rule, int ruleClass);

// "(Lagged" + n(lag) + " " + period + "s) ", or "" for a lag of 0 or less.
std::string LagPrefix(double enteredLag, std::string_view periodWord);

// The stored text: prefix + sentence, cut to 160 characters and padded with blanks.
FixedText<160> StoredRuleText(std::string_view lagPrefix, std::string_view sentence);

// The stored text of a rule as it would be composed for it, from a rule whose lengths and lag
// are still the entered numbers.
FixedText<160> ComposeStoredText(const Rule& enteredRule, int ruleClass);

// The same from a rule as stored (lengths and lag in weeks): divides them by periodWeeks first.
FixedText<160> RecomposeStoredText(const Rule& storedRule, int ruleClass);

}  // namespace vt
