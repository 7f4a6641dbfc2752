// The HTML report in a real browser: reportgn writes the fixture's report and its JSON document,
// headless Chromium opens the page from the file, and the page as drawn is checked: no script
// error, every figure shown equal to `reportgn --json`, the charts painted, the trade list sorted
// and the chosen stock's chart marked. A screenshot is kept as a test artefact.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/test_settings.h"
#include "data/tests/fixture_database.h"
#include "exports/html_export.h"
#include "exports/tests/export_fixture.h"

namespace vt {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

int RunShell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs headless Chromium on a page with a profile, home and caches of its own in `work`, so that
// nothing of the machine's user takes part and nothing is reached over a network.
int RunChromium(const std::string& work, const std::vector<std::string>& arguments,
                const std::string& out, const std::string& log) {
  std::string command = "env -i PATH=/usr/bin:/bin HOME=" + Quoted(work) +
                        " XDG_CONFIG_HOME=" + Quoted(work + "/config") +
                        " XDG_CACHE_HOME=" + Quoted(work + "/cache") + " " + Quoted(CHROMIUM_PATH) +
                        " --headless --disable-gpu --no-first-run"
                        " --disable-background-networking --disable-component-update"
                        " --disable-sync --enable-logging=stderr --v=0"
                        " --virtual-time-budget=10000 --user-data-dir=" +
                        Quoted(work + "/profile");
  if (::geteuid() == 0) command += " --no-sandbox";  // Chromium refuses its sandbox as root
  for (const std::string& a : arguments) command += " " + Quoted(a);
  return RunShell("timeout 120 " + command + " > " + Quoted(out) + " 2> " + Quoted(log));
}

// The value at a dotted path of the document ("years.1.closed.all.closed.count").
const nlohmann::json* At(const nlohmann::json& document, const std::string& path) {
  const nlohmann::json* node = &document;
  std::stringstream parts(path);
  for (std::string part; std::getline(parts, part, '.');) {
    if (node->is_array()) {
      const std::size_t i = std::stoul(part);
      if (i >= node->size()) return nullptr;
      node = &(*node)[i];
    } else if (node->is_object() && node->contains(part)) {
      node = &(*node)[part];
    } else {
      return nullptr;
    }
  }
  return node;
}

// How far a shown figure may lie from its value: half the last digit the format shows.
double Tolerance(const std::string& format) {
  if (format == "dollars") return 0.5 + 1e-6;
  if (format == "percent") return 0.05 + 1e-6;
  if (format == "count") return 0;
  return 0.005 + 1e-6;  // money, ratio, number
}

// The number a figure shows ("-$1,234.50", "12.3%", "0.76").
double ShownNumber(std::string text) {
  std::string digits;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') digits += c;
  }
  return std::stod(digits);
}

struct Cell {
  std::string key, format, text;
};

std::vector<Cell> FigureCells(const std::string& dom) {
  static const std::regex cell(
      R"re(<td data-key="([^"]+)" data-format="([^"]+)"(?: class="[^"]*")?>([^<]*)</td>)re");
  std::vector<Cell> cells;
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), cell); it != std::sregex_iterator();
       ++it) {
    cells.push_back({(*it)[1], (*it)[2], (*it)[3]});
  }
  return cells;
}

