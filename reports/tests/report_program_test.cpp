// The program as a user drives it: every menu item, the quick tour, F10 and the messages that
// take the place of reports when the files are missing or damaged.
#include "reports/report_program.h"

#include <algorithm>

#include "data/record_file.h"
#include "data/results_files.h"
#include "reports/tests/report_test_support.h"

namespace vt {
namespace {

class ReportProgramTest : public ReportTest {
 protected:
  int Run(const std::string& keys, const std::string& argument = "") {
    UseKeys(keys);
    ReportOptions options;
    options.argument = argument;
    options.helpFile = VT_REPORTS_HELP_FILE;
    options.directory = dir_.Path();
    try {
      return RunReportProgram(*console_, options);
    } catch (const EndProgram& end) {
      ended_ = true;
      return end.status;
    }
  }
  const std::vector<std::string>& Screens() { return console_->ScreensAtKeys(); }
  // The screen at the n-th key wait (from 0) compared with a golden file.
  std::string GoldenAtKey(std::size_t n, const std::string& name) {
    const std::string path = GoldenPath(name);
    if (std::getenv("VANTREL_UPDATE_GOLDEN") != nullptr) {
      WriteFileAtomically(path, Screens().at(n));
      return "";
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return "cannot read " + path;
    return CompareGoldenScreens(std::string(bytes.begin(), bytes.end()), Screens().at(n));
  }
  std::size_t ScreensShowing(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(Screens().begin(), Screens().end(),
                      [&](const std::string& s) { return s.find(text) != std::string::npos; }));
  }
  bool ended_ = false;
};

TEST_F(ReportProgramTest, EveryMenuItemInOneRun) {
  // The screen at each key wait, by its number in the run.
  const std::string keys =
      "1"                           //  0 main menu: overall summaries
      "1{PgDn}{Esc}"                //  1 trade types: all trades, 2 .. 3 its pages
      "2{Esc}"                      //  4, 5 closed
      "3{PgDn}{Esc}"                //  6, 7 .. 8 open, with its positions
      "4{Esc}5{Esc}{Esc}"           //  9 .. 13 long, short, back
      "2{Esc}"                      // 14, 15 the statement, on the page left by the last report
      "3{Enter}{Idle}{Esc}{Esc}"    // 16, 17 the stock list, 18 CHAR's chart, 19 the list, back
      "4{Down*2}{Enter}{Esc}{Esc}"  // 20, 21 .. 23 the group list, 24 group 97, 25 back
      "5{Esc}"                      // 26, 27 the trades
      "6{PgUp}{Esc}"                // 28, 29 the years from 1998, 30 back to 2000
      "7"
      "1{Space}"
      "2{Space}"
      "{Esc}"               // 31, 32 the review menu, 33 rules, 35 account
      "{F1}{Space}{Space}"  // 37, 38 help on the main menu, 39 its second part
      "{Esc}";              // 40 leave
  EXPECT_EQ(Run(keys), 0);
  EXPECT_EQ(console_->Inner().KeysLeft(), 0u);
  ASSERT_EQ(Screens().size(), 41u);
  EXPECT_EQ(GoldenAtKey(0, "program_main_menu.txt"), "");
  EXPECT_EQ(GoldenAtKey(1, "program_trade_type_menu.txt"), "");
  EXPECT_NE(Screens()[3].find("ALL TRADES"), std::string::npos);
  EXPECT_NE(Screens()[8].find("Open Positions"), std::string::npos);
  EXPECT_NE(Screens()[12].find("SHORT TRADES"), std::string::npos);
  EXPECT_NE(Screens()[15].find("FINAL ACCOUNT STATEMENT"), std::string::npos);
  EXPECT_NE(Screens()[15].find("Page  1 of 2"), std::string::npos);
  EXPECT_EQ(GoldenAtKey(17, "program_stock_list.txt"), "");
  EXPECT_EQ(console_->GraphicsModesAtKeys()[18], 9);  // the chart with its trade list
  EXPECT_EQ(console_->GraphicsModesAtKeys()[19], 0);
  EXPECT_EQ(GoldenAtKey(21, "program_group_list.txt"), "");
  EXPECT_NE(Screens()[24].find("GROUP 97"), std::string::npos);
  EXPECT_NE(Screens()[27].find("DETAILS TRADE BY TRADE"), std::string::npos);
  EXPECT_NE(Screens()[30].find("Trades Closed in 2000"), std::string::npos);
  EXPECT_EQ(GoldenAtKey(33, "program_rule_review.txt"), "");
  EXPECT_EQ(GoldenAtKey(35, "program_account_review.txt"), "");
  EXPECT_NE(Screens()[38].find("These reports show the results of the last test"),
            std::string::npos);
  // The statistics pass ran once, before the first report.
  const auto& presented = console_->ScreensPresented();
  EXPECT_EQ(std::count_if(presented.begin(), presented.end(),
                          [](const std::string& s) {
                            return s.find("Preparing Summaries...") != std::string::npos;
                          }),
            1);
  EXPECT_EQ(Printed(), "");
}

// A test that ran with extended settings shows its costs below the account.
class ReportProgramWithSettingsTest : public ReportProgramTest {
 protected:
  ReportProgramWithSettingsTest() {
    TestSettings settings;
    settings.costs.commissionFixed = 4.95F;
    settings.costs.commissionPerShare = 0.005F;
    settings.costs.commissionMinimum = 1;
    settings.costs.commissionMaximum = 29.95F;
    settings.costs.slippageRange = 0.25F;
    settings.costs.borrowFeePercent = 3;
    fixture_.inputs.testSettings = settings;
  }
};

TEST_F(ReportProgramWithSettingsTest, TheAccountReviewShowsTheTestSettings) {
  EXPECT_EQ(Run("72{Space}{Esc}{Esc}"), 0);
  EXPECT_EQ(console_->Inner().KeysLeft(), 0u);
  ASSERT_EQ(Screens().size(), 5u);
  EXPECT_EQ(GoldenAtKey(2, "program_account_review_settings.txt"), "");
}

// Sizing, limits and the ranking take a line each below the costs.
class ReportProgramWithSizingTest : public ReportProgramTest {
 protected:
  explicit ReportProgramWithSizingTest(const char* costs = R"({"slippagePercent": 0.1})") {
    TestSettings settings;
    const std::string text = std::string(R"({"costs": )") + costs + R"(,
        "sizing": {"riskAmount": 500, "riskMultiple": 2, "rangeWeeks": 8, "lotSize": 10},
        "limits": {"maxPositions": 10, "maxShort": 3, "maxPercentInPosition": 15},
        "choice": {"rankBy": "volume", "object": "stockVsMarket", "changeWeeks": 13}})";
    EXPECT_TRUE(ParseTestSettings(text, "vttest.json", settings).ok());
    fixture_.inputs.testSettings = settings;
  }
};

