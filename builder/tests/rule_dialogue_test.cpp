// The rule construction dialogue driven by keys from the CREATE menu to the saved file: one
// script per rule kind, each checked against the stored record's fields and exact sentence.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "builder/tests/builder_fixture.h"
#include "systems/rule_codes.h"

namespace vt {
namespace {

// One script and the record it must leave behind. The expected numbers are those stored in the
// rule file, which often differ from what is typed: the price is picked with key 1 on the variable
// menu and stored as variable 4, and a length typed in quarters is stored in weeks.
struct KindCase {
  const char* name;
  // The script ends where it began, on menu 1, because the test appends the keys that save the
  // system from there.
  const char* keys;  // from menu 1 to the accepted rule (back on menu 1)
  // The sense is 1 for up, more or profit and 2 for down, less or loss; the time limit, new high
  // or low and lack of trend rows store 0. Quarterly lengths are multiplied by 13, so averages of
  // 4 and 8 quarters give 52 and 104. The variable can depend on later answers: the new high of
  // STOCK/SP500 stores 2, while the new low of SP500 keeps 4.
  int kind, variable, object, sense, length, length2;
  // The sign carries a direction that was typed as a letter or a menu choice: 10 followed by B is
  // stored as -10. For percent stops it follows the stock price, so a loss of 8% is -8 when
  // selling but 8 when covering a short. The time limit keeps its 12 weeks here and leaves the
  // length at 0. -99999 stands for a run of consecutive changes without a limit on the total.
  float value;
  // The lag is in weeks too: one quarter typed is 13. isSuper is -1, not 1, for a super rule.
  int lag, periodWeeks, isSuper;
  // A slot is the number of the window the rule uses, 0 for none. Each script builds a system of
  // one rule, so a used slot is 1. highLow is 1 for the high and 2 for the low; the lack of trend
  // uses both slots and stores 1.
  int averageSlot, variabilitySlot, highSlot, lowSlot, highLow;
  // The exact sentence, with its uneven blanks. Leading blanks count, as in the sentence that
  // starts with " 4 quarter".
  const char* text;
};
// Test listings show the case by its name instead of a dump of its bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

// Buy 1, Sell 2, Sell Short 3, Cover Short 4 on menu 1; accepting with Enter.
const KindCase kKinds[] = {
    {"SP500CrossoverBuy", "1 1 2 2 1 3 2 D 39{Enter} 1 1 {Enter}", 72, 4, 10, 2, 39, 0, 0, 0, 1, 0,
     1, 0, 0, 0, 0, "Current PRICE of STOCK/SP500 crosses DOWN thru its 39 week moving avg"},
    {"SellTimeLimit", "2 6 4 12{Enter} 1 1 {Enter}", 44, 4, 1, 0, 0, 0, 12, 0, 1, 0, 0, 0, 0, 0, 0,
     "SELL if position remains open for 12 weeks."},
    {"EarningsPerShareFourQuarterAverage", "1 3 2 1 1 3 1 1 5{Enter} A 4{Enter} 1 1 {Enter}", 181,
     8, 1, 1, 52, 0, 5, 0, 13, 0, 1, 0, 0, 0, 0,
     "EARNINGS/SHARE of STOCK is MORE THAN a point 5%  ABOVE its 4 quarter moving avg"},
    {"TwoQuarterlyAverages", "3 3 3 1 1 3 3 4{Enter}8{Enter} U 1 2 {Enter}", 73, 6, 1, 1, 52, 104,
     0, 0, 13, -1, 1, 0, 0, 0, 0,
     " 4 quarter moving avg of ANN'L EARNINGS of STOCK crosses Up thru its 8 quarter moving avg"},
    {"NetWorthVariabilityLagged", "1 5 1 3 2 4{Enter} 3{Enter} M 2 1{Enter} 1 {Enter}", 122, 7, 1,
     1, 52, 0, 3, 13, 13, 0, 0, 1, 0, 0, 0,
     "(Lagged 1 qtrs) NET WORTH of STOCK VARIABILITY (qtr to qtr range) for the last 4 qtrs "
     "averages MORE than 3% of the current NET WORTH"},
    {"ConsecutivePeStoresNoLimit", "1 3 1 1 1 2 D 5{Enter} 1 1 {Enter}", 142, 9, 1, 2, 5, 0, -99999,
     0, 1, 0, 0, 0, 0, 0, 0, "P/E RATIO of STOCK changes in DOWN direction 5 consecutive weeks."},
    {"ConsecutivePriceDownLimit", "2 1 1 1 2 D 3{Enter} 10{Enter} 1 1 {Enter}", 142, 4, 1, 2, 3, 0,
     -10, 0, 1, 0, 0, 0, 0, 0, 0,
     "PRICE of STOCK changes in DOWN direction 3 consecutive weeks with the total change not to "
     "exceed-10%"},
    {"PercentChangeTenBelowFour", "1 1 1 1 1 1 10{Enter} B 4{Enter} 1 1 {Enter}", 171, 4, 1, 1, 4,
     0, -10, 0, 1, 0, 0, 0, 0, 0, 0,
     "PRICE of STOCK is MORE THAN a point 10%  BELOW  4 weeks previous"},
    {"FractionalPercent", "2 2 3 1 1 4 2.5{Enter} A 2{Enter} 1 1 {Enter}", 174, 1, 4, 2, 2, 0, 2.5f,
     0, 1, 0, 0, 0, 0, 0, 0,
     "VOLUME of STOCK/IND. GROUP CROSSES DOWN thru a point 2.5%  ABOVE  2 weeks previous"},
    {"SellFixedStopLossDollars", "2 6 1 1 500{Enter} 1 1 {Enter}", 51, 4, 1, 2, 0, 0, -500, 0, 1, 0,
     0, 0, 0, 0, 0, "Take LOSS when position has reached a LOSS of $ 500"},
    {"SellTargetProfitDollars", "2 6 3 1 2500{Enter} 1 1 {Enter}", 51, 4, 1, 1, 0, 0, 2500, 0, 1, 0,
     0, 0, 0, 0, 0, "Take PROFIT when position has reached a PROFIT of $ 2500"},
    {"SellPercentStopLoss", "2 6 1 2 8{Enter} 1 1 {Enter}", 52, 4, 1, 2, 0, 0, -8, 0, 1, 0, 0, 0, 0,
     0, 0, "Take LOSS when stock has DECREASED by  8% from original price"},
    {"CoverShortPercentStopLoss", "4 6 1 2 8{Enter} 1 1 {Enter}", 52, 4, 1, 2, 0, 0, 8, 0, 1, 0, 0,
     0, 0, 0, 0, "Take LOSS when stock has INCREASED by  8% from original price"},
    {"CoverShortPercentProfit", "4 6 3 2 15{Enter} 1 1 {Enter}", 52, 4, 1, 1, 0, 0, -15, 0, 1, 0, 0,
     0, 0, 0, 0, "Take PROFIT when stock has DECREASED by  15% from original price"},
    {"SellTrailingDollars", "2 6 2 1 300{Enter} 1 1 {Enter}", 131, 4, 1, 2, 0, 0, -300, 0, 1, 0, 0,
     0, 0, 0, 0, "Take LOSS when position has reached a LOSS of $ 300 below its highest profit"},
    {"SellTrailingPercent", "2 6 2 2 10{Enter} 1 1 {Enter}", 132, 4, 1, 2, 0, 0, -10, 0, 1, 0, 0, 0,
     0, 0, 0,
     "Take LOSS when stock has DECREASED by  10% from highest price reached during position"},
    {"CoverShortTrailingPercent", "4 6 2 2 10{Enter} 1 1 {Enter}", 132, 4, 1, 2, 0, 0, 10, 0, 1, 0,
     0, 0, 0, 0, 0,
     "Take LOSS when stock has INCREASED by  10% from lowest price reached during position"},
    {"NewHighOfStockAgainstSp500", "1 1 2 2 2 1 H 52{Enter} 1 1 {Enter}", 91, 2, 10, 0, 52, 0, 0, 0,
     1, 0, 0, 0, 1, 0, 1, "PRICE of STOCK/SP500 Achieves new 52 week HI"},
    {"NewLowOfSp500KeepsClose", "3 1 4 2 2 1 L 26{Enter} 2 2{Enter} 1 {Enter}", 91, 4, 6, 0, 26, 0,
     0, 2, 1, 0, 0, 0, 0, 1, 2, "(Lagged 2 weeks) PRICE of SP500 Achieves new 26 week LO"},
    {"LackOfTrendOnMarket", "1 1 4 1 3 1 13{Enter} 5{Enter} 1 1 {Enter}", 121, 4, 3, 0, 13, 0, 5, 0,
     1, 0, 0, 0, 1, 1, 1,
     "PRICE of MARKET's range between the high and low values for the last 13 weeks is less than "
     "5%"},
    {"VariabilityOfPrice", "1 1 1 3 2 10{Enter} 3{Enter} L 1 1 {Enter}", 122, 4, 1, 2, 10, 0, 3, 0,
     1, 0, 0, 1, 0, 0, 0,
     "PRICE of STOCK VARIABILITY (within week hi - lo  range) for the last 10 weeks averages LESS "
     "than 3% of the current PRICE"},
    {"CloseAgainstPreviousHigh", "2 1 1 2 2 1 M 5{Enter} B 52{Enter} 1 1 {Enter}", 191, 4, 1, 1, 52,
     0, -5, 0, 1, 0, 0, 0, 1, 0, 1, "Closing PRICE of STOCK is MORE THAN 5%  BELOW its 52 week HI"},
    {"CrossesThroughPreviousLow", "2 1 1 2 2 4 D 1{Enter} B 10{Enter} 1 1 {Enter}", 194, 3, 1, 2,
     10, 0, -1, 0, 1, 0, 0, 0, 0, 1, 2,
     "Closing PRICE of STOCK CROSSES DOWN thru a point 1%  BELOW its 10 week LO"},
    {"PeAboveTarget", "1 3 1 1 4 1 12{Enter} 1 1 {Enter}", 201, 9, 1, 1, 0, 0, 12, 0, 1, 0, 0, 0, 0,
     0, 0, "Current P/E RATIO  of STOCK is MORE THAN 12"},
    {"DividendCrossesDownTarget", "2 4 2 4 4 .5{Enter} 1 1 {Enter}", 204, 10, 1, 2, 0, 0, 0.5f, 0,
     1, 0, 0, 0, 0, 0, 0, "Current DIVD PAID ($/share)  of STOCK CROSSES DOWN thru .5"},
    {"YieldOfGroupBelowNegativeTarget", "1 4 1 5 4 2 -3{Enter} 1 1 {Enter}", 202, 5, 2, 2, 0, 0, -3,
     0, 1, 0, 0, 0, 0, 0, 0, "Current ANN'L YIELD (%)  of IND. GROUP is LESS THAN-3"},
    // −99 is what InputNumber answers for Esc; typed as a target it must still be stored.
    {"TargetOfMinus99IsAValueNotAnEsc", "1 4 1 5 4 2 -99{Enter} 1 1 {Enter}", 202, 5, 2, 2, 0, 0,
     -99, 0, 1, 0, 0, 0, 0, 0, 0, "Current ANN'L YIELD (%)  of IND. GROUP is LESS THAN-99"},
    {"VolumeAgainstMarketSkipsIndicator", "1 2 2 1 3 2 U 10{Enter} 1 1 {Enter}", 72, 1, 5, 1, 10, 0,
     0, 0, 1, 0, 1, 0, 0, 0, 0,
     "Current VOLUME of STOCK/MARKET crosses UP thru its 10 week moving avg"},
};

// Blanks between keys in the table are for reading only.
std::string Keys(const char* spaced) {
  // Key names such as {Enter} hold no blanks, so they come through whole: "D 39{Enter} 1" becomes
  // "D39{Enter}1". A script that has to press the space bar cannot go through this function.
  std::string out;
  for (const char* p = spaced; *p; ++p) {
    if (*p != ' ') out += *p;
  }
  return out;
}

// A class of its own for the parameterised test, so that BuilderFixture itself stays usable with
// TEST_F further down.
class BuilderDialogueKinds : public BuilderFixture,
                             public ::testing::WithParamInterface<KindCase> {};

TEST_P(BuilderDialogueKinds, StoresTheRuleAndItsSentence) {
  const KindCase& c = GetParam();
  // The first 1 leads from the CREATE menu to menu 1, where the script of the case starts. After
  // it, 5 on menu 1 asks for the title, and Enter on "Kinds" saves the system.
  const BuilderRun run = Run("", "1" + Keys(c.keys) + "5Kinds{Enter}");
  ASSERT_TRUE(run.status.ok()) << run.status.message();
  ASSERT_FALSE(run.endedByEndProgram) << run.finalScreen;
  const auto systems = Systems();
  const auto rules = Rules();
  // These two must be assertions that stop the test, as the checks below read element 0 of both
  // lists.
  ASSERT_EQ(systems.size(), 1u);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(systems[0].title.Trimmed(), "Kinds");
  // A literal date, so the test relies on the fixture running the builder on a fixed day rather
  // than on the real clock.
  EXPECT_EQ(systems[0].dateCreated.Raw(), "03-07-1991");
  EXPECT_EQ(systems[0].TotalRules(), 1);
  const Rule& r = rules[0];
  EXPECT_EQ(r.text.Trimmed(), c.text);
  EXPECT_EQ(r.kind, c.kind);
  EXPECT_EQ(r.variable, c.variable);
  EXPECT_EQ(r.object, c.object);
  EXPECT_EQ(r.sense, c.sense);
  EXPECT_EQ(r.length, c.length);
  EXPECT_EQ(r.length2, c.length2);
  EXPECT_FLOAT_EQ(r.value, c.value);
  EXPECT_EQ(r.lag, c.lag);
  EXPECT_EQ(r.periodWeeks, c.periodWeeks);
  EXPECT_EQ(r.isSuper, c.isSuper);
  EXPECT_EQ(r.averageSlot, c.averageSlot);
  EXPECT_EQ(r.variabilitySlot, c.variabilitySlot);
  EXPECT_EQ(r.highSlot, c.highSlot);
  EXPECT_EQ(r.lowSlot, c.lowSlot);
  EXPECT_EQ(r.highLow, c.highLow);
  // A new system starts with no windows, so after its first rule each count equals the slot that
  // rule was given. This shortcut holds for a single rule only: a second rule without an average
  // would have slot 0 while the count stayed at 1.
  EXPECT_EQ(systems[0].averageCount, c.averageSlot);
  EXPECT_EQ(systems[0].variabilityCount, c.variabilitySlot);
  EXPECT_EQ(systems[0].highWindowCount, c.highSlot);
  EXPECT_EQ(systems[0].lowWindowCount, c.lowSlot);
}

// The names become part of the test names, so googletest requires them to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Builder, BuilderDialogueKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The numbers a leaf accepts are its kind's bounds in the kind table: the bound itself is
// accepted and the number just outside it refused with a notice, then the rule is stored with
// the bound. {R} is the refused number, {A} the accepted one.
TEST_F(BuilderFixture, LeavesAcceptTheBoundsOfTheirKind) {
  // Which of the two numbers of the rule the script types at {R} and {A}, and so which pair of
  // bounds applies.
  enum Field { kLength, kValue };
  struct Case {
    int kind;
    Field field;
    bool high;  // the upper bound, else the lower
    // Each placeholder stands once in a script. The refused number is followed directly by the
    // accepted one, because the dialogue must stay on the same field after the notice.
    const char* keys;
  } cases[] = {
      {72, kLength, false, "1 1 2 2 1 3 2 D {R}{Enter}{A}{Enter} 1 1 {Enter}"},
      {171, kLength, false, "1 1 1 1 1 1 10{Enter} B {R}{Enter}{A}{Enter} 1 1 {Enter}"},
      {191, kLength, false, "2 1 1 2 2 1 M 5{Enter} B {R}{Enter}{A}{Enter} 1 1 {Enter}"},
      {121, kValue, true, "1 1 4 1 3 1 13{Enter} {R}{Enter}{A}{Enter} 1 1 {Enter}"},
      {122, kValue, true, "1 1 1 3 2 10{Enter} {R}{Enter}{A}{Enter} L 1 1 {Enter}"},
      {51, kValue, false, "2 6 1 1 {R}{Enter}{A}{Enter} 1 1 {Enter}"},
      {44, kValue, true, "2 6 4 {R}{Enter}{A}{Enter} 1 1 {Enter}"},
  };
  for (const Case& c : cases) {
    // All kinds share the checks below, so a failure has to say which kind it belongs to.
    SCOPED_TRACE(c.kind);
    // The bounds are read from the table, not repeated here. The test therefore follows a change
    // of the table and checks only that the dialogue obeys it.
    const RuleBounds b = BoundsOf(ToRuleKind(c.kind));
    const int low = c.field == kLength ? b.lengthLow : b.valueLow;
    const int high = c.field == kLength ? b.lengthHigh : b.valueHigh;
    const int accepted = c.high ? high : low;
    // One step outside the bound: with a lower bound of 2, the script would type 1, see it
    // refused, then type 2.
    const int refused = c.high ? high + 1 : low - 1;
    std::string keys = Keys(c.keys);
    // The 3 is the length of the placeholder. A script without it would make replace throw, since
    // find then returns npos.
    keys.replace(keys.find("{R}"), 3, std::to_string(refused));
    keys.replace(keys.find("{A}"), 3, std::to_string(accepted));
    // All cases run in the same folder. Without this the rule of the previous case would still be
    // on file and the count of one rule below could not be relied on. Removing a file that does
    // not exist is no error, which covers the first case.
    std::filesystem::remove(Path(kCatalogueFile));
    std::filesystem::remove(Path(kRuleFile));
    const BuilderRun run = Run("", "1" + keys + "5Bounds{Enter}", true);
    ASSERT_TRUE(run.status.ok()) << run.status.message();
    EXPECT_TRUE(run.Shown(c.high ? "Value too high" : "Value too low"));
    const auto rules = Rules();
    ASSERT_EQ(rules.size(), 1u) << run.finalScreen;
    EXPECT_EQ(rules[0].kind, c.kind);
    // The kinds tested by length are all built on weekly prices here, so the number typed is the
    // number stored. A quarterly variable would need the factor of 13.
    if (c.field == kLength) {
      EXPECT_EQ(rules[0].length, accepted);
    } else {
      // The sign is dropped because a stop loss is typed as a positive amount and stored as a
      // negative one, as 500 is stored as -500 in the table above.
      EXPECT_FLOAT_EQ(std::fabs(rules[0].value), static_cast<float>(accepted));
    }
  }
}

}  // namespace
}  // namespace vt
