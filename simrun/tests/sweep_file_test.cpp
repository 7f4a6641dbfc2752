// The sweep file as read and checked, the variants of a grid with their sentences, and how the
// tests are numbered and sliced into shards.
#include "sweeps/sweep_file.h"

#include <gtest/gtest.h>

#include <set>

#include "sweeps/sweep_plan.h"
#include "sweeps/sweep_rank.h"
#include "sweeps/sweep_variants.h"
#include "systems/rule_text.h"
#include "tester/tests/synthetic_market.h"

namespace vt {
namespace {

// Two texts are parsed into the same SweepFile: the smallest one allowed, to pin the defaults,
// then one that sets every part. Since f is reused, the second half also shows that a parse
// replaces what an earlier one left: universes[0] must then be the random list, not the earlier
// "all".
TEST(SweepFile, ReadsEveryPartWithItsDefaults) {
  SweepFile f;
  ASSERT_TRUE(ParseSweepFile(R"({"systems": [2, 1]})", f).ok());
  // The list keeps the order written, 2 before 1. Sorting it would renumber the tests, because
  // systems are the outermost part of the run number.
  EXPECT_EQ(f.systems, (std::vector<int>{2, 1}));
  EXPECT_TRUE(f.grids.empty());
  // A part left out becomes a list of one default entry, not an empty list. The number of tests is
  // a product of the list lengths, so an empty list would leave nothing to run.
  ASSERT_EQ(f.universes.size(), 1u);
  EXPECT_EQ(f.universes[0].kind, UniverseKind::kAll);
  EXPECT_EQ(f.universes[0].given, "all");
  ASSERT_EQ(f.timeframes.size(), 1u);
  EXPECT_EQ(f.timeframes[0].kind, TimeFrameKind::kSpan);
  // The default matches what "-netProfit" would give: the key is held without its sign, and the
  // sign lives in largerIsBetter.
  EXPECT_EQ(f.rank.key, "netProfit");
  EXPECT_TRUE(f.rank.largerIsBetter);
  EXPECT_TRUE(f.account.empty());

  ASSERT_TRUE(ParseSweepFile(R"({"systems": [1],
      "vary": [{"system": 1, "class": "SELL SHORT", "rule": 2, "field": "value",
                "from": 0.1, "to": 0.5, "step": 0.1}],
      "universes": [{"random": 10, "new": true, "seed": 7}, {"exclude-groups": [30]}],
      "timeframes": [{"from": "88-01"}, {"weeks": "1:300"}, "except-final-year"],
      "account": "other.ini", "rank": "maxDrawdownPercent"})",
                             f)
                  .ok());
  ASSERT_EQ(f.grids.size(), 1u);
  // The name is built from class, rule number and field. It matters beyond messages, as Describe
  // uses it as the key of the value in a variant.
  EXPECT_EQ(f.grids[0].name, "SELL SHORT 2 value");
  // Classes are numbered from 1 in the order BUY, SELL, SELL SHORT, COVER SHORT, so SELL SHORT is
  // 3. The same number indexes ruleCount in a stored system.
  EXPECT_EQ(f.grids[0].ruleClass, 3);
  // Steps of 0.1 reach their end and are the decimals written, not their binary neighbours.
  EXPECT_EQ(f.grids[0].values, (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5}));
  EXPECT_EQ(f.universes[0].count, 10);
  EXPECT_TRUE(f.universes[0].newSet);
  EXPECT_EQ(f.universes[0].seed, 7u);
  // The universe keeps the JSON it was given, with its keys in their written order, so it can be
  // shown again unchanged.
  EXPECT_EQ(f.universes[0].given.dump(), R"({"random":10,"new":true,"seed":7})");  // as written
  EXPECT_EQ(f.universes[1].groups, (std::vector<int>{30}));
  EXPECT_EQ(f.timeframes[0].from, "88-01");
  // A range without "to" is accepted and its end stays empty; the parser fills in no month of its
  // own.
  EXPECT_TRUE(f.timeframes[0].to.empty());
  EXPECT_EQ(f.timeframes[1].firstWeek, 1);
  EXPECT_EQ(f.timeframes[1].lastWeek, 300);
  EXPECT_EQ(f.timeframes[2].kind, TimeFrameKind::kExceptFinalYear);
  EXPECT_EQ(f.account, "other.ini");
  EXPECT_EQ(f.rank.key, "maxDrawdownPercent");
  // "maxDrawdownPercent" was written without a leading "-", which means that the smallest figure
  // is the best one.
  EXPECT_FALSE(f.rank.largerIsBetter);
}

