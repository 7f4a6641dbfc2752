#include "exports/html_export.h"

#include <algorithm>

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

Json Optional(std::optional<double> x) {
  return x ? Json(Fine(*x)) : Json(nullptr);
}

// The weeks of the charts: those of the weekly series (the starting point and every trading
// week), or the test's weeks when the results carry no series.
struct ChartWeeks {
  int first = 1;
  int last = 0;
};
ChartWeeks WeeksOf(const ExportData& d) {
  if (!d.inputs.weeks.empty())
    return {std::max(1, static_cast<int>(d.inputs.weeks.front().week)), d.inputs.weeks.back().week};
  return {std::max(1, static_cast<int>(d.inputs.summary.firstWeek)), d.inputs.summary.lastWeek};
}

Json Rounded(const std::vector<double>& percents) {
  Json out = Json::array();
  for (double x : percents) out.push_back(Fine(x));
  return out;
}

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
Json TradesJson(const ExportData& d) {
  Json record = Json::array(), stock = Json::array(), isShort = Json::array(),
       isOpen = Json::array(), openWeek = Json::array(), closeWeek = Json::array(),
       openShares = Json::array(), closeShares = Json::array(), openPrice = Json::array(),
       closePrice = Json::array(), commission = Json::array(), netProfit = Json::array(),
       percentProfit = Json::array();
  for (const RoundTrip& t : d.trips) {
    record.push_back(t.openRecord);
    stock.push_back(t.position - 1);
    isShort.push_back(t.side == TradeSide::kShort ? 1 : 0);
    isOpen.push_back(t.open ? 1 : 0);
    openWeek.push_back(t.openWeek);
    closeWeek.push_back(t.closeWeek);
    openShares.push_back(t.openShares);
    closeShares.push_back(t.closeShares);
    openPrice.push_back(t.openPrice);
    closePrice.push_back(t.closePrice);
    commission.push_back(Cents(t.commission));
    netProfit.push_back(Cents(t.netProfit));
    percentProfit.push_back(Optional(t.percentProfit));
  }
  return {{"record", std::move(record)},
          {"stock", std::move(stock)},
          {"short", std::move(isShort)},
          {"open", std::move(isOpen)},
          {"openWeek", std::move(openWeek)},
          {"closeWeek", std::move(closeWeek)},
          {"openShares", std::move(openShares)},
          {"closeShares", std::move(closeShares)},
          {"openPrice", std::move(openPrice)},
          {"closePrice", std::move(closePrice)},
          {"commission", std::move(commission)},
          {"netProfit", std::move(netProfit)},
          {"percentProfit", std::move(percentProfit)}};
}

// Each tested stock's weekly closes adjusted for splits, from the first week of the charts. A
// stock's closes are one text of numbers separated by commas: the page reads only the stock it
// shows, not the closes of every stock when it opens. The trades' marks come from the trade
// list.
Json PricesJson(const ExportData& d) {
  const ChartWeeks weeks = WeeksOf(d);
  const std::vector<int>& stocks = d.summaries.universe.stocks;
  Json list = Json::array();
  for (const int s : stocks) {
    const StockRecord& stock = d.db.Stock(s);
    std::string close;
    for (int w = weeks.first; w <= weeks.last; ++w) {
      if (w != weeks.first) close += ',';
      close += PlainNumber(Single(AdjustedPrice(d.db.Weekly(w, s).close, stock.priceDivisor)));
    }
    list.push_back({{"stock", s},
                    {"ticker", ExportText(stock.ticker.Trimmed())},
                    {"name", ExportText(stock.companyName.Trimmed())},
                    {"close", std::move(close)}});
  }
  return {{"first", weeks.first},
          {"weeks", std::max(0, weeks.last - weeks.first + 1)},
          {"stocks", std::move(list)}};
}

// The page template with each @NAME@ replaced once (what is put in is not searched again).
std::string FillPage(std::string_view page, const std::string& data) {
  const std::pair<std::string_view, std::string_view> places[] = {{"@UPLOT_CSS@", kUplotStyle},
                                                                  {"@REPORT_CSS@", kReportStyle},
                                                                  {"@REPORT_DATA@", data},
                                                                  {"@UPLOT_JS@", kUplotScript},
                                                                  {"@REPORT_JS@", kReportScript}};
  std::string out;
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
          {"weekDates", WeekDatesJson(d)},
          {"trades", TradesJson(d)},
          {"prices", PricesJson(d)}};
}

std::string HtmlReportPage(const ExportData& d) {
  return FillPage(kReportPageHtml, ReportJsonText(HtmlReportData(d), -1));
}

Status WriteHtmlReport(const ExportData& d, const std::string& directory) {
  Status s = MakeExportDirectory(directory);
  if (!s) return s;
  return WriteExportFile(JoinPath(directory, "index.html"), HtmlReportPage(d));
}

}  // namespace vt
