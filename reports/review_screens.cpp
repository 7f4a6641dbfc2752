// The two review screens: the tested system's rules, and the account set-up in effect when the
// system was tested. Both are shown on the screen only.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/test_settings.h"
#include "reports/report_session.h"
#include "screen/prompts.h"
#include "screen/views/rule_listing.h"
#include "screen/zones.h"
#include "text/number_text.h"

namespace vt {

namespace {

// The costs a test ran with beyond the account, one line each, only those that differ from the
// account alone.
std::vector<std::pair<std::string, std::string>> TestSettingsLines(const TestSettings& t) {
  // The account's own commission is not repeated here; ReviewAccountSetUp shows it as item 4 of
  // its list.
  const CostSettings& c = t.costs;
  std::vector<std::pair<std::string, std::string>> lines;
  // The fixed part and the maximum are optional values, so they are tested for being set and not
  // for being other than zero: a fixed part set to 0 still gets its line, while a plain setting of
  // 0 gets none.
  if (c.commissionFixed)
    lines.emplace_back("Commission per trade, fixed part", "$" + NumberText(*c.commissionFixed));
  if (c.commissionPerShare != 0)
    lines.emplace_back("Commission per share", "$" + NumberText(c.commissionPerShare));
  if (c.commissionPercent != 0)
    lines.emplace_back("Commission, percent of trade value", NumberText(c.commissionPercent) + "%");
  if (c.commissionMinimum != 0)
    lines.emplace_back("Minimum commission per trade", "$" + NumberText(c.commissionMinimum));
  if (c.commissionMaximum)
    lines.emplace_back("Maximum commission per trade", "$" + NumberText(*c.commissionMaximum));
  if (c.slippagePercent != 0)
    lines.emplace_back("Slippage, percent of price", NumberText(c.slippagePercent) + "%");
  if (c.slippageRange != 0)
    lines.emplace_back("Slippage, fraction of week's range", NumberText(c.slippageRange));
  if (c.borrowFeePercent != 0)
    lines.emplace_back("Annual fee on short positions", NumberText(c.borrowFeePercent) + "%");
  // Sizing, limits and ranking, one line each; numbers inside a phrase without their sign's
  // blank.
  const auto join = [](std::string& text, const std::string& part) {
    // The comma goes before each part but the first, so a phrase comes out right whichever of its
    // parts are left out.
    text += (text.empty() ? "" : ", ") + part;
  };
  // Takes off one leading blank only; a text that starts with anything else, such as a minus sign,
  // is returned whole.
  const auto plainNumber = [](double x) {
    const std::string text = NumberText(x);
    return text.empty() || text[0] != ' ' ? text : text.substr(1);
  };
  const SizingSettings& z = t.sizing;
  // The parts are joined in this fixed order and those at zero are left out. With 10 percent of
  // the balance and lots of 100 the line reads "10% of balance, lots of 100".
  if (z.Extended()) {
    std::string size;
    if (z.targetAmount) join(size, "$" + plainNumber(*z.targetAmount));
    if (z.percentOfBalance > 0) join(size, plainNumber(z.percentOfBalance) + "% of balance");
    if (z.shares > 0) join(size, plainNumber(z.shares) + " shares");
    // The multiple and the weeks are shown only together with a risk amount: 500, 2 and 10 give
    // "$500 risk / 2 x range of 10 wks".
    if (z.riskAmount > 0) {
      join(size, "$" + plainNumber(z.riskAmount) + " risk / " + plainNumber(z.riskMultiple) +
                     " x range of " + plainNumber(z.rangeWeeks) + " wks");
    }
    if (z.lotSize > 0) join(size, "lots of " + plainNumber(z.lotSize));
    if (z.minimumPosition > 0) join(size, "at least $" + plainNumber(z.minimumPosition));
    lines.emplace_back("Size of each position", size);
  }
  const PositionLimits& l = t.limits;
  // A limit of zero adds no part: 10 positions with 6 long and no short limit read "10 open, 6
  // long".
  if (l.Extended()) {
    std::string most;
    if (l.maxPositions > 0) join(most, plainNumber(l.maxPositions) + " open");
    if (l.maxLong > 0) join(most, plainNumber(l.maxLong) + " long");
    if (l.maxShort > 0) join(most, plainNumber(l.maxShort) + " short");
    if (l.maxPercentInPosition > 0) join(most, plainNumber(l.maxPercentInPosition) + "% in one");
    lines.emplace_back("Most positions", most);
  }
  const CandidateChoice& k = t.choice;
  if (k.Extended()) {
    std::string by;
    // A random ranking is described by its seed alone; the variable, the change and the direction
    // are not shown for it.
    if (k.rankBy == RankBy::kRandom) {
      by = "random, seed " + plainNumber(k.seed);
    } else {
      // Indexed by the object's number. The range test below keeps the index within the table, and
      // a number outside 1 to 5 gives an empty name.
      const char* const whose[] = {"", "stock", "group", "", "stock vs group", "stock vs market"};
      const int object = Index(k.object);
      by = std::string(RankVariableName(k.variable)) + " of " +
           (object >= 1 && object <= 5 ? whose[object] : "");
      // For a stock variable with a change over 4 weeks, highest first, the phrase ends "of stock,
      // change 4 wks, highest".
      if (k.changeWeeks > 0) by += ", change " + plainNumber(k.changeWeeks) + " wks";
      by += k.lowestFirst ? ", lowest" : ", highest";
    }
    lines.emplace_back("Signals ranked by", by);
  }
  return lines;
}

}  // namespace

// Without a copy in the results the rules are read by number from the system files, and no
// catalogue note goes with them.
RuleSource TestedRuleSource(const TestedResults& r) {
  if (!r.tested.fromCopy) return RuleSource::FromFiles(r.directory, r.systemNumber);
  return RuleSource::InMemory(r.tested.system, CatalogueNote(r.tested.match));
}

// Shows the rules page by page under the system's title. The loop ends when the page number
// becomes 0; nothing in its body assigns the number, so it is the paging calls that change it.
void ReviewSystemRules(ScreenContext& ctx, const TestedResults& results) {
  ClearRows(ctx, 24, 25);
  PrintRow(ctx, results.systemTitle, 2, 1);
  PrintRow(ctx, "Any key to continue", 24, 0);
  // Chosen once before the loop, so that all pages come from the same source.
  const RuleSource source = TestedRuleSource(results);
  int page = 1;
  while (page != 0) {
    const int pages = ShowRulePage(ctx, source, page);
    PageRules(ctx, page, pages);
  }
}

// Writes the seven account values in rows 8 to 14 and the test settings, if there are any, from
// row 16, then waits for a key. It shows the account stored with the results, not the current
// settings.
void ReviewAccountSetUp(ScreenContext& ctx, const ReportInputs& inputs) {
  const AccountSettings& a = inputs.summary.testedAccount;
  const ScreenConfig& c = ctx.config;
  TextScreen& screen = ctx.Screen();
  ClearRows(ctx, 3, 25);
  screen.Locate(3, 1);
  screen.SetColour(c.headingFg, c.headingBg);
  PrintCentred(ctx, "ACCOUNT SET UP PARAMETERS IN EFFECT WHEN TESTED");
  screen.SetColour(c.textFg, c.textBg);
  // The print area is narrowed to rows 6 to 18 for this one clear and reset at once, because the
  // settings can reach row 23 and the key prompt stands on row 24.
  screen.SetPrintArea(6, 18);
  screen.ClearPrintArea();
  screen.ResetPrintArea();
  // The two rates are stored as fractions and multiplied by 100 here: 0.05 is shown as 5%. The
  // borrow answer is printed as its stored text.
  const std::pair<const char*, std::string> lines[] = {
      {"1) Intial Balance:", "$" + NumberText(a.initialBalance)},
      {"2) Cash added to account weekly", "$" + NumberText(a.weeklyInvestment)},
      {"3) Target investment per trade", "$" + NumberText(a.targetInvestment)},
      {"4) Commission per trade", "$" + NumberText(a.commission)},
      {"5) Borrow when cash depleted", a.borrowText.Raw()},
      {"6) Annual interest rate paid on borrowed money", NumberText(100.0 * a.borrowRate) + "%"},
      {"7) Annual interest rate earned on uninvested cash", NumberText(100.0 * a.cashRate) + "%"},
  };
  int row = 8;
  for (const auto& [label, value] : lines) {
    screen.Locate(row, 1);
    screen.Print(label);
    screen.Locate(row, 60);
    screen.Print(value);
    ++row;
  }
  // The test settings below the account, from row 16, when the test ran with them: the costs
  // (at most seven lines: the two slippages exclude each other), then a line each for sizing,
  // limits and ranking. Lines beyond row 23 are named on that row.
  if (inputs.testSettings) {
    row = 16;
    const auto settings = TestSettingsLines(*inputs.testSettings);
    for (std::size_t i = 0; i < settings.size(); ++i, ++row) {
      screen.Locate(row, 1);
      // Row 23 is reached at i = 7, the eighth line. With exactly eight lines it is printed as
      // usual; with nine or ten the notice takes its place and the loop stops, which keeps row 24
      // free for the prompt.
      if (row == 23 && i + 1 < settings.size()) {
        screen.Print("More test settings: reportgn --json shows them all");
        break;
      }
      const auto& [label, value] = settings[i];
      screen.Print(label);
      // A value longer than the column of values starts further left, after its label.
      const int first = static_cast<int>(label.size()) + 3;
      // Values start at column 60 when they fit. One of 30 characters starts at 50. One of 60
      // would need column 20, but after the 21 characters of "Size of each position" it starts at
      // 24.
      const int column = std::max(first, std::min(60, 80 - static_cast<int>(value.size())));
      screen.Locate(row, column);
      // Cuts the value so that it ends at column 79 at the latest: from column 24 at most 56
      // characters are printed.
      screen.Print(value.substr(0, static_cast<std::size_t>(80 - column)));
    }
  }
  screen.Locate(24, 1);
  HitAnyKey(ctx);
}

}  // namespace vt