// Each text holds one fault, and its message is compared whole, so rewording a message or
// reordering the lists of expected names breaks this test. Places in the file count from 0, as in
// vary[0].values[1], while systems and rules keep their own numbers from 1.
TEST(SweepFile, RefusesABadFileNamingTheFieldAndTheProblem) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "feild": "length", "values": [5]}]})",
       "vary[0].feild: unknown field (expected one of system, class, rule, field, values, from, "
       "to, step)"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "width", "values": [5]}]})",
       "vary[0].field: \"width\" is not one of length, length2, value, lag"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": []}]})",
       "vary[0].values: the grid is empty"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": "5"}]})",
       "vary[0].values: expected a list of numbers, found a text"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [5, "x"]}]})",
       "vary[0].values[1]: expected a number, found a text"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 11, "field": "length", "values": [5]}]})",
       "vary[0].rule: 11 is out of range (1 to 10)"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "Buy", "rule": 1, "field": "length", "values": [5]}]})",
       "vary[0].class: \"Buy\" is not one of BUY, SELL, SELL SHORT, COVER SHORT"},
      {R"({"systems": [1], "vary": [{"system": 2, "class": "BUY", "rule": 1, "field": "length", "values": [5]}]})",
       "vary[0].system: 2 is not among \"systems\""},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "from": 20, "to": 5, "step": 5}]})",
       "vary[0].to: lies below \"from\": the grid is empty"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "from": 5, "to": 20, "step": 0}]})",
       "vary[0].step: must be greater than 0"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "from": 5, "to": 20}]})",
       "vary[0]: \"step\" is missing"},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [5], "step": 1}]})",
       "vary[0]: give either \"values\" or \"from\", \"to\" and \"step\""},
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "lag", "values": [1]},
                                    {"system": 1, "class": "BUY", "rule": 1, "field": "lag", "values": [2]}]})",
       "vary[1]: system 1 BUY 1 lag is varied twice"},
      {R"({"systems": []})", "systems: the list is empty"},
      {R"({"systems": [1.5]})", "systems[0]: expected a whole number, found 1.5"},
      {R"({"systems": [1, 1]})", "systems[1]: system 1 is listed twice"},
      {R"({"vary": []})", "systems: is missing"},
      {R"({"systems": [1], "universe": ["all"]})",
       "universe: unknown field (expected one of systems, vary, universes, timeframes, account, "
       "rank, settings)"},
      // The settings are checked as vttest.json is, the field named below "settings".
      {R"({"systems": [1], "settings": {"costs": {"slipage": 1}}})",
       "settings: costs.slipage: unknown field"},
      {R"({"systems": [1], "settings": {"costs": {"commissionPerShare": -1}}})",
       "settings: costs.commissionPerShare: a fee cannot be negative"},
      {R"({"systems": [1], "settings": [1]})", "settings: not a JSON object"},
      // A grid over a test setting: the field and each value checked as the settings file is.
      {R"({"systems": [1], "vary": [{"field": "costs.slipage", "values": [1]}]})",
       "vary[0].values[0]: costs.slipage: unknown field"},
      {R"({"systems": [1], "vary": [{"field": "costs.slippagePercent", "values": [0, 100]}]})",
       "vary[0].values[1]: costs.slippagePercent: 100 percent would sell for nothing"},
      {R"({"systems": [1], "vary": [{"field": "costs.slippagePercent", "system": 1, "values": [1]}]})",
       "vary[0].system: unknown field (expected one of field, values, from, to, step)"},
      {R"({"systems": [1], "vary": [{"field": "limits.maxPositions", "values": [2, 0]}]})",
       "vary[0].values[1]: limits.maxPositions: a limit of 0 allows no position; leave it out for "
       "none"},
      {R"({"systems": [1], "vary": [{"field": "sizing.shares", "from": 50, "to": 60, "step": 2.5}]})",
       "vary[0].values[1]: sizing.shares: not a whole number"},
      {R"({"systems": [1], "vary": [{"field": "costs.borrowFeePercent", "values": [1]},
                                    {"field": "costs.borrowFeePercent", "values": [2]}]})",
       "vary[1]: costs.borrowFeePercent is varied twice"},
      // A number too large for a double is refused as any other fault of the JSON (it ended the
      // program with an uncaught exception).
      {R"({"systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [1e400]}]})",
       "not JSON: number overflow parsing '1e400'"},
      {R"({"systems": [1], "universes": ["everything"]})",
       "universes[0]: \"everything\" is not a universe (\"all\", or an object such as {\"random\": "
       "10})"},
      {R"({"systems": [1], "universes": [{"random": 5, "tickers": ["IBM"]}]})",
       "universes[0]: give one of \"tickers\", \"random\", \"include-groups\", \"exclude-groups\" "
       "(or \"random\" with one of the groups)"},
      {R"({"systems": [1], "universes": [{"random": 5, "include-groups": [1], "exclude-groups": [2]}]})",
       "universes[0]: give one of \"tickers\", \"random\", \"include-groups\", \"exclude-groups\" "
       "(or \"random\" with one of the groups)"},
      {R"({"systems": [1], "universes": [{"include-groups": [1], "new": true}]})",
       "universes[0].new: only a random list takes it"},
      {R"({"systems": [1], "universes": [{"random": 5, "seed": 3}]})",
       "universes[0].seed: only a New list (\"new\": true) takes a seed"},
      {R"({"systems": [1], "universes": [{"tickers": ["IBM", 7]}]})",
       "universes[0].tickers[1]: expected a ticker, found a whole number"},
      {R"({"systems": [1], "timeframes": [{"from": "1988-01"}]})",
       "timeframes[0].from: \"1988-01\": expected YY-MM (for example 88-09)"},
      {R"({"systems": [1], "timeframes": [{"weeks": "300:1"}]})",
       "timeframes[0].weeks: \"300:1\": the first week must be 1 or more and not after the last"},
      {R"({"systems": [1], "rank": 5})",
       "rank: expected the name of a figure, such as \"-netProfit\", found a whole number"},
      {R"({"systems": [1], "account": ""})", "account: the file name is empty"},
      {R"([1, 2])", "the sweep file: expected an object, found a list"},
  };
  for (const auto& c : cases) {
    // A new SweepFile for each case keeps what a refused text may have filled in from reaching the
    // next one.
    SweepFile f;
    const Status s = ParseSweepFile(c.text, f);
    EXPECT_FALSE(s.ok()) << c.text;
    EXPECT_EQ(s.message(), c.message) << c.text;
  }
  SweepFile f;
  // A trailing comma is not JSON: the parser meets the brace at column 17 where it wants another
  // key. The text after "not JSON: " is the JSON library's own wording, so a library release that
  // rewords it would fail here.
  const Status s = ParseSweepFile(R"({"systems": [1],})", f);
  EXPECT_EQ(s.message(),
            "not JSON: parse error at line 1, column 17: syntax error while parsing object key - "
            "unexpected '}'; expected string literal");
}

