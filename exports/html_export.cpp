#include "exports/html_export.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include "analysis/monte_carlo_json.h"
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

// The calendar weeks the page names, first to last: those of the charts and of every trade (a
// test stopped with Esc has trades in the week after its last), with their ISO dates. The page
// names a week by its number and finds its date here.
Json WeekDatesJson(const ExportData& d) {
  const ChartWeeks chart = WeeksOf(d);
  int first = chart.first;
  int last = chart.last;
  for (const RoundTrip& t : d.trips) {
    first = std::min({first, t.openWeek, t.closeWeek});
    last = std::max({last, t.openWeek, t.closeWeek});
  }
  Json dates = Json::array();
  for (int w = first; w <= last; ++w) dates.push_back(IsoWeekDate(d.db, w));
  return {{"first", first}, {"dates", std::move(dates)}};
}

// The round trips as columns, one array per field, so that a list of tens of thousands of trades
// stays small and the page needs no object per trade: the stock by its place in prices.stocks,
// the weeks by number (an open trade's close week is the last week of the test), and the side
// and status as 1 for short and open. The weeks held are the close week less the open week.
struct TradeColumn {
  const char* name;
  Json (*value)(const RoundTrip& t);
};
const std::vector<TradeColumn>& TradeColumns() {
  static const std::vector<TradeColumn> kColumns = {
      {"record", [](const RoundTrip& t) { return Json(t.openRecord); }},
      {"stock", [](const RoundTrip& t) { return Json(t.position - 1); }},
      {"short", [](const RoundTrip& t) { return Json(t.side == TradeSide::kShort ? 1 : 0); }},
      {"open", [](const RoundTrip& t) { return Json(t.open ? 1 : 0); }},
      {"openWeek", [](const RoundTrip& t) { return Json(t.openWeek); }},
      {"closeWeek", [](const RoundTrip& t) { return Json(t.closeWeek); }},
      {"openShares", [](const RoundTrip& t) { return Json(t.openShares); }},
      {"closeShares", [](const RoundTrip& t) { return Json(t.closeShares); }},
      {"openPrice", [](const RoundTrip& t) { return Json(t.openPrice); }},
      {"closePrice", [](const RoundTrip& t) { return Json(t.closePrice); }},
      {"commission", [](const RoundTrip& t) { return Json(Cents(t.commission)); }},
      {"netProfit", [](const RoundTrip& t) { return Json(Cents(t.netProfit)); }},
      {"percentProfit", [](const RoundTrip& t) { return Optional(t.percentProfit); }},
  };
  return kColumns;
}

Json TradeColumnJson(const ExportData& d, const TradeColumn& column) {
  Json values = Json::array();
  for (const RoundTrip& t : d.trips) values.push_back(column.value(t));
  return values;
}

Json TradesJson(const ExportData& d) {
  Json columns = Json::object();
  for (const TradeColumn& c : TradeColumns()) columns[c.name] = TradeColumnJson(d, c);
  return columns;
}

// Each tested stock's weekly closes adjusted for splits, from the first week of the charts (none
// where the stock was not listed). A stock's closes are one text of numbers separated by commas:
// the page reads only the stock it shows, not the closes of every stock when it opens. The trades'
// marks come from the trade list.
Json PricesHead(const ExportData& d) {
  const ChartWeeks weeks = WeeksOf(d);
  return {{"first", weeks.first}, {"weeks", std::max(0, weeks.last - weeks.first + 1)}};
}

Json StockPrices(const ExportData& d, std::size_t k) {
  const ChartWeeks weeks = WeeksOf(d);
  const int number = d.summaries.universe.stocks[k];
  const StockRecord& stock = d.db.Stock(number);
  std::string close;
  for (int w = weeks.first; w <= weeks.last; ++w) {
    if (w != weeks.first) close += ',';
    // A week outside the stock's listing span holds a filled price, never traded: left empty,
    // the chart shows no close there.
    if (!d.db.Listed(w, number)) continue;
    close += PlainNumber(Single(AdjustedPrice(d.db.Weekly(w, number).close, stock.priceDivisor)));
  }
  return {{"stock", number},
          {"ticker", ExportText(stock.ticker.Trimmed())},
          {"name", ExportText(stock.companyName.Trimmed())},
          {"close", std::move(close)}};
}

Json PricesJson(const ExportData& d) {
  Json prices = PricesHead(d);
  Json list = Json::array();
  for (std::size_t k = 0; k < d.summaries.universe.stocks.size(); ++k) {
    list.push_back(StockPrices(d, k));
  }
  prices["stocks"] = std::move(list);
  return prices;
}

