// `reportgn --json` against the report screens: the pages of the overall summary, the final
// account statement, the year-by-year summary and the industry-group summary, as the report
// program draws them for the fixture, line by line against the document's figures. A figure on a
// page is rounded by its picture (money to the cent, percentages to a tenth, amounts invested to
// the dollar) and the document's to the cent or four decimals, so they agree within the
// picture's last digit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tests/fixture_database.h"
#include "exports/report_json.h"
#include "exports/tests/export_fixture.h"
#include "reports/paged_report.h"

namespace vt {
namespace {

// What a column of a line shows and where its value is in the document.
struct Shown {
  // Levels are separated by dots and array elements are given by index, as in
  // "years.0.closed.all.closed.count"; ExpectShown turns this into a JSON pointer. An empty path
  // switches the check off.
  std::string path;    // "" when the column shows nothing to check
  // Travels with the path rather than with the column, because one column shows counts on some
  // lines and percentages or dates on others. It picks the tolerance, and "date" picks a text
  // search in place of a numeric comparison.
  std::string format;  // count, money, dollars, percent, date
};
// The label must equal the text at column 2 exactly, since ExpectPage uses it to find the line.
struct ExpectedLine {
  std::string label;
  Shown count;  // column 55 (column 73 for the statement's count, 58 for the dates tested)
  Shown value;  // column 67
};

// With its empty path, ExpectShown returns before it reads the column, so a blank column never
// reaches the number parser.
const Shown kNone{"", ""};
Shown Count(const std::string& path) {
  return {path, "count"};
}
Shown Money(const std::string& path) {
  return {path, "money"};
}
Shown Percent(const std::string& path) {
  return {path, "percent"};
}

// Net profit lines of a cell: its count and net profit.
ExpectedLine NetProfit(const std::string& label, const std::string& cell) {
  // The cell is a path prefix: "trades.all.closed" gives "trades.all.closed.count" and
  // "trades.all.closed.netProfit".
  return {label, Count(cell + ".count"), Money(cell + ".netProfit")};
}
// Average lines of a cell: its percent profit and average profit.
ExpectedLine Average(const std::string& label, const std::string& cell) {
  // The percentage goes into the member named count because that member stands for the left
  // column, whatever kind of figure the line prints there.
  return {label, Percent(cell + ".percentProfit"), Money(cell + ".averageProfit")};
}

// "30-SEP-88" of an ISO date.
std::string ReportDate(const std::string& iso) {
  // Indexed from zero, hence the 1 taken off the month below.
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // "1988-09-30" splits into "30", month 9 (index 8, SEP) and "88". The positions are fixed, so
  // the date needs a four-digit year and zero-padded month and day, with a month from 01 to 12.
  // std::stoi reads decimal by default, so "08" and "09" are not taken as octal.
  return iso.substr(8, 2) + "-" + kMonths[std::stoi(iso.substr(5, 2)) - 1] + "-" + iso.substr(2, 2);
}

// The number a picture shows: "   $1,054.50", "-$350.00", "(   13)", "  46.2% (6/13)".
double PictureNumber(std::string text) {
  // The fraction after a percentage has to go first: "46.2% (6/13)" would otherwise collapse to
  // 46.2613 once the other characters are dropped.
  const std::size_t counts = text.find("% (");
  if (counts != std::string::npos) text.resize(counts);
  // Dropping everything but digits, point and minus removes padding, dollar signs and thousands
  // commas, so "$1,054.50" becomes 1054.50. Parentheses are dropped too and do not mean a
  // negative: "(   13)" is 13.
  std::string digits;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') digits += c;
  }
  // Text without a digit makes std::stod throw, so a blank column fails the test instead of
  // passing as zero.
  return std::stod(digits);
}

// Half the picture's last digit, plus a margin for the document's own rounding: 46.2% against
// 46.1538 differs by 0.0462 and passes. Money gets a whole cent because both sides are rounded to
// the cent. Counts must match exactly, and a format not named here is held to the money tolerance.
double Tolerance(const std::string& format) {
  if (format == "count") return 0;
  if (format == "percent") return 0.05 + 1e-4;
  if (format == "dollars") return 0.5 + 0.01;
  return 0.01 + 1e-6;
}

// The text of the piece of a line at a column ("" when none).
std::string PieceAt(const ReportLine& line, int column) {
  // The column must match exactly, so a piece that starts one column away is not found; if two
  // pieces start at the same column, the first is taken.
  for (const ReportPiece& p : line.pieces) {
    if (p.column == column) return p.text;
  }
  return "";
}

// Checks one column of one line. The trace puts the page, the label, the path and the text as
// drawn into a failure message.
void ExpectShown(const nlohmann::json& json, const std::string& where, const std::string& text,
                 const Shown& shown) {
  if (shown.path.empty()) return;
  SCOPED_TRACE(where + ": " + shown.path + " shown as \"" + text + "\"");
  // "years.0.closed" becomes "/years/0/closed", where the 0 selects an array element. This relies
  // on no key containing a dot itself.
  std::string pointer = "/" + shown.path;
  for (char& c : pointer) c = c == '.' ? '/' : c;
  // at() throws when the path does not exist, so a misspelt path or a renamed key fails the test
  // instead of skipping the figure.
  const nlohmann::json& value = json.at(nlohmann::json::json_pointer(pointer));
  if (shown.format == "date") {
    // A search, not an equality, so other text may stand in the same column; the dates tested are
    // checked as two dates in one piece.
    EXPECT_NE(text.find(ReportDate(value.get<std::string>())), std::string::npos);
  } else {
    // get<double> throws on a null, so a path listed here must hold a number in the fixture's
    // document.
    EXPECT_NEAR(PictureNumber(text), value.get<double>(), Tolerance(shown.format));
  }
}

// Checks the labelled lines of a page, in order, against the expected lines.
void ExpectPage(const nlohmann::json& json, const std::string& name, const ReportPage& page,
                const std::vector<ExpectedLine>& expected, int countColumn = 55) {
  // Index of the expected line being waited for; it moves only on a match, which is what enforces
  // the order.
  std::size_t next = 0;
  for (const ReportLine& line : page.lines) {
    const std::string label = PieceAt(line, 2);
    // Page lines that are not expected are passed over. The bound is tested first because lines
    // may follow the last match. An expected label that is absent or out of order holds the index
    // there, and the lines after it go unchecked.
    if (next >= expected.size() || label != expected[next].label) continue;
    const ExpectedLine& e = expected[next++];
    const std::string where = name + " \"" + e.label + "\"";
    ExpectShown(json, where, PieceAt(line, countColumn), e.count);
    ExpectShown(json, where, PieceAt(line, 67), e.value);
  }
  // The message is built only on failure, when next is still below the size, so the index into
  // expected is valid.
  EXPECT_EQ(next, expected.size()) << name << ": line \"" << expected[next].label << "\" missing";
}

TEST(ExportsJson, AgreesWithTheReportScreens) {
  TemporaryDirectory dir;
  const ExportData data = LoadExportFixture(dir.Path());
  // The document is written to text and parsed back, so the figures compared are those a reader of
  // the JSON gets. Both sides start from the same loaded data.
  const nlohmann::json json = nlohmann::json::parse(ReportJsonText(ReportJson(data)));
  const ReportData report{data.db, data.inputs, data.summaries, data.system.system.title.Trimmed()};

  const PagedReport overall = OverallSummaryReport(report, OverallSummary::kAll);
  // An assertion rather than an expectation, because page 2 is read further down.
  ASSERT_EQ(overall.pageCount, 2);
  ExpectPage(
      json, "all trades, page 1", overall.page(1),
      {
          {"Net Profit: All Transactions", Count("trades.all.all.count"),
           Money("summary.netProfit")},
          {"Percent Profit (Based on Cash Invested)", kNone, Percent("summary.percentProfit")},
          {"S&P Equivalent Profit", kNone, Percent("summary.sp500EquivalentPercent")},
          {"Profit in Annualized Percent", kNone, Percent("summary.annualizedPercent")},
          NetProfit("Net Profit: Closed Transactions", "trades.all.closed"),
          NetProfit("Net Profit: Open Positions", "trades.all.open"),
          NetProfit("Net Profit: Long Transactions", "trades.long.all"),
          NetProfit("Net Profit: Short Transactions", "trades.short.all"),
          Average("Average Profit per Transaction", "trades.all.all"),
          Average("Average Profit per Closed Transaction", "trades.all.closed"),
          Average("Average Profit per Open Position", "trades.all.open"),
          Average("Average Profit per Long Transaction", "trades.long.all"),
          Average("Average Profit per Short Transaction", "trades.short.all"),
          {"Interest Paid on Borrowed Funds", kNone, Money("summary.interestPaid")},
          {"Interest Earned on Surplus Cash", kNone, Money("summary.interestEarned")},
          {"Dividends Received", kNone, Money("summary.dividendsReceived")},
      });
  // Relies on the document naming each date after its figure: "highestBalance" is paired with
  // "highestBalanceDate".
  auto dated = [](const std::string& label, const std::string& key) {
    return ExpectedLine{label, {"summary." + key + "Date", "date"}, Money("summary." + key)};
  };
  ExpectPage(
      json, "all trades, page 2", overall.page(2),
      {
          {"Average Profit per Profitable Transaction", Percent("trades.all.all.percentProfitable"),
           Money("trades.all.all.averageProfitable")},
          {"Average Loss per Losing Transaction", Percent("trades.all.all.percentLoss"),
           Money("trades.all.all.averageLoss")},
          {"Percent of Trades Profitable", Percent("summary.percentOfTradesProfitable"), kNone},
          {"Percent Transactions that Beat S&P 500", kNone, Percent("summary.percentBeatIndex")},
          {"Initial Balance", kNone, Money("summary.initialBalance")},
          {"Total Cash Added to Initial Balance", kNone, Money("summary.cashAdded")},
          {"Final Total Balance", kNone, Money("summary.finalBalance")},
          dated("Highest Balance", "highestBalance"),
          dated("Lowest Balance", "lowestBalance"),
          {"Largest Number of Consecutive Losses", kNone, Count("summary.maxConsecutiveLosses")},
          dated("Maximum Cash", "maximumCash"),
          dated("Minimum Cash", "minimumCash"),
          dated("Maximum Stock Owned", "maximumStock"),
          dated("Minimum Stock Owned", "minimumStock"),
          {"Commissions Paid", kNone, Money("summary.commissions")},
          {"Number of Stocks Tested", Count("test.stocksTested"), kNone},
      });
  // A call of its own because the column applies to a whole call, and two calls because an
  // expected line holds one path per column. Each call scans the page again from the top.
  ExpectPage(json, "dates tested", overall.page(2),
             {{"Dates Tested", {"test.firstDate", "date"}, kNone}}, 58);
  ExpectPage(json, "dates tested", overall.page(2),
             {{"Dates Tested", {"test.lastDate", "date"}, kNone}}, 58);

  const PagedReport statement = FinalAccountStatement(report);
  ExpectPage(json, "statement", statement.page(1),
             {
                 {"Total Balance", kNone, Money("statement.totalBalance")},
                 {"Cash", kNone, Money("statement.cash")},
                 {"Stock (Long - Short)", kNone, Money("statement.stockValue")},
             });
  ExpectPage(json, "statement", statement.page(1),
             {{"Number Stocks With Open Positions", Count("statement.openPositions"), kNone}}, 73);

  // One year page per year: the trades closed in it, then those opened in it.
  const PagedReport years = YearByYearSummary(report);
  // Pages are matched to years by position, so the counts must agree before the loop indexes one
  // by the other.
  ASSERT_EQ(years.pageCount, static_cast<int>(json["years"].size()));
  for (int page = 1; page <= years.pageCount; ++page) {
    // Pages count from 1 and the array from 0: page 1 reads "years.0.".
    const std::string c = "years." + std::to_string(page - 1) + ".closed.";
    const std::string o = "years." + std::to_string(page - 1) + ".opened.";
    // Labels such as "Net Profit: Closed Transactions" are listed twice, and only the order tells
    // them apart: the first match is checked against the closed figures, and the second, after
    // "Net Profit: All Transactions", against the opened ones. Keep the entries in page order.
    ExpectPage(json, "year page " + std::to_string(page), years.page(page),
               {
                   NetProfit("Net Profit: Closed Transactions", c + "all.closed"),
                   NetProfit("Net Profit: Long Transactions", c + "long.closed"),
                   NetProfit("Net Profit: Short Transactions", c + "short.closed"),
                   Average("Average Profit per Closed Transaction", c + "all.closed"),
                   Average("Average Profit per Long Transaction", c + "long.closed"),
                   Average("Average Profit per Short Transaction", c + "short.closed"),
                   NetProfit("Net Profit: All Transactions", o + "all.all"),
                   NetProfit("Net Profit: Closed Transactions", o + "all.closed"),
                   NetProfit("Net Profit: Positions Currently Open", o + "all.open"),
                   {"Amount Invested (in Stocks)", kNone, {o + "all.all.invested", "dollars"}},
                   NetProfit("Net Profit: Long Transactions", o + "long.all"),
                   NetProfit("Net Profit: Short Transactions", o + "short.all"),
                   Average("Average Profit per Transaction", o + "all.all"),
                   Average("Average Profit per Closed Transaction", o + "all.closed"),
                   Average("Average Profit per Open Position", o + "all.open"),
                   Average("Average Profit per Long Transaction", o + "long.all"),
                   Average("Average Profit per Short Transaction", o + "short.all"),
               });
  }

  // The industry-group summary of each group of the tested stocks.
  for (std::size_t i = 0; i < json["groups"].size(); ++i) {
    // The group's own number selects the report to draw, while its position in the array builds
    // the path; the two need not be equal.
    const int group = json["groups"][i]["group"];
    const std::string g = "groups." + std::to_string(i) + ".trades.";
    ExpectPage(json, "group " + std::to_string(group), IndustryGroupSummary(report, group).page(1),
               {
                   NetProfit("Net Profit: All Transactions", g + "all.all"),
                   {"Amount Invested (in Stocks)", kNone, {g + "all.all.invested", "dollars"}},
                   NetProfit("Net Profit: Closed Transactions", g + "all.closed"),
                   NetProfit("Net Profit: Open Positions", g + "all.open"),
                   NetProfit("Net Profit: Long Transactions", g + "long.all"),
                   NetProfit("Net Profit: Short Transactions", g + "short.all"),
                   Average("Average Profit per Transaction", g + "all.all"),
                   Average("Average Profit per Closed Transaction", g + "all.closed"),
                   Average("Average Profit per Open Position", g + "all.open"),
                   Average("Average Profit per Long Transaction", g + "long.all"),
                   Average("Average Profit per Short Transaction", g + "short.all"),
               });
  }
}

}  // namespace
}  // namespace vt