// The rank names a number of the result or of its risk statistics; a refusal lists them once
// each, the risk figures a test may leave null among them (before, "sharpe" was accepted but not
// listed, and "closedTrades" was listed twice). A date is not a figure to rank by.
TEST(SweepRank, TheRankIsANumberOfTheResultAndARefusalListsThem) {
  // ordered_json keeps the keys as written, and the refusal below lists the figures in that order;
  // a sorting JSON type would change the expected message. closedTrades stands both at the top and
  // under "risk" so that listing it once is really put to the test.
  const auto sample = nlohmann::ordered_json::parse(
      R"({"system": 1, "title": "T", "netProfit": 0.0, "closedTrades": 0,
          "risk": {"closedTrades": 0, "sharpe": null, "maxDrawdownStartWeek": null,
                   "maxDrawdownStartDate": null}})");
  // Only the key is set, without any "-": the direction of the rank plays no part in whether the
  // figure exists.
  const auto rank = [](const std::string& key) {
    SweepRank r;
    r.key = key;
    return r;
  };
  // sharpe is found by its bare name although it sits inside "risk", and it counts as a number
  // although the sample holds null for it.
  EXPECT_TRUE(CheckRankKey(sample, rank("sharpe")).ok());
  EXPECT_TRUE(CheckRankKey(sample, rank("netProfit")).ok());
  EXPECT_TRUE(CheckRankKey(sample, rank("maxDrawdownStartWeek")).ok());
  // Three different reasons to refuse: a text, a date and an unknown name. The date is null in the
  // sample, just like maxDrawdownStartWeek, which is accepted, so the value alone cannot decide
  // the matter.
  for (const char* bad : {"title", "maxDrawdownStartDate", "netProfits"}) {
    EXPECT_EQ(CheckRankKey(sample, rank(bad)).message(),
              std::string("rank: \"") + bad +
                  "\" is not a figure of the results (one of system, netProfit, closedTrades, "
                  "sharpe, maxDrawdownStartWeek; \"-\" before it when larger is better)");
  }
}

