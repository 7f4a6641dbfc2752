/*
 * Gathers figures worked out earlier into one JSON document and turns such a document into text.
 * ReportJson calls one builder per section; the builders read the summaries, result records and
 * database from a const ExportData, so these must be filled in beforehand. Members appear in the
 * order they are inserted, so moving a statement can change the output. ReportJsonText is a
 * separate step that takes any ordered document, not just this one.
 */
#include "exports/report_json.h"

#include "analysis/numbers.h"
#include "analysis/risk_json.h"
#include "analysis/week_dates.h"
#include "data/test_settings.h"
#include "exports/export_text.h"

namespace vt {

namespace {

using Json = nlohmann::ordered_json;

// Both arrays run parallel to the key arrays below: index 2 is kShort and "short", or kClosed and
// "closed". Reordering one without its partner would still compile but file figures under the
// wrong key.
constexpr TradeSide kSides[] = {TradeSide::kBoth, TradeSide::kLong, TradeSide::kShort};
constexpr TradeStatus kStatuses[] = {TradeStatus::kAll, TradeStatus::kOpen, TradeStatus::kClosed};
const char* const kSideKeys[] = {"all", "long", "short"};
const char* const kStatusKeys[] = {"all", "open", "closed"};

Json TallyJson(const Tally& t) {
  return {{"count", t.count},
          {"netProfit", Cents(t.netProfit)},
          {"invested", Cents(t.invested)},
          {"averageProfit", Cents(t.averageProfit)},
          {"percentProfit", Fine(t.percentProfit)},
          {"profitableCount", t.profitableCount},
          {"profitableProfit", Cents(t.profitableProfit)},
          {"profitableInvested", Cents(t.profitableInvested)},
          {"averageProfitable", Cents(t.averageProfitable)},
          {"percentProfitable", Fine(t.percentProfitable)},
          {"losingCount", t.losingCount},
          {"losingProfit", Cents(t.losingProfit)},
          {"losingInvested", Cents(t.losingInvested)},
          {"averageLoss", Cents(t.averageLoss)},
          {"percentLoss", Fine(t.percentLoss)},
          {"percentOfTradesProfitable", Fine(t.percentOfTradesProfitable)},
          {"beatIndexCount", t.beatIndexCount},
          {"percentBeatIndex", Fine(t.percentBeatIndex)},
          {"commissions", Cents(t.commissions)}};
}

Json PeriodJson(const PeriodTally& t) {
  return {{"count", t.count},
          {"netProfit", Cents(t.netProfit)},
          {"invested", Cents(t.invested)},
          {"averageProfit", Cents(t.averageProfit)},
          {"percentProfit", Fine(t.percentProfit)}};
}

// The nine cells of a table: side → status → cell.
template <class Cell, class ToJson>
Json SideStatusJson(const SideStatusTable<Cell>& table, ToJson toJson) {
  // ordered_json keeps the order of insertion, so the sides always come as all, long, short. With
  // i = 2 and j = 1 the cell lands under short, then open.
  Json sides = Json::object();
  for (int i = 0; i < 3; ++i) {
    Json statuses = Json::object();
    for (int j = 0; j < 3; ++j) statuses[kStatusKeys[j]] = toJson(table(kSides[i], kStatuses[j]));
    sides[kSideKeys[i]] = std::move(statuses);
  }
  return sides;
}

// An empty date becomes null, so the member stays present and a reader can tell that the week has
// no date.
Json WeekDate(const MarketDatabase& db, int week) {
  const std::string date = IsoWeekDate(db, week);
  return date.empty() ? Json(nullptr) : Json(date);
}

Json SystemJson(const ExportData& d) {
  Json system = {{"number", d.inputs.summary.systemNumber}};
  // The number comes from the summary record and is known even without the system. Title and rules
  // are still written, as null and an empty array, and d.system is not read.
  if (!d.systemFound) {
    system["title"] = nullptr;
    system["rules"] = Json::array();
    return system;
  }
  system["title"] = ExportText(d.system.system.title.Trimmed());
  // Only when the system files no longer hold the system as it was tested.
  if (d.catalogue == CatalogueMatch::kDeleted) system["catalogue"] = "deleted";
  if (d.catalogue == CatalogueMatch::kChanged) system["catalogue"] = "changed";
  // Slot 0 is blank because the rule classes count from 1, as the index of ruleCount does below.
  static const char* const kClasses[] = {"", "BUY", "SELL", "SELL SHORT", "COVER SHORT"};
  Json rules = Json::array();
  // Runs on across the classes: the rules lie in one flat list, class after class. With counts 2
  // and 1 for the first two classes, rules 0 and 1 are BUY and rule 2 is SELL. The loop also stops
  // at the end of the list if the counts promise more.
  std::size_t next = 0;
  for (int c = 1; c <= 4; ++c) {
    for (int i = 0; i < d.system.system.ruleCount[c] && next < d.system.rules.size(); ++i) {
      const Rule& rule = d.system.rules[next++];
      rules.push_back({{"class", kClasses[c]},
                       {"super", rule.isSuper != 0},
                       {"text", ExportText(rule.text.Trimmed())}});
    }
  }
  system["rules"] = std::move(rules);
  return system;
}

Json TestJson(const ExportData& d) {
  const TestSummaryRecord& s = d.inputs.summary;
  const AccountSettings& a = s.testedAccount;
  return {{"firstWeek", s.firstWeek},
          {"firstDate", WeekDate(d.db, s.firstWeek)},
          {"lastWeek", s.lastWeek},
          {"lastDate", WeekDate(d.db, s.lastWeek)},
          {"yearsTested", Fine(d.summaries.yearsTested)},
          {"universeMode", s.universeMode},
          {"stocksTested", d.summaries.universe.stocks.size()},
          {"account",
           {{"initialBalance", Single(a.initialBalance)},
            {"weeklyInvestment", Single(a.weeklyInvestment)},
            {"targetInvestment", Single(a.targetInvestment)},
            {"commission", Single(a.commission)},
            {"borrowMode", a.borrowMode},
            {"borrowText", ExportText(a.borrowText.Trimmed())},
            {"borrowRate", Single(a.borrowRate)},
            {"cashRate", Single(a.cashRate)}}}};
}

// A figure of the summary record reached in a week: value, week and date.
void AtWeek(Json& json, const MarketDatabase& db, const char* key, Money value, int week) {
  // The key is the stem of three names: in the fixture highestBalance is 26500, highestBalanceWeek
  // 57 and highestBalanceDate 1999-12-31.
  json[key] = Cents(value);
  json[std::string(key) + "Week"] = week;
  json[std::string(key) + "Date"] = WeekDate(db, week);
}

// Amounts come from the computed account money, but the weeks they were reached in come from the
// stored summary record, so both must describe the same test.
Json SummaryJson(const ExportData& d) {
  const TestSummaryRecord& record = d.inputs.summary;
  const ReportSummaries& r = d.summaries;
  const AccountMoney& s = r.account;
  const Tally& all = r.tally(TradeSide::kBoth, TradeStatus::kAll);
  Json j = {{"netProfit", Cents(s.netProfit)},
            {"trades", all.count},
            {"closedProfit", Cents(s.closedProfit)},
            {"percentProfit", Fine(r.percentProfit)},
            {"sp500EquivalentPercent", Fine(r.sp500EquivalentPercent)},
            {"annualizedPercent", Fine(r.annualizedPercent)},
            {"interestPaid", Cents(s.interestPaid)},
            {"interestEarned", Cents(s.interestEarned)},
            {"dividendsReceived", Cents(s.dividendsReceived)},
            {"initialBalance", Cents(s.initialBalance)},
            {"cashInvested", Cents(s.cashInvested)},
            {"cashAdded", Cents(s.cashInvested - s.initialBalance)},
            {"finalBalance", Cents(s.finalBalance)},
            {"sp500Balance", Cents(s.sp500Balance)}};
  AtWeek(j, d.db, "highestBalance", s.highestBalance, record.highestBalanceWeek);
  AtWeek(j, d.db, "lowestBalance", s.lowestBalance, record.lowestBalanceWeek);
  j["maxConsecutiveLosses"] = r.maxConsecutiveLosses;
  AtWeek(j, d.db, "maximumCash", s.maximumCash, record.maximumCashWeek);
  AtWeek(j, d.db, "minimumCash", s.minimumCash, record.minimumCashWeek);
  AtWeek(j, d.db, "maximumStock", s.maximumStock, record.maximumStockWeek);
  AtWeek(j, d.db, "minimumStock", s.minimumStock, record.minimumStockWeek);
  j["commissions"] = Cents(all.commissions);
  j["percentOfTradesProfitable"] = Fine(all.percentOfTradesProfitable);
  j["percentBeatIndex"] = Fine(all.percentBeatIndex);
  // The positions closed because their stock stopped being listed: only in results of a
  // database with listing spans.
  if (r.delistingsKept) {
    // A count of zero is still written here, so zero means no such closes while a missing member
    // means the results do not keep them.
    j["delistings"] = r.delistingCount;
    j["delistingNetProfit"] = Cents(r.delistingNetProfit);
  }
  return j;
}

// stockValue is net of short positions: in the fixture long 6,000 and short −4,500 make 1,500,
// which with cash of 24,554.50 gives the balance of 26,054.50.
Json StatementJson(const ExportData& d) {
  const AccountMoney& s = d.summaries.account;
  return {{"totalBalance", Cents(s.finalBalance)},
          {"cash", Cents(s.finalCash)},
          {"stockValue", Cents(s.finalStockValue)},
          {"openPositions", d.summaries.tally(TradeSide::kBoth, TradeStatus::kOpen).count}};
}

Json YearsJson(const ExportData& d) {
  const ReportSummaries& r = d.summaries;
  Json years = Json::array();
  for (int i = 0; i < r.YearCount(); ++i) {
    // Both tables share the index i, counted from firstTableYear. A trade can stand in different
    // years in the two: the fixture's first CHAR trip is under opened in 1998 and under closed in
    // 1999.
    years.push_back({{"year", r.firstTableYear + i},
                     {"closed", SideStatusJson(r.byYearClosed[i], PeriodJson)},
                     {"opened", SideStatusJson(r.byYearOpened[i], PeriodJson)}});
  }
  return years;
}

Json GroupsJson(const ExportData& d) {
  const ReportSummaries& r = d.summaries;
  Json groups = Json::array();
  for (int g : r.universe.industries) {
    // The group number indexes byIndustry and industryNetProfit and looks up the industry record,
    // so a number outside the table is skipped before any of these. Group 0 is skipped too; its
    // stocks still appear in StocksJson.
    if (g < 1 || g >= static_cast<int>(r.byIndustry.size())) continue;
    const IndustryRecord& industry = d.db.Industry(g);
    Json stocks = Json::array();
    // Walks the tested stocks again for each group, so the members keep the order of the test.
    // They are database stock numbers, matching "stock" in StocksJson.
    for (int s : r.universe.stocks) {
      if (d.db.Stock(s).industryIndex == g) stocks.push_back(s);
    }
    groups.push_back({{"group", g},
                      {"code", industry.industryCode},
                      {"name", ExportText(industry.name.Trimmed())},
                      {"netProfit", Cents(r.industryNetProfit[g])},
                      {"stocks", std::move(stocks)},
                      {"trades", SideStatusJson(r.byIndustry[g], PeriodJson)}});
  }
  return groups;
}

Json StocksJson(const ExportData& d) {
  const ReportSummaries& r = d.summaries;
  Json stocks = Json::array();
  for (std::size_t k = 0; k < r.universe.stocks.size(); ++k) {
    // Two numberings meet here: k is the place in the test, written 1-based, while s is the
    // database stock number that indexes the per-stock totals. In the fixture position 1 is stock
    // 3, CHAR.
    const int s = r.universe.stocks[k];
    const StockRecord& stock = d.db.Stock(s);
    stocks.push_back({{"position", k + 1},
                      {"stock", s},
                      {"ticker", ExportText(stock.ticker.Trimmed())},
                      {"name", ExportText(stock.companyName.Trimmed())},
                      {"group", stock.industryIndex},
                      {"groupCode", stock.industryCode},
                      {"trades", r.stockTradeCount[s]},
                      {"netProfit", Cents(r.stockNetProfit[s])}});
  }
  return stocks;
}

Json OpenPositionsJson(const ExportData& d) {
  Json positions = Json::array();
  for (const OpenPosition& p : d.summaries.openPositions) {
    // Shares and cost lose their sign, so "side" alone tells a short from a long. Prices go
    // through AsTradedPrice as in BuildRoundTrips, so 84.94010416 is 84.9401 in both.
    positions.push_back({{"stock", p.stock},
                         {"ticker", ExportText(d.db.Stock(p.stock).ticker.Trimmed())},
                         {"side", SideWord(p.side)},
                         {"openWeek", p.openWeek},
                         {"openDate", WeekDate(d.db, p.openWeek)},
                         {"shares", std::abs(p.currentShares)},
                         {"openPrice", AsTradedPrice(p.adjustedOpenPrice)},
                         {"currentPrice", AsTradedPrice(p.currentPrice)},
                         {"percentChange", Fine(p.percentChange)},
                         {"netProfit", Cents(p.unrealised)},
                         {"invested", Cents(Abs(p.openCost))}});
  }
  return positions;
}

}  // namespace

nlohmann::ordered_json ReportJson(const ExportData& d) {
  Json document = {{"system", SystemJson(d)}, {"test", TestJson(d)}};
  // The test settings, only for a test that ran with extended ones.
  if (d.inputs.testSettings)
    document["settings"] = Json::parse(TestSettingsJson(*d.inputs.testSettings));
  // Built apart from the document so that the optional settings can come directly after test; the
  // loop below then appends these sections in the order given here.
  const Json rest = {{"summary", SummaryJson(d)},
                     {"statement", StatementJson(d)},
                     {"trades", SideStatusJson(d.summaries.tally, TallyJson)},
                     {"years", YearsJson(d)},
                     {"groups", GroupsJson(d)},
                     {"stocks", StocksJson(d)},
                     {"openPositions", OpenPositionsJson(d)},
                     {"risk", RiskJson(d.risk, &d.db)}};
  for (const auto& [key, value] : rest.items()) document[key] = value;
  return document;
}

std::string ReportJsonText(const nlohmann::ordered_json& document, int indent) {
  std::string text = document.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // In JSON text a "<" can occur only inside a string, where "\/" is a valid escape for "/", so
    // parsing gives back the same value. The extra step of i skips the slash already written.
    if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') {
      out += "<\\/";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace vt
