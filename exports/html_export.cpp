#include "exports/html_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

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

// The round trips as rows of fields, named once: a long list stays small.
const Json& TradeFields() {
  static const Json kFields = {"record",        "ticker",     "side",       "status",
                               "openDate",      "closeDate",  "openShares", "closeShares",
                               "openPrice",     "closePrice", "commission", "netProfit",
                               "percentProfit", "weeksHeld"};
  return kFields;
}

Json TradeRow(const ExportData& d, const RoundTrip& t) {
  return Json::array({t.openRecord, ExportText(d.db.Stock(t.stock).ticker.Trimmed()),
                      SideWord(t.side), t.open ? "open" : "closed", IsoWeekDate(d.db, t.openWeek),
                      t.open ? Json(nullptr) : Json(IsoWeekDate(d.db, t.closeWeek)), t.openShares,
                      t.closeShares, t.openPrice, t.closePrice, Cents(t.commission),
                      Cents(t.netProfit), Optional(t.percentProfit), t.weeksHeld});
}

Json TradesJson(const ExportData& d) {
  Json rows = Json::array();
  for (const RoundTrip& t : d.trips) rows.push_back(TradeRow(d, t));
  return {{"fields", TradeFields()}, {"rows", std::move(rows)}};
}

// Each tested stock's weekly closes adjusted for splits, with its trades as marks on them.
Json PriceDates(const ExportData& d) {
  const ChartWeeks weeks = WeeksOf(d);
  Json dates = Json::array();
  for (int w = weeks.first; w <= weeks.last; ++w) dates.push_back(IsoWeekDate(d.db, w));
  return dates;
}

std::vector<Json> PriceMarks(const ExportData& d) {
  const ChartWeeks weeks = WeeksOf(d);
  std::vector<Json> marks(d.summaries.universe.stocks.size(), Json::array());
  for (const TransactionRecord& t : d.inputs.transactions) {
    const std::size_t k = static_cast<std::size_t>(t.stockPosition) - 1;
    if (k >= marks.size() || t.week < weeks.first || t.week > weeks.last) continue;
    marks[k].push_back({{"index", t.week - weeks.first},
                        {"action", ActionWord(t.action)},
                        {"price", Single(t.price)}});
  }
  return marks;
}

Json StockPrices(const ExportData& d, std::size_t k, Json marks) {
  const ChartWeeks weeks = WeeksOf(d);
  const int number = d.summaries.universe.stocks[k];
  const StockRecord& stock = d.db.Stock(number);
  Json close = Json::array();
  for (int w = weeks.first; w <= weeks.last; ++w) {
    close.push_back(Single(AdjustedPrice(d.db.Weekly(w, number).close, stock.priceDivisor)));
  }
  return {{"stock", number},
          {"ticker", ExportText(stock.ticker.Trimmed())},
          {"name", ExportText(stock.companyName.Trimmed())},
          {"close", std::move(close)},
          {"marks", std::move(marks)}};
}

Json PricesJson(const ExportData& d) {
  std::vector<Json> marks = PriceMarks(d);
  Json list = Json::array();
  for (std::size_t k = 0; k < marks.size(); ++k) {
    list.push_back(StockPrices(d, k, std::move(marks[k])));
  }
  return {{"dates", PriceDates(d)}, {"stocks", std::move(list)}};
}

using Put = std::function<void(std::string_view)>;

void PutJson(const Put& put, const Json& j) {
  put(ReportJsonText(j, -1));
}

// The document of HtmlReportData written as its compact text, byte for byte, but made and
// written a part at a time: a round trip, a stock's closes. A large test is never held as a
// whole document and again as its text.
void PutReportData(const ExportData& d, const Put& put) {
  put("{\"report\":");
  PutJson(put, ReportJson(d));
  put(",\"series\":");
  PutJson(put, SeriesJson(d));
  put(",\"trades\":{\"fields\":");
  PutJson(put, TradeFields());
  put(",\"rows\":[");
  for (std::size_t i = 0; i < d.trips.size(); ++i) {
    if (i > 0) put(",");
    PutJson(put, TradeRow(d, d.trips[i]));
  }
  put("]},\"prices\":{\"dates\":");
  PutJson(put, PriceDates(d));
  put(",\"stocks\":[");
  std::vector<Json> marks = PriceMarks(d);
  for (std::size_t k = 0; k < marks.size(); ++k) {
    if (k > 0) put(",");
    PutJson(put, StockPrices(d, k, std::move(marks[k])));
    marks[k] = Json();
  }
  put("]}}");
}

// The page template with each @NAME@ replaced once (what is put in is not searched again).
void PutPage(const ExportData& d, const Put& put) {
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
          PutReportData(d, put);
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

nlohmann::ordered_json HtmlReportData(const ExportData& d) {
  return {{"report", ReportJson(d)},
          {"series", SeriesJson(d)},
          {"trades", TradesJson(d)},
          {"prices", PricesJson(d)}};
}

std::string HtmlReportPage(const ExportData& d) {
  std::string page;
  PutPage(d, [&](std::string_view text) { page.append(text); });
  return page;
}

Status WriteHtmlReport(const ExportData& d, const std::string& directory) {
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
    PutPage(d, [&](std::string_view text) {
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