Json ReportWithMonteCarlo(const ExportData& d, const MonteCarloResult* monteCarlo) {
  Json report = ReportJson(d);
  if (monteCarlo != nullptr) report["monteCarlo"] = MonteCarloJson(*monteCarlo);
  return report;
}

using Put = std::function<void(std::string_view)>;

void PutJson(const Put& put, const Json& j) {
  put(ReportJsonText(j, -1));
}

// The document of HtmlReportData written as its compact text, byte for byte, but made and
// written a part at a time: a column of the round trips, a stock's closes. A large test is never
// held as a whole document and again as its text.
void PutReportData(const ExportData& d, const MonteCarloResult* monteCarlo, const Put& put) {
  put("{\"report\":");
  PutJson(put, ReportWithMonteCarlo(d, monteCarlo));
  put(",\"series\":");
  PutJson(put, SeriesJson(d));
  put(",\"weekDates\":");
  PutJson(put, WeekDatesJson(d));
  put(",\"trades\":{");
  bool first = true;
  for (const TradeColumn& c : TradeColumns()) {
    put(first ? "\"" : ",\"");
    put(c.name);
    put("\":");
    PutJson(put, TradeColumnJson(d, c));
    first = false;
  }
  put("},\"prices\":");
  const std::string head = ReportJsonText(PricesHead(d), -1);
  put(std::string_view(head).substr(0, head.size() - 1));  // without its closing brace
  put(",\"stocks\":[");
  for (std::size_t k = 0; k < d.summaries.universe.stocks.size(); ++k) {
    if (k > 0) put(",");
    PutJson(put, StockPrices(d, k));
  }
  put("]}");
  if (monteCarlo != nullptr) {
    put(",\"monteCarloHistogram\":");
    PutJson(put, MonteCarloHistogramJson(monteCarlo->finalBalanceHistogram));
  }
  put("}");
}

// The page template with each @NAME@ replaced once (what is put in is not searched again).
void PutPage(const ExportData& d, const MonteCarloResult* monteCarlo, const Put& put) {
  const std::string_view page = kReportPageHtml;
  const std::pair<std::string_view, std::string_view> places[] = {{"@UPLOT_CSS@", kUplotStyle},
                                                                  {"@REPORT_CSS@", kReportStyle},
                                                                  {"@REPORT_DATA@", {}},
                                                                  {"@UPLOT_JS@", kUplotScript},
                                                                  {"@REPORT_JS@", kReportScript}};
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t mark = page.find('@', at);
    if (mark == std::string_view::npos) break;
    bool replaced = false;
    for (const auto& [name, text] : places) {
      if (page.compare(mark, name.size(), name) == 0) {
        put(page.substr(at, mark - at));
        if (name == "@REPORT_DATA@") {
          PutReportData(d, monteCarlo, put);
        } else {
          put(text);
        }
        at = mark + name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      put(page.substr(at, mark + 1 - at));
      at = mark + 1;
    }
  }
  put(page.substr(at));
}

}  // namespace

nlohmann::ordered_json HtmlReportData(const ExportData& d, const MonteCarloResult* monteCarlo) {
  Json data = {{"report", ReportWithMonteCarlo(d, monteCarlo)},
               {"series", SeriesJson(d)},
               {"weekDates", WeekDatesJson(d)},
               {"trades", TradesJson(d)},
               {"prices", PricesJson(d)}};
  if (monteCarlo != nullptr) {
    data["monteCarloHistogram"] = MonteCarloHistogramJson(monteCarlo->finalBalanceHistogram);
  }
  return data;
}

std::string HtmlReportPage(const ExportData& d, const MonteCarloResult* monteCarlo) {
  std::string page;
  PutPage(d, monteCarlo, [&](std::string_view text) { page.append(text); });
  return page;
}

Status WriteHtmlReport(const ExportData& d, const std::string& directory,
                       const MonteCarloResult* monteCarlo) {
  Status s = MakeExportDirectory(directory);
  if (!s) return s;
  // Written through a temporary as it is made, then renamed over the old page.
  const std::string path = JoinPath(directory, "index.html");
  const std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    return Status::Error(temporary + ": cannot be created: " + std::strerror(errno));
  }
  bool written = true;
  int error = 0;
  try {
    PutPage(d, monteCarlo, [&](std::string_view text) {
      if (written && std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        written = false;
        error = errno;
      }
    });
  } catch (...) {
    std::fclose(file);
    (void)RemoveFileIfPresent(temporary);
    throw;
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    (void)RemoveFileIfPresent(temporary);
    return Status::Error(temporary + ": cannot be written: " + std::strerror(error));
  }
  s = ReplaceFile(temporary, path);
  if (!s) (void)RemoveFileIfPresent(temporary);
  return s;
}

}  // namespace vt
