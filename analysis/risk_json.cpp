#include "analysis/risk_json.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "analysis/week_dates.h"

namespace vt {

namespace {

using Json = nlohmann::ordered_json;

// A number, or null where it does not exist or is not finite.
Json Number(std::optional<double> x) {
  if (!x || !std::isfinite(*x)) return nullptr;
  return *x;
}

class RiskObject {
 public:
  RiskObject(Json& json, const MarketDatabase* db) : json_(json), db_(db) {}
  void Figure(const char* key, std::optional<double> x) { json_[key] = Number(x); }
  void Count(const char* key, int n) { json_[key] = n; }
  // A week and, with a database, its date under the same name ending in Date.
  void Week(const std::string& key, std::optional<int> week) {
    json_[key + "Week"] = week ? Json(*week) : Json(nullptr);
    if (db_ == nullptr) return;
    const std::string date = week ? IsoWeekDate(*db_, *week) : "";
    json_[key + "Date"] = date.empty() ? Json(nullptr) : Json(date);
  }
  // Return and drawdown of a balance series, under a prefix ("" or "sp500").
  void Returns(const std::string& prefix, const ReturnSeries& r, bool hasSeries) {
    auto name = [&](const char* base) {
      std::string key = prefix.empty() ? base : prefix + base;
      if (!prefix.empty()) key[prefix.size()] = static_cast<char>(std::toupper(key[prefix.size()]));
      return key;
    };
    auto some = [&](double x) { return hasSeries ? std::optional<double>(x) : std::nullopt; };
    const Drawdown& d = r.maxDrawdown;
    const bool fell = hasSeries && d.percent > 0;
    Figure(name("totalReturnPercent").c_str(), some(r.totalReturnPercent));
    Figure(name("annualReturnPercent").c_str(), r.annualReturnPercent);
    Figure(name("maxDrawdownPercent").c_str(), some(d.percent));
    Figure(name("maxDrawdownDollars").c_str(), some(d.dollars));
    Week(name("maxDrawdownStart"), fell ? std::optional<int>(d.startWeek) : std::nullopt);
    Week(name("maxDrawdownTrough"), fell ? std::optional<int>(d.troughWeek) : std::nullopt);
    Week(name("maxDrawdownRecovery"), fell ? d.recoveryWeek : std::nullopt);
    const std::string weeks = name("maxDrawdownWeeks");
    json_[weeks] = hasSeries ? Json(d.weeks) : Json(nullptr);
  }

 private:
  Json& json_;
  const MarketDatabase* db_;
};

}  // namespace

nlohmann::ordered_json RiskJson(const RiskStatistics& risk, const MarketDatabase* db) {
  Json json = Json::object();
  RiskObject o(json, db);
  const TradeStatistics& t = risk.trades;
  o.Count("weeks", risk.weeks);
  o.Figure("years", risk.years);
  o.Figure("riskFreeRatePercent", risk.riskFreeRatePercent);
  o.Returns("", risk.account, risk.hasSeries);
  o.Figure("volatilityPercent", risk.volatilityPercent);
  o.Figure("sharpe", risk.sharpe);
  o.Figure("sortino", risk.sortino);
  o.Figure("calmar", risk.calmar);
  o.Figure("exposurePercent", risk.exposurePercent);
  o.Count("closedTrades", t.closedTrades);
  o.Count("winningTrades", t.winningTrades);
  o.Count("losingTrades", t.losingTrades);
  o.Figure("winRatePercent", t.winRatePercent);
  o.Figure("profitFactor", t.profitFactor);
  o.Figure("expectancy", t.expectancy);
  o.Figure("averageWin", t.averageWin);
  o.Figure("averageLoss", t.averageLoss);
  o.Figure("largestWin", t.largestWin);
  o.Figure("largestLoss", t.largestLoss);
  o.Count("longestWinningStreak", t.longestWinningStreak);
  o.Count("longestLosingStreak", t.longestLosingStreak);
  o.Figure("averageWeeksHeld", t.averageWeeksHeld);
  o.Returns("sp500", risk.sp500, risk.hasSeries);
  return json;
}

}  // namespace vt
