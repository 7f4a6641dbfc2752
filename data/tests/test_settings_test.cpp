// The test settings file: every field optional, the defaults extending nothing, and bad settings
// refused naming the field.
#include "data/test_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/tests/fixture_database.h"

namespace vt {
namespace {

TEST(TestSettingsFile, EmptyTextOrAnEmptyObjectGivesTheDefaults) {
  // Blank text is not valid JSON, so the parser has to accept it separately as nothing set. A
  // group that is present but empty also sets nothing.
  for (const char* text : {"", "  \n", "{}", "{\"costs\": {}}"}) {
    TestSettings s;
    s.costs.slippagePercent = 3;  // replaced by the defaults
    ASSERT_TRUE(ParseTestSettings(text, "vttest.json", s).ok()) << text;
    EXPECT_EQ(s, TestSettings{}) << text;
    EXPECT_FALSE(s.Extended()) << text;
  }
}

TEST(TestSettingsFile, ReadsEveryCostField) {
  TestSettings s;
  // slippageRange cannot join this text: beside slippagePercent it is refused, as the bad settings
  // below show.
  const Status st = ParseTestSettings(R"({"costs": {"commissionFixed": 4.95, "commissionPerShare":
      0.005, "commissionPercent": 0.1, "commissionMinimum": 1, "commissionMaximum": 29.5,
      "slippagePercent": 0.25, "borrowFeePercent": 3}})",
                                      "vttest.json", s);
  ASSERT_TRUE(st.ok()) << st.message();
  EXPECT_TRUE(s.Extended());
  // Dereferenced because the fixed fee and the maximum can be absent, which is not the same as 0:
  // leaving the maximum out means no limit, while a maximum of 0 is refused.
  EXPECT_FLOAT_EQ(*s.costs.commissionFixed, 4.95f);
  EXPECT_FLOAT_EQ(s.costs.commissionPerShare, 0.005f);
  EXPECT_FLOAT_EQ(s.costs.commissionPercent, 0.1f);
  EXPECT_FLOAT_EQ(s.costs.commissionMinimum, 1);
  EXPECT_FLOAT_EQ(*s.costs.commissionMaximum, 29.5f);
  EXPECT_FLOAT_EQ(s.costs.slippagePercent, 0.25f);
  EXPECT_FLOAT_EQ(s.costs.borrowFeePercent, 3);
  // Numbers are written in short decimal form, 0.005 and not the long expansion of the nearest
  // single, and whole values in these fields gain a ".0", so 3 becomes 3.0.
  EXPECT_EQ(TestSettingsJson(s),
            R"({"costs":{"commissionFixed":4.95,"commissionPerShare":0.005,)"
            R"("commissionPercent":0.1,"commissionMinimum":1.0,"commissionMaximum":29.5,)"
            R"("slippagePercent":0.25,"borrowFeePercent":3.0}})");
  // A fixed part equal to nothing else still counts as set: it replaces the account's.
  ASSERT_TRUE(ParseTestSettings(R"({"costs": {"commissionFixed": 0}})", "f", s).ok());
  EXPECT_TRUE(s.Extended());
}