// A system with rules whose sentences are known: a 10-week average crossing (BUY 1), a lagged
// quarterly earnings rule (BUY 2), a two-average crossing (SELL 1) and a stop loss (SELL 2).
StoredSystem SentenceSystem() {
  Rule average = SyntheticRule(183, 10, 0, 1, false);
  // Lengths are stored in weeks: 2 * 13 = 26 weeks are the two quarters of this rule.
  Rule earnings = SyntheticRule(171, 2 * 13, 5, 1, false, 6);
  earnings.periodWeeks = 13;
  // The lag is stored in weeks too, so 13 is one quarter. Both the length and the lag start at
  // values that the grids below do not contain, which makes a variation that was not applied
  // visible.
  earnings.lag = 13;
  Rule crossing = SyntheticRule(73, 5, 0, 2, false);
  crossing.length2 = 20;
  Rule stop = SyntheticRule(52, 0, -8, 2, true);
  StoredSystem s;
  // ruleCount is indexed by rule class: 1 is BUY, 2 is SELL. Class 3 is left alone, and the grid
  // check below relies on its count being 0.
  s.system.ruleCount[1] = 2;
  s.system.ruleCount[2] = 2;
  // The rules lie in one flat list, class after class, so SELL 2 is rules[3]: two BUY rules come
  // before it, then SELL 1. The order must agree with the counts set above.
  s.rules = {average, earnings, crossing, stop};
  // The sentence depends on the class as well as the rule, hence 1 for the two BUY rules and 2 for
  // the SELL rules. A rule added to the list needs this split moved with it.
  for (int i = 0; i < 4; ++i) s.rules[i].text = RecomposeStoredText(s.rules[i], i < 2 ? 1 : 2);
  return s;
}

// Builds a grid as if it had been read from a file, without the parser. This lets the tests below
// hand over values that do not suit the rule, such as a length of 2.5.
SweepGrid Grid(int ruleClass, int rule, SweepField field, std::vector<double> values,
               std::string name) {
  SweepGrid g;
  g.system = 1;
  g.ruleClass = ruleClass;
  g.rule = rule;
  g.field = field;
  g.values = std::move(values);
  g.name = std::move(name);
  // The place is put in front of every refusal, which is why each message expected from CheckGrids
  // starts with "vary[0]".
  g.where = "vary[0]";
  return g;
}

