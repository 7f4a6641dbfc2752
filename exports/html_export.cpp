/*
 * Builds a single HTML page from the loaded export data and writes it to disk. Control runs from
 * WriteHtmlReport through HtmlReportPage to HtmlReportData, which gathers four independent
 * sections into one ordered JSON object; FillPage then puts its text, the styles and the scripts
 * into the page template. The section builders only read the ExportData they are given. Weekly
 * values are tied to their dates by array index alone.
 */
#include "exports/html_export.h"

#include "analysis/numbers.h"
#include "analysis/week_dates.h"
#include "data/conversions.h"
#include "data/record_file.h"
#include "exports/export_files.h"
#include "exports/export_text.h"
#include "exports/html_assets.h"
#include "exports/report_json.h"

namespace vt {

namespace {

using Json = nlohmann::ordered_json;

// A missing value becomes null, so that a reader can tell it from a true 0.
Json Optional(std::optional<double> x) {
  return x ? Json(Fine(*x)) : Json(nullptr);
}

// The weeks of the charts: those of the weekly series (the starting point and every trading
// week), or the test's weeks when the results carry no series.
struct ChartWeeks {
  // Both ends are inclusive, and the defaults make an empty range: a loop from 1 to 0 does not
  // run.
  int first = 1;
  int last = 0;
};
ChartWeeks WeeksOf(const ExportData& d) {
  // Takes the first and last records as the ends, so the series must be in week order. In both
  // cases a first week below 1 is raised to 1.
  if (!d.inputs.weeks.empty())
    return {std::max(1, static_cast<int>(d.inputs.weeks.front().week)), d.inputs.weeks.back().week};
  return {std::max(1, static_cast<int>(d.inputs.summary.firstWeek)), d.inputs.summary.lastWeek};
}

Json Rounded(const std::vector<double>& percents) {
  Json out = Json::array();
  for (double x : percents) out.push_back(Fine(x));
  return out;
}

// The drawdowns come from d.risk and not from this loop, so they line up with the dates only when
// they hold one value for each week.
Json SeriesJson(const ExportData& d) {
  Json dates = Json::array(), balance = Json::array(), sp500 = Json::array();
  for (const WeeklyAccountRecord& w : d.inputs.weeks) {
    dates.push_back(IsoWeekDate(d.db, w.week));
    balance.push_back(Cents(w.totalBalance));
    sp500.push_back(Cents(w.sp500Equivalent));
  }
  return {{"dates", std::move(dates)},
          {"balance", std::move(balance)},
          {"sp500", std::move(sp500)},
          {"drawdown", Rounded(d.risk.account.drawdownPercent)},
          {"sp500Drawdown", Rounded(d.risk.sp500.drawdownPercent)}};
}

// The round trips as rows of fields, named once: a long list stays small.
Json TradesJson(const ExportData& d) {
  Json rows = Json::array();
  for (const RoundTrip& t : d.trips) {
    // The values must stand in the order of the names in "fields" below, as nothing else ties them
    // together. An open trip has a null closeDate but still carries closeShares and closePrice.
    rows.push_back(
        Json::array({t.openRecord, ExportText(d.db.Stock(t.stock).ticker.Trimmed()),
                     SideWord(t.side), t.open ? "open" : "closed", IsoWeekDate(d.db, t.openWeek),
                     t.open ? Json(nullptr) : Json(IsoWeekDate(d.db, t.closeWeek)), t.openShares,
                     t.closeShares, t.openPrice, t.closePrice, Cents(t.commission),
                     Cents(t.netProfit), Optional(t.percentProfit), t.weeksHeld}));
  }
  return {
      {"fields",
       {"record", "ticker", "side", "status", "openDate", "closeDate", "openShares", "closeShares",
        "openPrice", "closePrice", "commission", "netProfit", "percentProfit", "weeksHeld"}},
      {"rows", std::move(rows)}};
}

// Each tested stock's weekly closes adjusted for splits, with its trades as marks on them.
Json PricesJson(const ExportData& d) {
  const ChartWeeks weeks = WeeksOf(d);
  Json dates = Json::array();
  for (int w = weeks.first; w <= weeks.last; ++w) dates.push_back(IsoWeekDate(d.db, w));
  const std::vector<int>& stocks = d.summaries.universe.stocks;
  std::vector<Json> marks(stocks.size(), Json::array());
  for (const TransactionRecord& t : d.inputs.transactions) {
    // Positions count from 1. A position of 0 wraps round to the largest size_t, so the one test
    // against marks.size() rejects it along with positions past the end.
    const std::size_t k = static_cast<std::size_t>(t.stockPosition) - 1;
    if (k >= marks.size() || t.week < weeks.first || t.week > weeks.last) continue;
    // The index counts from the first charted week, as dates and close do: with weeks from 1, a
    // trade in week 4 gets index 3. The price is the transaction's own, without the split
    // adjustment of the closes.
    marks[k].push_back({{"index", t.week - weeks.first},
                        {"action", ActionWord(t.action)},
                        {"price", Single(t.price)}});
  }
  Json list = Json::array();
  for (std::size_t k = 0; k < stocks.size(); ++k) {
    const StockRecord& stock = d.db.Stock(stocks[k]);
    Json close = Json::array();
    for (int w = weeks.first; w <= weeks.last; ++w) {
      close.push_back(Single(AdjustedPrice(d.db.Weekly(w, stocks[k]).close, stock.priceDivisor)));
    }
    list.push_back({{"stock", stocks[k]},
                    {"ticker", ExportText(stock.ticker.Trimmed())},
                    {"name", ExportText(stock.companyName.Trimmed())},
                    {"close", std::move(close)},
                    {"marks", std::move(marks[k])}});
  }
  return {{"dates", std::move(dates)}, {"stocks", std::move(list)}};
}

// The page template with each @NAME@ replaced once (what is put in is not searched again).
std::string FillPage(std::string_view page, const std::string& data) {
  const std::pair<std::string_view, std::string_view> places[] = {{"@UPLOT_CSS@", kUplotStyle},
                                                                  {"@REPORT_CSS@", kReportStyle},
                                                                  {"@REPORT_DATA@", data},
                                                                  {"@UPLOT_JS@", kUplotScript},
                                                                  {"@REPORT_JS@", kReportScript}};
  std::string out;
  // Only an estimate of the capacity: the styles are not counted by size, and the string grows if
  // they need more.
  out.reserve(page.size() + data.size() + kUplotScript.size() + kReportScript.size() + 4096);
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t mark = page.find('@', at);
    if (mark == std::string_view::npos) break;
    bool replaced = false;
    for (const auto& [name, text] : places) {
      if (page.compare(mark, name.size(), name) == 0) {
        out.append(page.substr(at, mark - at)).append(text);
        at = mark + name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      // An @ that starts no known name is copied with the text before it, and the search resumes
      // one character later. For "a@b@REPORT_CSS@" the first round copies "a@", the second "b" and
      // the style.
      out.append(page.substr(at, mark + 1 - at));
      at = mark + 1;
    }
  }
  out.append(page.substr(at));
  return out;
}

}  // namespace

nlohmann::ordered_json HtmlReportData(const ExportData& d) {
  return {{"report", ReportJson(d)},
          {"series", SeriesJson(d)},
          {"trades", TradesJson(d)},
          {"prices", PricesJson(d)}};
}

std::string HtmlReportPage(const ExportData& d) {
  // An indent of -1 makes the dump a single line, which keeps the embedded data small.
  return FillPage(kReportPageHtml, ReportJsonText(HtmlReportData(d), -1));
}

Status WriteHtmlReport(const ExportData& d, const std::string& directory) {
  // The directory must exist before the file is written; on failure its status is returned and no
  // page is built.
  Status s = MakeExportDirectory(directory);
  if (!s) return s;
  return WriteExportFile(JoinPath(directory, "index.html"), HtmlReportPage(d));
}

}  // namespace vt