TEST(TestSettingsFile, ReadsSizingLimitsAndChoiceAndWritesThemBack) {
  // Fields that count things are whole numbers: 300.0 is accepted for shares and written as 300,
  // whereas amounts keep a fraction, 500 becoming 500.0. The seed 16777217 is 2^24 + 1; held in a
  // single it would turn into 16777216 and fail the comparison. 2147483647 is the largest signed
  // 32-bit number.
  struct Case {
    const char* text;
    const char* written;  // the same settings as TestSettingsJson writes them
    // Names the groups that change the test, with choice shown as ranking. Empty means nothing
    // beyond the defaults, and the loop then expects Extended() to be false.
    const char* inForce;
  } cases[] = {
      {R"({"sizing": {"percentOfBalance": 12.5, "lotSize": 10, "minimumPosition": 500}})",
       R"({"sizing":{"percentOfBalance":12.5,"lotSize":10,"minimumPosition":500.0}})", "sizing"},
      {R"({"sizing": {"riskAmount": 250, "riskMultiple": 2, "rangeWeeks": 4}})",
       R"({"sizing":{"riskAmount":250.0,"riskMultiple":2.0,"rangeWeeks":4}})", "sizing"},
      {R"({"sizing": {"shares": 300.0}, "limits": {"maxPositions": 2, "maxLong": 1}})",
       R"({"sizing":{"shares":300},"limits":{"maxPositions":2,"maxLong":1}})", "sizing, limits"},
      {R"({"limits": {"maxShort": 4, "maxPercentInPosition": 10}})",
       R"({"limits":{"maxShort":4,"maxPercentInPosition":10.0}})", "limits"},
      {R"({"choice": {"rankBy": "volume", "object": "stockVsMarket", "changeWeeks": 4,
          "order": "lowest"}})",
       R"({"choice":{"rankBy":"volume","object":"stockVsMarket","changeWeeks":4,"order":"lowest"}})",
       "ranking"},
      {R"({"costs": {"slippagePercent": 1}, "choice": {"rankBy": "random", "seed": 7}})",
       R"({"costs":{"slippagePercent":1.0},"choice":{"rankBy":"random","seed":7}})",
       "costs, ranking"},
      // A seed is kept as written, beyond the whole numbers a single holds.
      {R"({"choice": {"rankBy": "random", "seed": 16777217}})",
       R"({"choice":{"rankBy":"random","seed":16777217}})", "ranking"},
      {R"({"choice": {"rankBy": "random", "seed": 2147483647}})",
       R"({"choice":{"rankBy":"random","seed":2147483647}})", "ranking"},
      // The list order is the default: named, it extends nothing.
      {R"({"choice": {"rankBy": "listOrder"}})", "{}", ""},
  };
  for (const Case& c : cases) {
    TestSettings s;
    const Status st = ParseTestSettings(c.text, "vttest.json", s);
    ASSERT_TRUE(st.ok()) << st.message();
    EXPECT_EQ(TestSettingsJson(s), c.written);
    EXPECT_EQ(TestSettingsInForce(s), c.inForce);
    EXPECT_EQ(s.Extended(), *c.inForce != 0) << c.text;
    // Parsing the written text must give equal settings, so nothing may be lost or rounded on the
    // way out.
    TestSettings again;
    ASSERT_TRUE(ParseTestSettings(TestSettingsJson(s), "again", again).ok());
    EXPECT_EQ(again, s) << c.text;
  }
  TestSettings s;
  // Each parse replaces s as a whole, so the limits of one step do not carry over into the next.
  ASSERT_TRUE(ParseTestSettings(R"({"limits": {"maxPercentInPosition": 10}})", "f", s).ok());
  EXPECT_FALSE(s.ChoosesCandidates());  // a cap on one position's size needs no choice
  // A cap on the number of positions can leave more candidates than places, so something has to
  // pick among them.
  ASSERT_TRUE(ParseTestSettings(R"({"limits": {"maxLong": 3}})", "f", s).ok());
  EXPECT_TRUE(s.ChoosesCandidates());
  // Random ranking is accepted without a seed.
  ASSERT_TRUE(ParseTestSettings(R"({"choice": {"rankBy": "random"}})", "f", s).ok());
  EXPECT_TRUE(s.ChoosesCandidates());
}