TEST_F(ReportProgramWithSizingTest, TheAccountReviewShowsSizingLimitsAndRanking) {
  EXPECT_EQ(Run("72{Space}{Esc}{Esc}"), 0);
  ASSERT_EQ(Screens().size(), 5u);
  EXPECT_EQ(GoldenAtKey(2, "program_account_review_sizing.txt"), "");
}

// Six costs and the three: the lines beyond the screen's last row are named there.
class ReportProgramWithManySettingsTest : public ReportProgramWithSizingTest {
 protected:
  ReportProgramWithManySettingsTest()
      : ReportProgramWithSizingTest(R"({"commissionFixed": 4.95, "commissionPerShare": 0.005,
          "commissionPercent": 0.1, "commissionMinimum": 1, "commissionMaximum": 29.95,
          "borrowFeePercent": 3})") {}
};

TEST_F(ReportProgramWithManySettingsTest, SettingsBeyondTheLastRowAreNamedThere) {
  EXPECT_EQ(Run("72{Space}{Esc}{Esc}"), 0);
  ASSERT_EQ(Screens().size(), 5u);
  const std::string review = Screens()[2];
  EXPECT_NE(review.find("Size of each position"), std::string::npos) << review;
  EXPECT_NE(review.find("More test settings: reportgn --json shows them all"), std::string::npos);
  EXPECT_EQ(review.find("Signals ranked by"), std::string::npos);
}

TEST_F(ReportProgramTest, F10OnASubMenuAsksFirst) {
  // Esc on the trade-type menu returns to the main menu; F10 there asks, N keeps the menu,
  // Y ends the program.
  EXPECT_EQ(Run("1{Esc}1{F10}N{F10}Y"), 0);
  EXPECT_EQ(console_->Inner().KeysLeft(), 0u);
  EXPECT_NE(Screens()[4].find("Are You Sure?"), std::string::npos);
  EXPECT_NE(Screens()[5].find("SELECTION OF TYPE OF TRADE"), std::string::npos);
  // Esc on the main menu leaves without a question.
  EXPECT_EQ(Run("{Esc}1"), 0);
  EXPECT_EQ(console_->Inner().KeysLeft(), 1u);
}

TEST_F(ReportProgramTest, QuickTourShowsThreeReports) {
  // The chart polls the keyboard while it draws: {Idle} keeps the next keys for its waits.
  EXPECT_EQ(Run("{Space*6}{Idle}{Space*6}", "D"), 0);
  EXPECT_FALSE(ended_);
  EXPECT_EQ(console_->Inner().KeysLeft(), 0u);
  // The main menu with the narration, the trade-type menu, the two pages of all trades, the
  // main menu, the stock list, the chart's two waits, the main menu, the three year pages.
  ASSERT_EQ(Screens().size(), 12u);
  EXPECT_NE(Screens()[0].find("While the bottom-line results"), std::string::npos);
  EXPECT_NE(Screens()[2].find("QUICK TOUR - PRESS ANY KEY"), std::string::npos);
  EXPECT_NE(Screens()[3].find("Page  2 of 2"), std::string::npos);
  EXPECT_NE(Screens()[5].find("Stock Selection Menu"), std::string::npos);
  EXPECT_EQ(console_->GraphicsModesAtKeys()[6], 9);
  EXPECT_EQ(console_->GraphicsModesAtKeys()[7], 9);
  EXPECT_NE(Screens()[11].find("Trades Closed in 2000"), std::string::npos);
}