// The text of an attribute of the element with this id, "" when missing.
std::string TextAttribute(const std::string& dom, const std::string& id, const std::string& name) {
  const std::regex pattern("id=\"" + id + "\"[^>]*" + name + "=\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(dom, m, pattern) ? std::string(m[1]) : std::string();
}

// The labels of a chart's value axis as numbers ("$1.5M" 1500000, "$25k" 25000, "-20%" -20).
std::vector<double> AxisLabels(const std::string& dom, const std::string& id) {
  std::vector<double> values;
  std::istringstream labels(TextAttribute(dom, id, "data-y-labels"));
  for (std::string label; labels >> label;) {
    double scale = 1;
    if (label.back() == 'k') scale = 1e3;
    if (label.back() == 'M') scale = 1e6;
    if (label.back() == 'B') scale = 1e9;
    values.push_back(ShownNumber(label) * scale);
  }
  return values;
}

// The number an attribute of the element with this id holds, −1 when missing.
long Attribute(const std::string& dom, const std::string& id, const std::string& name) {
  const std::regex pattern("id=\"" + id + "\"[^>]*" + name + "=\"([0-9]+)\"");
  std::smatch m;
  return std::regex_search(dom, m, pattern) ? std::stol(m[1]) : -1;
}

TEST(ExportsHtml, TheReportDrawsInChromiumWithTheFiguresOfTheJson) {
  TemporaryDirectory dir;
  ReportFixture fixture = MakeExportFixture();
  // A test that ran with extended settings: the page names them below the account.
  TestSettings settings;
  settings.costs.commissionPerShare = 0.005F;
  settings.costs.slippagePercent = 0.5F;
  settings.sizing.percentOfBalance = 5;
  settings.limits.maxPositions = 3;
  settings.choice.rankBy = RankBy::kVariable;
  settings.choice.variable = DataVariable::kVolume;
  fixture.inputs.testSettings = settings;
  ASSERT_TRUE(WriteReportFixture(dir.Path(), fixture).ok());
  const std::string reportgn = Quoted(REPORTGN_PATH);
  ASSERT_EQ(RunShell("cd " + Quoted(dir.Path()) + " && " + reportgn + " --json > report.json && " +
                     reportgn + " --html html"),
            0);
  const nlohmann::json json = nlohmann::json::parse(Slurp(dir.File("report.json")));
  const std::string page = "file://" + dir.File("html/index.html");

  // The trade list sorted by net profit, largest first, and ECHO's chart, from the address.
  ASSERT_EQ(RunChromium(dir.Path(), {"--dump-dom", page + "#sort=netProfit:desc&stock=ECHO"},
                        dir.File("dom.html"), dir.File("chromium.log")),
            0)
      << Slurp(dir.File("chromium.log"));
  const std::string dom = Slurp(dir.File("dom.html"));
  const std::string log = Slurp(dir.File("chromium.log"));
  // No script error, and nothing fetched: the page holds everything it shows.
  EXPECT_NE(dom.find(R"(<body data-errors="0" data-resources="0" data-ready="1" data-drawn-at=")"),
            std::string::npos)
      << dom.substr(0, 2000);
  EXPECT_EQ(log.find("Uncaught"), std::string::npos) << log;
  EXPECT_EQ(json["settings"]["costs"]["slippagePercent"], 0.5);
  EXPECT_NE(dom.find("Test settings: per share $0.005 \u00b7 slippage 0.5% \u00b7 order 5% of "
                     "balance \u00b7 at most 3 positions \u00b7 signals ranked by volume"),
            std::string::npos);

  // Every figure shown is the document's, to the digits it shows.
  const std::vector<Cell> cells = FigureCells(dom);
  std::map<std::string, int> sections;
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.key + " shows \"" + c.text + "\"");
    sections[c.key.substr(0, c.key.find('.'))] += 1;
    const nlohmann::json* value = At(json, c.key);
    ASSERT_NE(value, nullptr);
    if (value->is_null()) {
      EXPECT_EQ(c.text, "\u2014");
    } else if (c.format == "text") {
      EXPECT_EQ(c.text, value->get<std::string>());
    } else {
      EXPECT_NEAR(ShownNumber(c.text), value->get<double>(), Tolerance(c.format));
    }
  }
  // Each part of the report is on the page: the overall summary, the statement and its open
  // positions, the risk statistics, the five trade summaries, three years and three groups.
  EXPECT_EQ(sections["summary"], 27);
  EXPECT_EQ(sections["statement"], 4);
  EXPECT_EQ(sections["openPositions"], 3 * 7);
  // ALFA's open short gained $190: its change of −4.1 % (of a negative cost) is coloured as the
  // gain it is, not as a loss; ECHO's long lost $210 and its change is a loss.
  EXPECT_NE(dom.find(R"(<td data-key="openPositions.0.percentChange" data-format="percent">)"),
            std::string::npos);
  EXPECT_NE(dom.find(R"(<td data-key="openPositions.2.percentChange" data-format="percent" )"
                     R"(class="neg">)"),
            std::string::npos);
  EXPECT_EQ(sections["risk"], 38);            // the week of ruin among them, for both columns
  EXPECT_EQ(sections["trades"], 5 * 14 + 9);  // and the counts of the summary
  EXPECT_EQ(sections["years"], 3 * 10);
  EXPECT_EQ(sections["groups"], 3 * 8);

  // The charts painted pixels; the stock chart is ECHO's with its five trades.
  EXPECT_GT(Attribute(dom, "balance-chart", "data-drawn"), 1000);
  EXPECT_GT(Attribute(dom, "drawdown-chart", "data-drawn"), 500);
  EXPECT_GT(Attribute(dom, "stock-chart", "data-drawn"), 1000);
  EXPECT_NE(dom.find(R"re(id="stock-chart" data-stock="ECHO" data-markers="5")re"),
            std::string::npos);
  // ECHO's five transactions are three trades (two closed, one open).
  EXPECT_NE(dom.find("ECHO \u2013 ECHO SOUND (3 trades)"), std::string::npos);
  // The axes are labelled with distinct rising values within the charts' ranges (the price
  // axis's log scale labelled its unlabelled ticks "$0.00" and reached whole powers of ten), in
  // short money on the balance chart (millions did not fit beside it).
  for (const char* chart : {"balance-chart", "drawdown-chart", "stock-chart"}) {
    SCOPED_TRACE(chart);
    const std::vector<double> labels = AxisLabels(dom, chart);
    ASSERT_GE(labels.size(), 2u) << TextAttribute(dom, chart, "data-y-labels");
    for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_LT(labels[i - 1], labels[i]);
  }
  const std::vector<double> prices = AxisLabels(dom, "stock-chart");
  EXPECT_GE(prices.front(), 30);  // ECHO's closes lie between $38 and $212
  EXPECT_LE(prices.back(), 240);
  EXPECT_EQ(TextAttribute(dom, "balance-chart", "data-y-labels").find('.'), std::string::npos);

  // Net profits of the round trips by opening record: 1 +480, 2 −520, 4 −220, 7 +80, 8 +480,
  // 11 −220, 13 +80, 15 −220, 17 −70, 19 +190, 20 −220, 21 −210, 23 +190; equal profits keep
  // the order they were opened in.
  EXPECT_NE(dom.find(R"(data-sorted="netProfit:desc")"), std::string::npos);
  std::vector<int> order;
  static const std::regex row(R"re(<tr data-trade="([0-9]+)">)re");
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), row); it != std::sregex_iterator();
       ++it) {
    order.push_back(std::stoi((*it)[1]));
  }
  EXPECT_EQ(order, (std::vector<int>{1, 8, 19, 23, 7, 13, 17, 21, 4, 11, 15, 20, 2}));

  // Sorted by the close date: the open trades (opened in records 19, 21 and 23) have none and come
  // last, in the order they were opened, whichever way the list is sorted.
  ASSERT_EQ(RunChromium(dir.Path(), {"--dump-dom", page + "#sort=closeDate:desc"},
                        dir.File("sorted.html"), dir.File("sorted.log")),
            0)
      << Slurp(dir.File("sorted.log"));
  const std::string sorted = Slurp(dir.File("sorted.html"));
  std::vector<int> byClose;
  for (auto it = std::sregex_iterator(sorted.begin(), sorted.end(), row);
       it != std::sregex_iterator(); ++it) {
    byClose.push_back(std::stoi((*it)[1]));
  }
  EXPECT_EQ(byClose, (std::vector<int>{20, 17, 15, 13, 11, 8, 7, 4, 2, 1, 19, 21, 23}));

  // A screenshot of the page as a reader sees it, kept with the build.
  const std::string shot = std::string(ARTEFACT_DIR) + "/html-report.png";
  ASSERT_EQ(RunChromium(dir.Path(), {"--screenshot=" + shot, "--window-size=1280,2600", page},
                        dir.File("shot.out"), dir.File("shot.log")),
            0)
      << Slurp(dir.File("shot.log"));
  const std::string png = Slurp(shot);
  ASSERT_GT(png.size(), 20000u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// With --monte-carlo N the page shows the resampling as `reportgn --json --monte-carlo N` has it:
// the percentiles, the chance of a loss and a histogram of the final balances of all N runs with
// three percentile lines. Without the option the page carries none of it (the test above).
// These results also keep a forced close at a delisting (CHAR's sale in week 45, record 18): the
// overall summary counts it as the JSON does.
TEST(ExportsHtml, TheMonteCarloHistogramDrawsWithTheFiguresOfTheJson) {
  TemporaryDirectory dir;
  ReportFixture fixture = MakeExportFixture();
  fixture.inputs.delistings = std::vector<int32_t>{18};
  ASSERT_TRUE(WriteReportFixture(dir.Path(), fixture).ok());
  const std::string reportgn = Quoted(REPORTGN_PATH);
  ASSERT_EQ(RunShell("cd " + Quoted(dir.Path()) + " && " + reportgn +
                     " --json --monte-carlo 500 --seed 9 > report.json && " + reportgn +
                     " --html html --monte-carlo 500 --seed 9 > table.txt && " + reportgn +
                     " --html plain"),
            0);
  EXPECT_EQ(Slurp(dir.File("plain/index.html")).find("\"monteCarlo\":"), std::string::npos);
  const nlohmann::json json = nlohmann::json::parse(Slurp(dir.File("report.json")));
  ASSERT_TRUE(json.contains("monteCarlo"));
  ASSERT_EQ(RunChromium(dir.Path(), {"--dump-dom", "file://" + dir.File("html/index.html")},
                        dir.File("dom.html"), dir.File("chromium.log")),
            0)
      << Slurp(dir.File("chromium.log"));
  const std::string dom = Slurp(dir.File("dom.html"));
  EXPECT_NE(dom.find(R"(data-errors="0" data-resources="0" data-ready="1")"), std::string::npos)
      << Slurp(dir.File("chromium.log"));
  // The fixture's ten closed trades less the one with nothing invested.
  EXPECT_EQ(json["monteCarlo"]["trades"], 9);
  EXPECT_NE(dom.find("Monte Carlo: 500 resampled runs of 9 closed trades, seed 9"),
            std::string::npos);
  int shown = 0;
  int delistingCells = 0;
  for (const Cell& c : FigureCells(dom)) {
    if (c.key.rfind("summary.delisting", 0) == 0) {
      EXPECT_NEAR(ShownNumber(c.text), At(json, c.key)->get<double>(), Tolerance(c.format));
      ++delistingCells;
    }
    if (c.key.rfind("monteCarlo.", 0) != 0) continue;
    SCOPED_TRACE(c.key + " shows \"" + c.text + "\"");
    const nlohmann::json* value = At(json, c.key);
    ASSERT_NE(value, nullptr);
    ASSERT_TRUE(value->is_number());
    EXPECT_NEAR(ShownNumber(c.text), value->get<double>(), Tolerance(c.format));
    ++shown;
  }
  EXPECT_EQ(shown, 3 * 5 + 1);  // three figures at five percentiles, and the chance of a loss
  EXPECT_EQ(json["summary"]["delistings"], 1);
  EXPECT_EQ(delistingCells, 2);
  EXPECT_NE(dom.find("Net Profit: Closed at Delistings"), std::string::npos);
  EXPECT_EQ(Attribute(dom, "monte-carlo-chart", "data-bins"), 40);
  EXPECT_EQ(Attribute(dom, "monte-carlo-chart", "data-runs"), 500);
  EXPECT_EQ(Attribute(dom, "monte-carlo-chart", "data-percentile-lines"), 3);
  EXPECT_GT(Attribute(dom, "monte-carlo-chart", "data-drawn"), 1000);
  // The balance axis (across) reads in money, rising.
  const std::vector<double> labels = AxisLabels(dom, "monte-carlo-chart");
  ASSERT_GE(labels.size(), 2u);
  for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_LT(labels[i - 1], labels[i]);
  EXPECT_GE(labels.front(), json["monteCarlo"]["finalBalance"]["p5"].get<double>() * 0.5);
}

// A long trade list draws only the rows in view and a margin around them, between two spacer
// rows as tall as the rows left out; sorted, the rows drawn are the first of the sorted list.
// The fixture's 13 round trips are repeated to 1,300, each with its own record and profit.
TEST(ExportsHtml, ALongTradeListDrawsOnlyTheRowsInView) {
  TemporaryDirectory dir;
  ExportData data = LoadExportFixture(dir.Path());
  const std::vector<RoundTrip> trips = data.trips;
  data.trips.clear();
  for (int copy = 0; copy < 100; ++copy) {
    for (RoundTrip t : trips) {
      t.openRecord = static_cast<int>(data.trips.size()) + 1;
      t.netProfit = Money{t.openRecord * 100};  // $1 per record: the last is the largest
      data.trips.push_back(t);
    }
  }
  std::ofstream(dir.File("long.html")) << HtmlReportPage(data);
  const std::string page = "file://" + dir.File("long.html");
  ASSERT_EQ(RunChromium(dir.Path(), {"--dump-dom", page + "#sort=netProfit:desc"},
                        dir.File("long-dom.html"), dir.File("long.log")),
            0)
      << Slurp(dir.File("long.log"));
  const std::string dom = Slurp(dir.File("long-dom.html"));
  EXPECT_NE(dom.find(R"(data-errors="0")"), std::string::npos) << Slurp(dir.File("long.log"));
  EXPECT_NE(dom.find("Trade list (1300 round trips)"), std::string::npos);
  std::vector<int> shown;
  static const std::regex row(R"re(<tr data-trade="([0-9]+)">)re");
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), row); it != std::sregex_iterator();
       ++it) {
    shown.push_back(std::stoi((*it)[1]));
  }
  // 520 pixels of rows of about 23 and 30 rows below them: 83 rows, 1300 down to 1218.
  ASSERT_EQ(shown.size(), 83u);
  for (std::size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(shown[k], 1300 - static_cast<int>(k));
  // Nothing above them; the 1,217 rows below stand as one spacer.
  EXPECT_NE(
      dom.find(R"(<tr class="spacer" aria-hidden="true"><td colspan="12" style="height: 0px;">)"),
      std::string::npos);
  EXPECT_NE(dom.find(R"(<td colspan="12" style="height: 27991px;">)"), std::string::npos);
}

}  // namespace
}  // namespace vt
