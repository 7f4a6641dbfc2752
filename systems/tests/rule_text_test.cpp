/*
 * Pins down, character by character, the English sentences that rules are turned into, and the
 * table that ties each kind code to its sentence. MakeRule builds the rules from plain numbers;
 * the table cases go through ComposeRuleSentence with lengths in the rule's own period, weeks or
 * quarters. Later tests add the stored form: a lag prefix, a fixed width of 160 characters, and
 * recomposition from lengths kept in weeks. The last test scans the kind codes, so adding or
 * removing a kind means changing its case list too.
 */
#include "systems/rule_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "systems/rule_codes.h"

namespace vt {
namespace {

// One row of the sentence table. The class sits beside the rule because the wording can depend on
// it: a trailing percent exit speaks of the highest price for Sell and the lowest price for Cover
// Short.
struct SentenceCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
  // only letters, digits or underscores.
  const char* name;
  int ruleClass;
  Rule rule;  // lengths and lag as entered
  const char* sentence;
};
// Test listings show the case by its name instead of a dump of its bytes.
void PrintTo(const SentenceCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes ints so that rows can be written as bare literals. length2 and highLow come after value
// since few kinds use them; a row needing highLow must therefore spell out length2, as in 52, 0,
// 0, 1 for a new 52 week high.
Rule MakeRule(int kind, int variable, int object, int sense, int length, float value,
              int length2 = 0, int highLow = 0) {
  // The lag and periodWeeks fields are not set here; tests that need them assign them afterwards.
  Rule r;
  // The casts narrow silently, so arguments must fit in 16 bits. A large number such as -99999 can
  // be passed only as value, which is a float.
  r.kind = static_cast<int16_t>(kind);
  r.variable = static_cast<int16_t>(variable);
  r.object = static_cast<int16_t>(object);
  r.sense = static_cast<int16_t>(sense);
  r.length = static_cast<int16_t>(length);
  r.length2 = static_cast<int16_t>(length2);
  r.value = value;
  r.highLow = static_cast<int16_t>(highLow);
  return r;
}

// Spacing is part of the expectation: double blanks, the leading blank of the two-average
// sentences, and "exceed-10%" or "LESS THAN-3", where a minus sign takes the place of the blank.
// Exit and "point" sentences drop the sign and express it in words, so -10 in a kind 171 rule
// reads "10%  BELOW". Fractions lose their leading zero (0.5 gives ".5"), and a value of -99999 in
// a kind 142 rule removes the limit clause altogether.
const SentenceCase kSentences[] = {
    {"TimeLimit", kSell, MakeRule(44, 4, 1, 0, 0, 12),
     "SELL if position remains open for 12 weeks."},
    {"DollarStopLoss", kSell, MakeRule(51, 4, 1, 2, 0, -500),
     "Take LOSS when position has reached a LOSS of $ 500"},
    {"DollarTargetProfit", kCoverShort, MakeRule(51, 4, 1, 1, 0, 2500),
     "Take PROFIT when position has reached a PROFIT of $ 2500"},
    {"PercentStopLossSell", kSell, MakeRule(52, 4, 1, 2, 0, -8),
     "Take LOSS when stock has DECREASED by  8% from original price"},
    {"PercentStopLossCoverShort", kCoverShort, MakeRule(52, 4, 1, 2, 0, 8),
     "Take LOSS when stock has INCREASED by  8% from original price"},
    {"PercentProfitCoverShort", kCoverShort, MakeRule(52, 4, 1, 1, 0, -15),
     "Take PROFIT when stock has DECREASED by  15% from original price"},
    {"TrailingDollars", kSell, MakeRule(131, 4, 1, 2, 0, -300),
     "Take LOSS when position has reached a LOSS of $ 300 below its highest profit"},
    {"TrailingPercentSell", kSell, MakeRule(132, 4, 1, 2, 0, -10),
     "Take LOSS when stock has DECREASED by  10% from highest price reached during position"},
    {"TrailingPercentCoverShort", kCoverShort, MakeRule(132, 4, 1, 2, 0, 10),
     "Take LOSS when stock has INCREASED by  10% from lowest price reached during position"},
    {"MovingAverageCrossover", kBuy, MakeRule(72, 4, 10, 2, 39, 0),
     "Current PRICE of STOCK/SP500 crosses DOWN thru its 39 week moving avg"},
    {"TwoMovingAverages", kBuy, MakeRule(73, 1, 1, 1, 10, 0, 30),
     " 10 week moving avg of VOLUME of STOCK crosses Up thru its 30 week moving avg"},
    {"QuarterlyMovingAverages", kSell, MakeRule(73, 8, 1, 2, 4, 0, 8),
     " 4 quarter moving avg of EARNINGS/SHARE of STOCK crosses Down thru its 8 quarter moving avg"},
    {"NewHigh", kBuy, MakeRule(91, 2, 1, 0, 52, 0, 0, 1), "PRICE of STOCK Achieves new 52 week HI"},
    {"NewLow", kSellShort, MakeRule(91, 9, 2, 0, 26, 0, 0, 2),
     "P/E RATIO of IND. GROUP Achieves new 26 week LO"},
    {"LackOfTrend", kBuy, MakeRule(121, 4, 3, 0, 13, 5),
     "PRICE of MARKET's range between the high and low values for the last 13 weeks is less than "
     "5%"},
    {"VariabilityPrice", kBuy, MakeRule(122, 4, 1, 1, 10, 3),
     "PRICE of STOCK VARIABILITY (within week hi - lo  range) for the last 10 weeks averages MORE "
     "than 3% of the current PRICE"},
    {"VariabilityNetWorth", kSell, MakeRule(122, 7, 1, 2, 4, 2.5f),
     "NET WORTH of STOCK VARIABILITY (qtr to qtr range) for the last 4 qtrs averages LESS than "
     "2.5% of the current NET WORTH"},
    {"VariabilityIndexPrice", kBuy, MakeRule(122, 4, 6, 1, 10, 3),
     "PRICE of SP500 VARIABILITY (week to week range) for the last 10 weeks averages MORE than 3% "
     "of the current PRICE"},
    {"ConsecutiveVolumeUp", kSell, MakeRule(142, 1, 5, 1, 1, 75),
     "VOLUME of STOCK/MARKET changes in UP direction 1 consecutive weeks with the total change not "
     "to exceed 75%"},
    {"ConsecutivePriceDown", kSell, MakeRule(142, 4, 1, 2, 3, -10),
     "PRICE of STOCK changes in DOWN direction 3 consecutive weeks with the total change not to "
     "exceed-10%"},
    {"ConsecutivePeNoLimit", kBuy, MakeRule(142, 9, 1, 2, 5, -99999),
     "P/E RATIO of STOCK changes in DOWN direction 5 consecutive weeks."},
    {"PercentChangeBelow", kBuy, MakeRule(171, 4, 1, 1, 4, -10),
     "PRICE of STOCK is MORE THAN a point 10%  BELOW  4 weeks previous"},
    {"PercentChangeCrossDown", kSell, MakeRule(174, 1, 4, 2, 2, 20),
     "VOLUME of STOCK/IND. GROUP CROSSES DOWN thru a point 20%  ABOVE  2 weeks previous"},
    {"MovingAverageDetails", kBuy, MakeRule(183, 4, 1, 1, 20, 2.5f),
     "PRICE of STOCK CROSSES UP thru a point 2.5%  ABOVE its 20 week moving avg"},
    {"MovingAverageLessBelow", kSell, MakeRule(182, 6, 1, 2, 4, -5),
     "ANN'L EARNINGS of STOCK is LESS THAN a point 5%  BELOW its 4 quarter moving avg"},
    {"CloseAgainstHigh", kBuy, MakeRule(191, 4, 1, 1, 52, -5, 0, 1),
     "Closing PRICE of STOCK is MORE THAN 5%  BELOW its 52 week HI"},
    {"CloseLessThanLow", kSell, MakeRule(192, 4, 1, 2, 10, 3, 0, 2),
     "Closing PRICE of STOCK is LESS THAN 3%  ABOVE its 10 week LO"},
    {"CrossesThroughLow", kSell, MakeRule(194, 3, 1, 2, 10, -1, 0, 2),
     "Closing PRICE of STOCK CROSSES DOWN thru a point 1%  BELOW its 10 week LO"},
    {"TargetMore", kBuy, MakeRule(201, 9, 1, 1, 0, 12),
     "Current P/E RATIO  of STOCK is MORE THAN 12"},
    {"TargetCrossDown", kSell, MakeRule(204, 10, 1, 2, 0, 0.5f),
     "Current DIVD PAID ($/share)  of STOCK CROSSES DOWN thru .5"},
    {"TargetNegative", kBuy, MakeRule(202, 5, 2, 2, 0, -3),
     "Current ANN'L YIELD (%)  of IND. GROUP is LESS THAN-3"},
    {"TargetVolume", kBuy, MakeRule(203, 1, 1, 1, 0, 250),
     "Current VOLUME (1000's per day)  of STOCK CROSSES UP thru 250"},
};

// Needs no state of its own; it exists so that each table row is run and reported as a separate
// test.
class SentenceTable : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceTable, ComposesTheExactSentence) {
  const SentenceCase& c = GetParam();
  EXPECT_EQ(ComposeRuleSentence(c.rule, c.ruleClass), c.sentence);
}

// The lambda names each instance after its row instead of its index, so inserting a row does not
// rename the others.
INSTANTIATE_TEST_SUITE_P(BuilderRuleText, SentenceTable, ::testing::ValuesIn(kSentences),
                         [](const auto& info) { return std::string(info.param.name); });

// The plural is fixed, so a lag of 1 still gives "1 quarters". A lag of 0 gives no prefix at all,
// not even a blank.
TEST(BuilderRuleText, LagPrefixUsesTheEnteredNumberAndPeriod) {
  EXPECT_EQ(LagPrefix(0, "week"), "");
  EXPECT_EQ(LagPrefix(2, "week"), "(Lagged 2 weeks) ");
  EXPECT_EQ(LagPrefix(1, "quarter"), "(Lagged 1 quarters) ");

  Rule r = MakeRule(91, 2, 1, 0, 52, 0, 0, 1);
  r.lag = 2;
  // Trimmed removes the padding of the stored text, which would otherwise make the comparison
  // fail.
  EXPECT_EQ(ComposeStoredText(r, kBuy).Trimmed(),
            "(Lagged 2 weeks) PRICE of STOCK Achieves new 52 week HI");
}

// The prefix counts towards the width: 17 characters of prefix and 170 of sentence make 187, so
// the last 27 are lost and 143 x's remain. The cut takes the end of the sentence, never the
// prefix.
TEST(BuilderRuleText, StoredTextIsCutTo160AndPadded) {
  const std::string longSentence(170, 'x');
  const FixedText<160> stored = StoredRuleText("(Lagged 3 weeks) ", longSentence);
  EXPECT_EQ(stored.Raw().size(), 160u);
  EXPECT_EQ(stored.Raw().substr(0, 17), "(Lagged 3 weeks) ");
  EXPECT_EQ(stored.Raw().back(), 'x');

  const FixedText<160> shortText =
      StoredRuleText("", "SELL if position remains open for 12 weeks.");
  // The sentence has 43 characters, so the remaining 117 positions are blanks.
  EXPECT_EQ(shortText.Raw().back(), ' ');
  EXPECT_EQ(shortText.Trimmed(), "SELL if position remains open for 12 weeks.");
}

TEST(BuilderRuleText, RecomposesAStoredQuarterlyRuleFromWeeks) {
  // A variability rule on net worth over 4 quarters, lagged 1 quarter, stored in weeks.
  Rule stored = MakeRule(122, 7, 1, 1, 52, 3);
  stored.lag = 13;
  // Recomposing divides the stored weeks by this period: 52 / 13 gives the 4 quarters and 13 / 13
  // the lag of 1. The prefix then uses the sentence's own short form, "qtrs".
  stored.periodWeeks = 13;
  EXPECT_EQ(RecomposeStoredText(stored, kBuy).Trimmed(),
            "(Lagged 1 qtrs) NET WORTH of STOCK VARIABILITY (qtr to qtr range) for the last 4 "
            "qtrs averages MORE than 3% of the current NET WORTH");
}

// Includes codes at the edges of the tables: object 0 yields an empty word, whereas unit 9 yields
// a single blank.
TEST(BuilderRuleText, WordTables) {
  EXPECT_STREQ(ClassWord(kCoverShort), "COVER SHORT");
  EXPECT_STREQ(ClassHeading(kSellShort), "SELL SHORT RULES");
  EXPECT_STREQ(ObjectWord(13), "STOCK/DJTA");
  EXPECT_STREQ(ObjectWord(0), "");
  EXPECT_STREQ(VariableWord(3), "PRICE");
  EXPECT_STREQ(UnitText(9), " ");
  EXPECT_STREQ(PeriodWord(8), "quarter");
  EXPECT_EQ(PeriodWeeks(6), 13);
  EXPECT_EQ(PeriodWeeks(9), 1);
  // The period word depends on the kind as well as the variable: with variable 6 unchanged, kind
  // 122 abbreviates to "qtr" and kind 121 writes "quarter" in full.
  Rule r = MakeRule(122, 6, 1, 1, 1, 1);
  EXPECT_EQ(SentencePeriodWord(r), "qtr");
  r.kind = 121;
  EXPECT_EQ(SentencePeriodWord(r), "quarter");
}

// Sense stays 1 throughout, which shows where the wording comes from. Kinds 171 to 174, 181 to 184
// and 201 to 204 take it from the code, so 172 says LESS THAN; 192 and 194 follow the sense and
// say MORE THAN and UP. highLow stays 0, which reads as HI.
TEST(RuleKindTable, EveryKindHasOneRowThatWritesItsSentence) {
  // Every kind once, with the sentence its row names and the words that sentence is made of; a
  // price rule on the stock, sense 1, length 10, value 5 (a Sell rule for the exits).
  struct Case {
    int kind;
    RuleSentence sentence;
    const char* begins;
    const char* contains;
  } cases[] = {
      {44, RuleSentence::kHoldWeeks, "SELL if position remains open for", " 5 weeks."},
      {51, RuleSentence::kDollarExit, "Take PROFIT when position has reached", "of $ 5"},
      {52, RuleSentence::kPercentExit, "Take PROFIT when stock has INCREASED", "original price"},
      {131, RuleSentence::kTrailingDollars, "Take LOSS when position", "below its highest profit"},
      {132, RuleSentence::kTrailingPercent, "Take LOSS when stock has DECREASED", "highest price"},
      {72, RuleSentence::kCrossesAverage, "Current PRICE of STOCK crosses UP", "week moving avg"},
      {73, RuleSentence::kAveragesCross, " 10 week moving avg of PRICE of STOCK", "crosses Up"},
      {91, RuleSentence::kNewHighLow, "PRICE of STOCK Achieves new 10 week", " HI"},
      {121, RuleSentence::kLackOfTrend, "PRICE of STOCK's range between", "less than 5%"},
      {122, RuleSentence::kVariability, "PRICE of STOCK VARIABILITY", "averages MORE than 5%"},
      {142, RuleSentence::kConsecutive, "PRICE of STOCK changes in UP direction", "exceed 5%"},
      {171, RuleSentence::kPointBack, "PRICE of STOCK is MORE THAN a point", "weeks previous"},
      {172, RuleSentence::kPointBack, "PRICE of STOCK is LESS THAN a point", "weeks previous"},
      {173, RuleSentence::kPointBack, "PRICE of STOCK CROSSES UP thru a point", "weeks previous"},
      {174, RuleSentence::kPointBack, "PRICE of STOCK CROSSES DOWN thru", "weeks previous"},
      {181, RuleSentence::kAveragePoint, "PRICE of STOCK is MORE THAN a point", "moving avg"},
      {182, RuleSentence::kAveragePoint, "PRICE of STOCK is LESS THAN a point", "moving avg"},
      {183, RuleSentence::kAveragePoint, "PRICE of STOCK CROSSES UP thru a point", "moving avg"},
      {184, RuleSentence::kAveragePoint, "PRICE of STOCK CROSSES DOWN thru", "moving avg"},
      {191, RuleSentence::kAgainstHighLowPoint, "Closing PRICE of STOCK is MORE THAN 5%", "HI"},
      {192, RuleSentence::kAgainstHighLowPoint, "Closing PRICE of STOCK is MORE THAN 5%", "HI"},
      {193, RuleSentence::kCrossesHighLowPoint, "Closing PRICE of STOCK CROSSES UP", "HI"},
      {194, RuleSentence::kCrossesHighLowPoint, "Closing PRICE of STOCK CROSSES UP", "HI"},
      {201, RuleSentence::kTarget, "Current PRICE", "of STOCK is MORE THAN 5"},
      {202, RuleSentence::kTarget, "Current PRICE", "of STOCK is LESS THAN 5"},
      {203, RuleSentence::kTarget, "Current PRICE", "of STOCK CROSSES UP thru 5"},
      {204, RuleSentence::kTarget, "Current PRICE", "of STOCK CROSSES DOWN thru 5"},
  };
  int rows = 0;
  // Adds 1 for each code that has a row. Codes outside the case list are scanned too, so a row for
  // an unlisted kind below 1000 raises the count and fails the test.
  for (int code = -1; code < 1000; ++code) rows += RowOf(ToRuleKind(code)) != nullptr;
  EXPECT_EQ(rows, static_cast<int>(std::size(cases)));
  // The scan counts a code once however many rows carry it; comparing the table's own size also
  // catches a duplicate row.
  ASSERT_EQ(std::size(kRuleKindRows), std::size(cases));
  for (const Case& c : cases) {
    const RuleKindRow* row = RowOf(ToRuleKind(c.kind));
    // Must be an ASSERT, since the lines below dereference row.
    ASSERT_NE(row, nullptr) << c.kind;
    EXPECT_EQ(ToStored(row->kind), c.kind);
    EXPECT_EQ(row->sentence, c.sentence) << c.kind;
    const std::string sentence =
        ComposeRuleSentence(MakeRule(c.kind, 4, 1, 1, 10, 5), IsExitKind(row->kind) ? kSell : kBuy);
    // rfind with position 0 can match only at the very start, so a result of 0 means the sentence
    // begins with the text.
    EXPECT_EQ(sentence.rfind(c.begins, 0), 0u) << c.kind << ": " << sentence;
    EXPECT_NE(sentence.find(c.contains), std::string::npos) << c.kind << ": " << sentence;
  }
  // A kind without a row gives an empty sentence rather than an error.
  EXPECT_EQ(ComposeRuleSentence(MakeRule(99, 4, 1, 1, 10, 5), kBuy), "");
}

}  // namespace
}  // namespace vt