TEST(TestSettingsFile, BadSettingsAreRefusedNamingTheField) {
  // Fields are named by their dotted path after the source name passed in. Misspelt names are
  // refused, since ignoring maxPostions would run the test without the limit asked for. A percent
  // may reach 100 in general, but slippage must stay below it, and 1e300 is a valid JSON number
  // too large for a single. Other cases are wrong only in combination: a minimum of 10 over a
  // maximum of 5, two ways of sizing, a seed without random ranking, or changeWeeks with nothing
  // to rank by.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"cost": {}})", "vttest.json: cost: unknown field"},
      {R"({"costs": {"slippage": 1}})", "vttest.json: costs.slippage: unknown field"},
      {R"({"costs": {"commissionPerShare": -0.01}})",
       "vttest.json: costs.commissionPerShare: a fee cannot be negative"},
      {R"({"costs": {"commissionFixed": -1}})",
       "vttest.json: costs.commissionFixed: a fee cannot be negative"},
      {R"({"costs": {"commissionMaximum": 0}})",
       "vttest.json: costs.commissionMaximum: a limit of 0 allows no trade; leave it out for none"},
      {R"({"costs": {"commissionPercent": 100.5}})",
       "vttest.json: costs.commissionPercent: a percent cannot be above 100"},
      {R"({"costs": {"borrowFeePercent": 101}})",
       "vttest.json: costs.borrowFeePercent: a percent cannot be above 100"},
      {R"({"costs": {"slippagePercent": 100}})",
       "vttest.json: costs.slippagePercent: 100 percent would sell for nothing"},
      {R"({"costs": {"slippageRange": 1.5}})",
       "vttest.json: costs.slippageRange: a fraction of the week's range is from 0 to 1"},
      {R"({"costs": {"slippagePercent": 1, "slippageRange": 0.5}})",
       "vttest.json: costs.slippageRange: give costs.slippagePercent or costs.slippageRange"},
      {R"({"costs": {"commissionMinimum": 10, "commissionMaximum": 5}})",
       "vttest.json: costs.commissionMinimum: above costs.commissionMaximum"},
      {R"({"costs": {"commissionFixed": "5"}})",
       "vttest.json: costs.commissionFixed: not a number"},
      {R"({"costs": {"commissionFixed": 1e300}})",
       "vttest.json: costs.commissionFixed: out of range"},
      {R"({"costs": 5})", "vttest.json: costs: not an object"},
      {R"({"sizing": {"percentOfBalance": 120}})",
       "vttest.json: sizing.percentOfBalance: a percent cannot be above 100"},
      {R"({"sizing": {"share": 100}})", "vttest.json: sizing.share: unknown field"},
      {R"({"sizing": {"shares": 100.5}})", "vttest.json: sizing.shares: not a whole number"},
      {R"({"sizing": {"shares": 40000}})",
       "vttest.json: sizing.shares: a whole number from 1 to 32700"},
      {R"({"sizing": {"riskAmount": -5}})",
       "vttest.json: sizing.riskAmount: a fee cannot be negative"},
      {R"({"sizing": {"riskMultiple": 0}})",
       "vttest.json: sizing.riskMultiple: a multiple must be above 0"},
      {R"({"sizing": {"lotSize": 0}})",
       "vttest.json: sizing.lotSize: a whole number from 1 to 32700"},
      {R"({"sizing": {"shares": 100, "percentOfBalance": 5}})",
       "vttest.json: sizing: give one of targetAmount, percentOfBalance, shares, riskAmount"},
      {R"({"limits": {"maxPositions": 0}})",
       "vttest.json: limits.maxPositions: a limit of 0 allows no position; leave it out for none"},
      {R"({"limits": {"maxShort": 0}})",
       "vttest.json: limits.maxShort: a limit of 0 allows no position; leave it out for none"},
      {R"({"limits": {"maxPercentInPosition": 150}})",
       "vttest.json: limits.maxPercentInPosition: a percent cannot be above 100"},
      {R"({"limits": {"maxPostions": 3}})", "vttest.json: limits.maxPostions: unknown field"},
      {R"({"choice": {"rankBy": "momentum"}})",
       "vttest.json: choice.rankBy: unknown ranking figure \"momentum\""},
      {R"({"choice": {"rankBy": "price", "object": "market"}})",
       "vttest.json: choice.object: unknown data object \"market\""},
      {R"({"choice": {"rankBy": "price", "order": "best"}})",
       "vttest.json: choice.order: give \"highest\" or \"lowest\""},
      {R"({"choice": {"changeWeeks": 4}})",
       "vttest.json: choice.rankBy: object, changeWeeks and order need a variable to rank by"},
      {R"({"choice": {"rankBy": "volume", "seed": 3}})",
       "vttest.json: choice.seed: a seed needs \"rankBy\": \"random\""},
      {R"([1])", "vttest.json: not a JSON object"},
      {R"({"costs": {)", "vttest.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    TestSettings s;
    const Status st = ParseTestSettings(c.text, "vttest.json", s);
    ASSERT_FALSE(st.ok()) << c.text;
    // Compared whole and not by prefix, as the source name is fixed here and no folder varies in
    // front of it.
    EXPECT_EQ(st.message(), c.message);
    EXPECT_EQ(s, TestSettings{}) << c.text;  // left as it was
  }
}

TEST(TestSettingsFile, ReadsAFileAndRefusesAMissingOne) {
  TemporaryDirectory dir;
  const std::string path = dir.Path() + "/mine.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before ReadTestSettings opens it.
  std::ofstream(path) << R"({"costs": {"borrowFeePercent": 2}})";
  TestSettings s;
  ASSERT_TRUE(ReadTestSettings(path, s).ok());
  EXPECT_FLOAT_EQ(s.costs.borrowFeePercent, 2);
  // A path that names no file is an error, unlike an empty text, which gives the defaults;
  // otherwise a mistyped name would run with the defaults unnoticed.
  const Status missing = ReadTestSettings(dir.Path() + "/none.json", s);
  ASSERT_FALSE(missing.ok());
  // Looks only for the tail of the message, as the temporary folder in front of it is not fixed.
  EXPECT_NE(missing.message().find("none.json: file not found"), std::string::npos);
}

}  // namespace
}  // namespace vt