// The index of a variant is read like a number whose digits are the positions in the grids, the
// last grid being the lowest digit. Make turns it into a changed copy of the system, Describe into
// the values as the file gives them.
TEST(SweepVariants, TheCartesianProductOfTheGridsWithTheSentencesComposedAnew) {
  const StoredSystem stored = SentenceSystem();
  const SweepGrid length = Grid(1, 1, SweepField::kLength, {5, 20}, "BUY 1 length");
  const SweepGrid quarters = Grid(1, 2, SweepField::kLength, {1, 3, 4}, "BUY 2 length");
  const SweepGrid lag = Grid(1, 2, SweepField::kLag, {0, 2}, "BUY 2 lag");
  const SweepGrid stop = Grid(2, 2, SweepField::kValue, {-5}, "SELL 2 value");
  const SystemVariants variants(stored, {&length, &quarters, &lag, &stop});
  ASSERT_EQ(variants.Count(), 12u);  // 2 × 3 × 2 × 1

  // The last grid changes fastest: variant 9 is length 20, 3 quarters, lag 2 quarters.
  EXPECT_EQ(variants.Describe(9).dump(),
            R"({"BUY 1 length":20,"BUY 2 length":3,"BUY 2 lag":2,"SELL 2 value":-5})");
  const StoredSystem v = variants.Make(9);
  EXPECT_EQ(v.rules[0].length, 20);
  EXPECT_EQ(v.rules[0].text.Trimmed(),
            "PRICE of STOCK CROSSES UP thru a point 0%  ABOVE its 20 week moving avg");
  EXPECT_EQ(v.rules[1].length, 39);  // quarters are stored in weeks
  EXPECT_EQ(v.rules[1].lag, 26);
  EXPECT_EQ(v.rules[1].text.Trimmed(),
            "(Lagged 2 quarters) ANN'L EARNINGS of STOCK is MORE THAN a point 5%  ABOVE  3 "
            "quarters previous");
  EXPECT_EQ(v.rules[2], stored.rules[2]);  // not varied: left as stored
  EXPECT_EQ(v.rules[3].value, -5.0f);
  // The sentence says DECREASED by 5% while the value is -5: the sign is carried by the words, so
  // only the size is printed.
  EXPECT_EQ(v.rules[3].text.Trimmed(),
            "Take LOSS when stock has DECREASED by  5% from original price");

  // Variant 0 takes the first value of every grid: length 5, 1 quarter (13 weeks), lag 0 and stop
  // -5.
  const StoredSystem first = variants.Make(0);
  EXPECT_EQ(first.rules[0].length, 5);
  EXPECT_EQ(first.rules[1].length, 13);
  EXPECT_EQ(first.rules[1].lag, 0);
  // With a lag of 0 the sentence loses its "(Lagged ...)" opening altogether, so the text has to
  // be composed again and not merely have its numbers replaced.
  EXPECT_EQ(first.rules[1].text.Trimmed(),
            "ANN'L EARNINGS of STOCK is MORE THAN a point 5%  ABOVE  1 quarters previous");
  // Every variant is different, and the stored system itself is never changed.
  std::set<std::string> seen;
  // Twelve different descriptions from twelve indexes show that no combination is repeated and
  // none is left out.
  for (uint64_t i = 0; i < variants.Count(); ++i) seen.insert(variants.Describe(i).dump());
  EXPECT_EQ(seen.size(), 12u);
  EXPECT_EQ(variants.Stored().rules, stored.rules);
  // The widest variant reads furthest back: every length and lag at its largest.
  const StoredSystem widest = variants.Widest();
  // The largest value of each grid is taken: 20 weeks, 4 quarters (4 * 13 = 52 weeks) and a lag of
  // 2 quarters (26 weeks).
  EXPECT_EQ(widest.rules[0].length, 20);
  EXPECT_EQ(widest.rules[1].length, 52);
  EXPECT_EQ(widest.rules[1].lag, 26);

  // Without grids the product is empty and counts as 1, not 0, so a system that is not varied
  // still gets its one test, described by an empty object.
  const SystemVariants unvaried(stored, {});
  EXPECT_EQ(unvaried.Count(), 1u);
  EXPECT_EQ(unvaried.Describe(0).dump(), "{}");
  EXPECT_EQ(unvaried.Make(0).rules, stored.rules);
}

// What a grid may vary depends on the kind of rule it points at: whether the field exists there,
// and which range it has. Value may be 4 for BUY 1, but the stop loss SELL 2 only takes -999 to 0.
// One value out of range refuses the grid, and its index is named.
TEST(SweepVariants, GridsAreCheckedAgainstTheRulesTheyVary) {
  const struct {
    SweepGrid grid;
    const char* message;  // "" = accepted
  } cases[] = {
      {Grid(1, 3, SweepField::kLength, {5}, "BUY 3 length"),
       "vary[0].rule: 3 is out of range: system 1 has 2 BUY rules"},
      {Grid(3, 1, SweepField::kLength, {5}, "SELL SHORT 1 length"),
       "vary[0].rule: 1 is out of range: system 1 has 0 SELL SHORT rules"},
      {Grid(1, 1, SweepField::kLength2, {5}, "BUY 1 length2"),
       "vary[0].field: the rule (kind 183) has no length2"},
      {Grid(2, 2, SweepField::kLength, {5}, "SELL 2 length"),
       "vary[0].field: the rule (kind 52) has no length"},
      {Grid(2, 1, SweepField::kValue, {5}, "SELL 1 value"),
       "vary[0].field: the rule (kind 73) has no value"},
      {Grid(1, 1, SweepField::kLength, {10, 0}, "BUY 1 length"),
       "vary[0].values[1]: 0 is out of range for this rule (1 to 999)"},
      {Grid(1, 1, SweepField::kLength, {2.5}, "BUY 1 length"),
       "vary[0].values[0]: expected a whole number, found 2.5"},
      {Grid(2, 2, SweepField::kValue, {4}, "SELL 2 value"),  // a stop loss stays negative
       "vary[0].values[0]: 4 is out of range for this rule (-999 to 0)"},
      {Grid(1, 2, SweepField::kLag, {1000}, "BUY 2 lag"),
       "vary[0].values[0]: 1000 is out of range for this rule (0 to 999)"},
      {Grid(2, 1, SweepField::kLength2, {1, 999}, "SELL 1 length2"), ""},
      {Grid(1, 1, SweepField::kValue, {-2.5, 4}, "BUY 1 value"), ""},
  };
  SweepFile file;
  file.systems = {1};
  for (const auto& c : cases) {
    // The grid is replaced for each case, so it is the only one in the file and its place
    // "vary[0]" holds.
    file.grids = {c.grid};
    const Status s = CheckGrids(file, {SentenceSystem()});
    // An accepted grid leaves the message empty, so one comparison serves both outcomes.
    EXPECT_EQ(s.message(), c.message) << c.grid.name;
  }
}

