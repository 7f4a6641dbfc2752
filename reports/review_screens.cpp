// The two review screens: the tested system's rules, and the account set-up in effect when the
// system was tested. Both are shown on the screen only.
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
  const CostSettings& c = t.costs;
  std::vector<std::pair<std::string, std::string>> lines;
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
  return lines;
}

}  // namespace

RuleSource TestedRuleSource(const TestedResults& r) {
  if (!r.tested.fromCopy) return RuleSource::FromFiles(r.directory, r.systemNumber);
  return RuleSource::InMemory(r.tested.system, CatalogueNote(r.tested.match));
}

void ReviewSystemRules(ScreenContext& ctx, const TestedResults& results) {
  ClearRows(ctx, 24, 25);
  PrintRow(ctx, results.systemTitle, 2, 1);
  PrintRow(ctx, "Any key to continue", 24, 0);
  const RuleSource source = TestedRuleSource(results);
  int page = 1;
  while (page != 0) {
    const int pages = ShowRulePage(ctx, source, page);
    PageRules(ctx, page, pages);
  }
}

void ReviewAccountSetUp(ScreenContext& ctx, const ReportInputs& inputs) {
  const AccountSettings& a = inputs.summary.testedAccount;
  const ScreenConfig& c = ctx.config;
  TextScreen& screen = ctx.Screen();
  ClearRows(ctx, 3, 25);
  screen.Locate(3, 1);
  screen.SetColour(c.headingFg, c.headingBg);
  PrintCentred(ctx, "ACCOUNT SET UP PARAMETERS IN EFFECT WHEN TESTED");
  screen.SetColour(c.textFg, c.textBg);
  screen.SetPrintArea(6, 18);
  screen.ClearPrintArea();
  screen.ResetPrintArea();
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
  // The test settings below the account, from row 16 (at most seven lines: the two slippages
  // exclude each other), when the test ran with them.
  if (inputs.testSettings) {
    row = 16;
    for (const auto& [label, value] : TestSettingsLines(*inputs.testSettings)) {
      screen.Locate(row, 1);
      screen.Print(label);
      screen.Locate(row, 60);
      screen.Print(value);
      ++row;
    }
  }
  screen.Locate(24, 1);
  HitAnyKey(ctx);
}

}  // namespace vt