// The year pages paint the whole frame as the other reports do: the menu's prompt on row 24
// ("Type choice or select ...") does not stay under a report page, nor beside the tour's banner.
TEST_F(ReportProgramTest, YearPagesLeaveNoMenuPromptBehind) {
  EXPECT_EQ(Run("6{Esc}{Esc}"), 0);
  ASSERT_EQ(Screens().size(), 3u);
  EXPECT_NE(console_->RowAtKey(1, 2).find("Trades Closed in 1998"), std::string::npos);
  EXPECT_EQ(console_->RowAtKey(1, 24), std::string(80, ' '));
  EXPECT_EQ(GoldenAtKey(1, "program_year_page.txt"), "");
  EXPECT_EQ(Run("{Space*6}{Idle}{Space*6}", "D"), 0);
  ASSERT_EQ(Screens().size(), 12u);
  EXPECT_EQ(console_->RowAtKey(9, 24),
            "    QUICK TOUR - PRESS ANY KEY TO MOVE TO NEXT SELECTION OR F10 TO JUMP AHEAD   ");
  EXPECT_EQ(GoldenAtKey(9, "program_tour_year_page.txt"), "");
}

TEST_F(ReportProgramTest, F10AtTheFirstTourPauseEndsAtOnce) {
  Run("{F10}{Space*5}", "D");
  EXPECT_TRUE(ended_);
  EXPECT_EQ(Screens().size(), 1u);
  EXPECT_EQ(console_->Inner().KeysLeft(), 5u);
}

TEST_F(ReportProgramTest, MissingOrDamagedFilesAreSaidNotCrashedOn) {
  const struct {
    const char* what;
    void (*damage)(const std::string& dir);
    const char* message;
  } cases[] = {
      {"no test", [](const std::string& d) { ASSERT_TRUE(RemoveTestResults(d)); },
       "No systems tested.  You Must Create and Test a system first."},
      {"a summary lost beside its trades",
       [](const std::string& d) { WriteBytes(JoinPath(d, "reptin.vtd"), {}); },
       "reptin.vtd: the summary of the test is missing"},
      {"cut transactions",
       [](const std::string& d) {
         WriteBytes(JoinPath(d, "reptin2.vtd"), {1, 2, 3});
       },
       "reptin2.vtd: length 3 is not"},
      {"no database", [](const std::string& d) { RemoveFileIfPresent(JoinPath(d, "wkly.vtd")); },
       "wkly.vtd"},
      {"damaged systems",
       [](const std::string& d) {
         WriteBytes(JoinPath(d, "sys1db.vtd"), {1, 2, 3});
       },
       "The system files are damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteReportFixture(dir_.Path(), fixture_));
    c.damage(dir_.Path());
    EXPECT_EQ(Run(""), 1);
    ASSERT_EQ(Screens().size(), 1u);
    EXPECT_NE(Screens()[0].find(c.message), std::string::npos) << Screens()[0];
    EXPECT_NE(Screens()[0].find("Hit any key to continue"), std::string::npos);
    // Only a printer that cannot be written gets the printer's prompt.
    EXPECT_EQ(Screens()[0].find("Printer not ready"), std::string::npos);
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A tested system deleted since the test (the next one now holds its number): the reviews and
// the report pages show it as it was tested, and say that the system files no longer hold it.
TEST_F(ReportProgramTest, ASystemDeletedSinceTheTestIsShownAsTested) {
  StoredSystem next;
  next.system.title.Assign("NEXT SYSTEM");
  next.system.ruleCount[kBuy] = 1;
  next.rules.resize(1);
  next.rules[0].text.Assign("A RULE OF THE NEXT SYSTEM");
  int number = 0;
  ASSERT_TRUE(AppendSystem(dir_.Path(), next, number).ok());
  ASSERT_TRUE(
      WriteReportResultsAsTested(dir_.Path(), fixture_.inputs, FixtureSystem(fixture_)).ok());
  RewritePlan drop;
  drop.kind = RewritePlan::Kind::kDeleteSystem;
  drop.systemNumber = 1;
  ASSERT_TRUE(SystemFileRewrite(dir_.Path(), drop).ok());

  Run("{F7}{Esc}11{Esc}{Esc}{Esc}");
  const std::string asTested = "Fixture swing system  (no longer in the system files)";
  EXPECT_GE(ScreensShowing(asTested), 2u);  // the review and the summaries' subtitle
  EXPECT_GE(ScreensShowing("crosses UP thru its 10 week moving avg"), 1u);
  EXPECT_EQ(ScreensShowing("NEXT SYSTEM"), 0u);
  EXPECT_EQ(ScreensShowing("A RULE OF THE NEXT SYSTEM"), 0u);
}

}  // namespace
}  // namespace vt