TEST(SweepPlan, TestsAreNumberedSystemsByVariantsByUniversesByTimeFrames) {
  // System A with 2 variants, system B with 3; 2 universes; 3 time frames.
  const SweepCombinations c({2, 3}, 2, 3);
  // Variants add up over the systems before the multiplication: (2 + 3) × 2 × 3 = 30.
  ASSERT_EQ(c.Count(), 30u);
  // The expected order comes from plain nested loops, so it does not repeat the arithmetic that At
  // needs to go straight from a run number to its parts.
  std::vector<std::tuple<std::size_t, uint64_t, std::size_t, std::size_t>> expected;
  for (std::size_t s = 0; s < 2; ++s) {
    for (uint64_t v = 0; v < (s == 0 ? 2u : 3u); ++v) {
      for (std::size_t u = 0; u < 2; ++u) {
        for (std::size_t t = 0; t < 3; ++t) expected.emplace_back(s, v, u, t);
      }
    }
  }
  // Runs count from 1 while the four parts count from 0, hence expected[run - 1]. Run 12 is the
  // last test of system A (0, 1, 1, 2), and run 13 starts system B at (1, 0, 0, 0).
  for (uint64_t run = 1; run <= c.Count(); ++run) {
    const SweepRun r = c.At(run);
    EXPECT_EQ(r.run, run);
    EXPECT_EQ(std::make_tuple(r.system, r.variant, r.universe, r.timeframe), expected[run - 1])
        << run;
  }
}

TEST(SweepPlan, ShardsAreConsecutiveSlicesThatMakeUpTheWholeSweep) {
  // The counts go from an empty sweep to the largest one allowed; with 1000 shards that is where
  // multiplying a count by a shard number would come closest to overflowing.
  for (uint64_t count : {uint64_t{0}, uint64_t{1}, uint64_t{7}, uint64_t{1000}, kMostSweepTests}) {
    for (int n : {1, 3, 4, 15, 1000}) {
      // next is the run that the coming shard must start with. Checking it shard by shard rules
      // out both gaps and overlaps, which is what lets the output files be joined in shard order.
      uint64_t next = 1;
      for (int k = 1; k <= n; ++k) {
        const RunRange r = RunsOfShard(count, Shard{k, n});
        // This holds for empty shards too: with 1 test and 3 shards, a shard without a test still
        // starts at next and leaves it where it was.
        EXPECT_EQ(r.first, next) << count << " " << k << "/" << n;
        // Shard sizes differ by one at most: 7 tests in 3 shards give shards of 2 or 3.
        EXPECT_LE(r.Size(), count / n + 1);
        EXPECT_GE(r.Size(), count / n);
        next = r.first + r.Size();
      }
      // The last shard must end at the last run. For a count of 0, next never moves from 1.
      EXPECT_EQ(next, count + 1) << count << " / " << n;
    }
  }
  Shard s;
  EXPECT_TRUE(ParseShard("2/4", s).ok());
  EXPECT_EQ(s.index, 2);
  EXPECT_EQ(s.count, 4);
  // In turn: shards start at 1, K may not exceed N, the "/N" is required, nothing may follow the
  // number, letters are not numbers, and K may not be negative.
  for (const char* bad : {"0/4", "5/4", "2", "2/4x", "a/b", "-1/3"}) {
    EXPECT_EQ(ParseShard(bad, s).message(),
              std::string("--shard ") + bad + ": expected K/N with 1 <= K <= N (for example 2/4)");
  }
}

}  // namespace
}  // namespace vt
